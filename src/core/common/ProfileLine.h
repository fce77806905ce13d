#pragma once

// One line of a profile-format file as the Windows profile reader sees it:
// blank, a ';' comment, a [section], a key=value entry (blanks around the
// name and the value dropped, one pair of matching quotes around the value
// too), or other text. Parsed where the line lies: on its text, or on its
// bytes when the file is in an 8-bit encoding (the marks are ASCII there),
// so a large file is not decoded to be read.

#include <QByteArrayView>
#include <QStringView>

#include <cstdint>

namespace qz {

enum class ProfileLineKind : std::uint8_t { Blank, Comment, Section, Entry, Other };

struct ProfileLineFields {
    ProfileLineKind kind = ProfileLineKind::Blank;
    bool unclosed = false;  // a section line without its closing bracket
    // Where a section's name or an entry's key lies, in characters (bytes
    // for a line parsed as bytes) from the line's start.
    int keyAt = 0;
    int keyLength = 0;
    // An entry's value, quotes dropped.
    int valueAt = 0;
    int valueLength = 0;
};

ProfileLineFields ParseProfileLine(QStringView text);
ProfileLineFields ParseProfileLine(QByteArrayView bytes);

// The blanks the reader drops around names and values.
inline bool IsProfileBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

// Names compare without regard to case.
bool SameProfileName(QStringView a, QStringView b);

}  // namespace qz
