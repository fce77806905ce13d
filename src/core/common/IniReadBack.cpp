/*
 * Checks that saved text parses back to the same content. IniEntriesOf flattens a parsed file into
 * a map from section and key to that key's values. IniReadsBackTheSame re-parses the text and
 * compares the two maps.
 */
#include "core/common/IniReadBack.h"

namespace qz {

IniEntries IniEntriesOf(const CSimpleIniA& ini)
{
    IniEntries entries;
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

bool IniReadsBackTheSame(const CSimpleIniA& ini, const std::string& text)
{
    CSimpleIniA again;
    // The second parser takes the same Unicode and multi-key modes, so both parses read the text
    // alike.
    again.SetUnicode(ini.IsUnicode());
    again.SetMultiKey(ini.IsMultiKey());
    if (again.LoadData(text.data(), text.size()) < 0)
        return false;
    return IniEntriesOf(ini) == IniEntriesOf(again);
}

}  // namespace qz
