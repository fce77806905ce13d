#include "common/IniReadBack.h"

#include <map>
#include <utility>
#include <vector>

namespace qz {

namespace {

using Entries = std::map<std::pair<std::string, std::string>, std::vector<std::string>>;

Entries EntriesOf(const CSimpleIniA& ini)
{
    Entries entries;
    CSimpleIniA::TNamesDepend sections;
    ini.GetAllSections(sections);
    for (const auto& section : sections) {
        CSimpleIniA::TNamesDepend keys;
        ini.GetAllKeys(section.pItem, keys);
        for (const auto& key : keys) {
            CSimpleIniA::TNamesDepend values;
            ini.GetAllValues(section.pItem, key.pItem, values);
            std::vector<std::string>& out = entries[{section.pItem, key.pItem}];
            for (const auto& value : values)
                out.emplace_back(value.pItem);
        }
    }
    return entries;
}

}  // namespace

bool IniReadsBackTheSame(const CSimpleIniA& ini, const std::string& text)
{
    CSimpleIniA again;
    again.SetUnicode(ini.IsUnicode());
    again.SetMultiKey(ini.IsMultiKey());
    if (again.LoadData(text.data(), text.size()) < 0)
        return false;
    return EntriesOf(ini) == EntriesOf(again);
}

}  // namespace qz
