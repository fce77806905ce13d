#pragma once

// The receive loop: finds frames in the receive ring, hands each complete
// frame to the packet interpreter once, and shows plain text that a board
// prints between frames as blue console lines.
//
// Unlike the board tools this descends from, the loop never pumps events and
// never waits: an incomplete frame stays half-parsed and is resumed by the
// next ProcessQ, when its remaining bytes have arrived.

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>

namespace qz {

class Console;
class LogFile;
class RxRing;

// Decodes one frame. On the call the ring's read index is at the frame's
// first payload byte; the interpreter consumes the payload (and normally the
// end marker) with RxRead.
class PacketInterpreter {
public:
    virtual ~PacketInterpreter() = default;
    virtual void InterpretPacket(RxRing& ring, std::uint8_t command, std::uint8_t length) = 0;
};

class PacketParser {
public:
    using Clock = std::function<qint64()>;  // milliseconds, monotonic

    static constexpr std::chrono::milliseconds DEFAULT_STALE_FRAME_BOUND{500};
    // Board text longer than this without a line end is shown in pieces of
    // this length, so a board that never ends its lines cannot grow memory.
    static constexpr int MAX_CONSOLE_LINE = 512;

    PacketParser(RxRing& ring, LogFile* log = nullptr);

    void SetInterpreter(PacketInterpreter* interpreter) { interpreter_ = interpreter; }
    void SetConsole(Console* console) { console_ = console; }
    void SetLog(LogFile* log) { log_ = log; }
    // A frame whose remaining bytes do not arrive within this time of its last
    // byte is dropped when the next bytes come, and parsing starts afresh.
    void SetStaleFrameBound(std::chrono::milliseconds bound) { staleBound_ = bound; }
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // Runs the receive loop for `count` newly appended bytes ($0401).
    void ProcessQ(int count);

    // One step of the frame state machine; true when it consumed bytes or
    // interpreted a frame.
    bool PacketStep();

    // Program start: ring indexes to 0 and the parse flags cleared.
    void RxReset();
    // Empties the text collected since the last line end.
    void ClearConsoleLine();

    // Parse state, read by tests and diagnostics.
    bool PacketActive = false;
    bool SyncFound = false;
    bool HeaderDone = false;
    std::uint8_t RxCommand = 0;
    std::uint8_t RxLength = 0;
    QString ConsoleLine;

private:
    void ResetFrameState();
    void DropStaleFrame(qint64 now);
    void ScanText(int n);
    void TextByte(std::uint8_t b);
    void WriteLine();

    RxRing& ring_;
    LogFile* log_;
    PacketInterpreter* interpreter_ = nullptr;
    Console* console_ = nullptr;
    std::chrono::milliseconds staleBound_ = DEFAULT_STALE_FRAME_BOUND;
    Clock clock_;
    qint64 lastBytesAt_ = 0;
    bool running_ = false;
    // What the last line-ending byte did: a carriage return and a line feed
    // in either order end one line, and a line cut for its length already
    // ended at its cut.
    enum class LineEnd { None, AfterCR, AfterLF, AfterCut };
    LineEnd lineEnd_ = LineEnd::None;
};

}  // namespace qz
