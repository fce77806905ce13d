#pragma once

// What a simulated board sends, and how each transport cuts it up: a USB
// board sends 64-byte input reports padded with zeros, a serial board raw
// bytes. The split fault cuts a reply frame into pieces: on the serial line
// each piece goes out as its own chunk; over USB the first piece ends one
// report (zeros before it, which the PC drops as text between frames) and
// the rest starts the next, so the frame straddles two reports.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace qz {

class Console;

enum class SimOutputKind { Frame, Garbage, BootReport };

struct SimOutput {
    SimOutputKind kind = SimOutputKind::Frame;
    QByteArray bytes;
};

inline constexpr int HID_INPUT_REPORT_SIZE = 64;

// The input reports (64 bytes each) that carry one output. `splitAt` 0
// leaves a frame whole.
QList<QByteArray> HidReportsFor(const SimOutput& output, int splitAt);
// The serial chunks that carry one output.
QList<QByteArray> SerialChunksFor(const SimOutput& output, int splitAt);

// Where a board's trace lines go.
using TraceSink = std::function<void(const QString&)>;
// A sink writing to a console (black lines); the console must outlive it.
TraceSink TraceToConsole(Console& console);
// "FF FF F7 01 00 FE"
QString HexBytes(const QByteArray& bytes);

}  // namespace qz
