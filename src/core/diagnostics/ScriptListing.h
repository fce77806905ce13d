#pragma once

// "Show Script": a script file of five-byte records listed on the console,
// one line per record: the code byte, a blank, and the 32-bit Data (bytes 1
// to 4, least significant first) in eight hexadecimal digits.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qz {

// Records listed at most; a larger file is not a script and is cut with a note.
inline constexpr int SCRIPT_LISTING_MAX_RECORDS = 65536;

// Whole records only; a shorter tail is ignored.
QStringList ScriptListingLines(const QByteArray& records);

struct ScriptListing {
    bool ok = false;
    QStringList lines;
    QString error;
};

ScriptListing ListScriptFile(const QString& path);

}  // namespace qz
