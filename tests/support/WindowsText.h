#pragma once

// Text as Windows stations save it, for fixtures: UTF-16 with its
// byte-order mark ("Unicode" in Notepad).

#include <QByteArray>
#include <QString>

namespace qz::test {

inline QByteArray Utf16Le(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

inline QByteArray Utf16Be(const QString& text)
{
    QByteArray bytes("\xFE\xFF", 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() >> 8));
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
    }
    return bytes;
}

}  // namespace qz::test
