#pragma once

// A file is saved whole under a temporary name beside it, "<name>." and six
// letters of both cases (as QSaveFile names its copies), and renamed over
// the file at the end. A process killed before the rename leaves that copy
// behind; every save first removes the leftovers of the file it writes.
//
// A leftover is told apart from a file of the user's by its name: the six
// letters mix upper and lower case, while a name of one case (".backup",
// ".BACKUP") is someone's choice and is kept. A copy still being written by
// another process is unnamed (Linux), held open (Windows) or makes that save
// fail with its message when removed; nothing saved is ever lost.

#include <filesystem>
#include <string>
#include <string_view>

namespace qz {

// True for "<fileName>." followed by six ASCII letters of both cases. Names
// are UTF-8; `ignoreCase` compares the file's name without regard to ASCII
// case (file systems that do so).
bool IsSaveFileLeftoverName(std::string_view candidate, std::string_view fileName, bool ignoreCase);

// Whether this platform's file names ignore case.
bool FileNamesIgnoreCase();

// Removes the leftovers of interrupted saves of `path`; returns how many.
int RemoveSaveFileLeftoversOf(const std::filesystem::path& path);

// Six random ASCII letters of both cases: a copy's name is `path` + "." +
// these.
std::string SaveFileCopySuffix();

}  // namespace qz
