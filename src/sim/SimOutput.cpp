/*
 * Cuts one board output into the pieces each transport delivers, reports of 64 bytes for USB and
 * raw chunks for serial; both functions apply the split fault to frames only and pass other
 * outputs through whole, and the remaining helpers format trace lines.
 */
#include "sim/SimOutput.h"

#include "core/common/Console.h"
#include "core/common/HexText.h"

namespace qz {

namespace {

QByteArray Padded(const QByteArray& bytes)
{
    // The true argument truncates anything longer than a report; shorter input gets trailing zeros
    // up to 64 bytes.
    return bytes.leftJustified(HID_INPUT_REPORT_SIZE, '\0', true);
}

}  // namespace

QList<QByteArray> HidReportsFor(const SimOutput& output, int splitAt)
{
    const QByteArray& bytes = output.bytes;
    // A split is used only when the tail fits in one report. For example, a 10-byte frame with
    // splitAt 4 gives 60 zeros then 4 bytes, followed by the other 6 bytes and 58 zeros.
    const bool split = output.kind == SimOutputKind::Frame && splitAt > 0 && splitAt < bytes.size() &&
                       bytes.size() - splitAt <= HID_INPUT_REPORT_SIZE;
    QList<QByteArray> reports;
    if (split) {
        const QByteArray head = bytes.left(splitAt);
        reports << QByteArray(HID_INPUT_REPORT_SIZE - head.size(), '\0') + head;
        reports << Padded(bytes.mid(splitAt));
        return reports;
    }
    // Unsplit output fills consecutive reports: 70 bytes give two reports, the second padded with
    // 58 zeros, while empty output gives no report at all.
    for (int at = 0; at < bytes.size(); at += HID_INPUT_REPORT_SIZE)
        reports << Padded(bytes.mid(at, HID_INPUT_REPORT_SIZE));
    return reports;
}

QList<QByteArray> SerialChunksFor(const SimOutput& output, int splitAt)
{
    if (output.kind != SimOutputKind::Frame || splitAt <= 0)
        return {output.bytes};
    QList<QByteArray> chunks;
    // Every chunk is splitAt bytes except perhaps the last, so 10 bytes at splitAt 4 give 4, 4 and
    // 2.
    for (int at = 0; at < output.bytes.size(); at += splitAt)
        chunks << output.bytes.mid(at, splitAt);
    return chunks;
}

TraceSink TraceToConsole(Console& console)
{
    // The console is captured by reference, not copied.
    return [&console](const QString& line) { console.AddConsoleLine(line, ConsoleColour::Black); };
}

QString HexBytes(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

}  // namespace qz
