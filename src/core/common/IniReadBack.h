#pragma once

// SimpleIni writes a file back in its own form. A damaged file (a section
// line without its closing bracket, a name holding a line break) can then
// read back differently, and entries nobody touched would change or vanish.
// Whoever replaces a profile-format file checks the text first.

#include <SimpleIni.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qz {

// Every value of every key of every section, names as the file spells them.
using IniEntries = std::map<std::pair<std::string, std::string>, std::vector<std::string>>;
IniEntries IniEntriesOf(const CSimpleIniA& ini);

// True when `text` reads back to exactly the sections, keys and values of `ini`.
bool IniReadsBackTheSame(const CSimpleIniA& ini, const std::string& text);

}  // namespace qz
