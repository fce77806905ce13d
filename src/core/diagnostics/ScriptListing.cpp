/*
 * Lists a script file on the console. ReadScriptFile supplies the whole five-byte records, up to
 * SCRIPT_LISTING_MAX_RECORDS of them, and ScriptListingLines formats each one. ListScriptFile adds
 * a closing note when the file held more records than were listed.
 */
#include "core/diagnostics/ScriptListing.h"

#include "core/common/HexText.h"
#include "core/scripts/ScriptFile.h"

namespace qz {

namespace {
constexpr int kRecordBytes = 5;
}

QStringList ScriptListingLines(const QByteArray& records)
{
    QStringList lines;
    for (qsizetype at = 0; at + kRecordBytes <= records.size(); at += kRecordBytes) {
        const auto byte = [&records, at](int i) { return static_cast<std::uint8_t>(records.at(at + i)); };
        // Bytes 1 to 4 are joined least significant first, so 78 56 34 12 gives 12345678. Byte 4
        // is widened before its 24-bit shift so that its top bit does not pass through a signed
        // int.
        const std::uint32_t data =
            byte(1) | (byte(2) << 8) | (byte(3) << 16) | (static_cast<std::uint32_t>(byte(4)) << 24);
        lines << HexText(byte(0), 2) + QLatin1Char(' ') + HexText(data, 8);
    }
    return lines;
}

ScriptListing ListScriptFile(const QString& path)
{
    ScriptListing listing;
    const ScriptFileRead read = ReadScriptFile(path, kRecordBytes, SCRIPT_LISTING_MAX_RECORDS);
    if (!read.ok) {
        listing.error = read.error;
        return listing;
    }
    listing.lines = ScriptListingLines(read.records);
    // The note gives the file's record count and the limit, such as "... 70000 records in all; the
    // first 65536 are listed".
    if (read.moreRecords)
        listing.lines << QStringList{QStringLiteral("... %1 records in all; the first %2 are listed")
                                         .arg(read.fileRecords)
                                         .arg(SCRIPT_LISTING_MAX_RECORDS)};
    listing.ok = true;
    return listing;
}

}  // namespace qz
