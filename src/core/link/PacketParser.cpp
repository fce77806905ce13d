#include "core/link/PacketParser.h"

#include "core/common/Console.h"
#include "core/common/HexText.h"
#include "core/common/LogFile.h"
#include "core/link/PacketFrame.h"
#include "core/link/RxRing.h"

#include <QElapsedTimer>

namespace qz {

namespace {

qint64 MonotonicMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

}  // namespace

PacketParser::PacketParser(RxRing& ring, LogFile* log) : ring_(ring), log_(log), clock_(MonotonicMs) {}

void PacketParser::RxReset()
{
    ring_.ResetIndexes();
    ResetFrameState();
}

void PacketParser::ResetFrameState()
{
    PacketActive = false;
    SyncFound = false;
    HeaderDone = false;
    RxLength = 0;
}

void PacketParser::DropStaleFrame(qint64 now)
{
    const qint64 gap = now - lastBytesAt_;
    if (PacketActive && gap > staleBound_.count()) {
        if (log_ != nullptr)
            log_->WriteLine(
                QStringLiteral("Incomplete frame dropped after %1 ms without its remaining bytes").arg(gap));
        ResetFrameState();
    }
}

void PacketParser::ProcessQ(int count)
{
    // A receiver that opens a modal dialog runs a nested event loop, in which
    // the next $0401 arrives. Its bytes stay queued: the outer run recounts
    // after the interpreter returns and takes them.
    if (running_)
        return;
    running_ = true;

    DumpRxQueue(log_, ring_, "ProcessQ-Start");
    if (ring_.TakeOverflow())
        ResetFrameState();
    const qint64 now = clock_();
    DropStaleFrame(now);
    lastBytesAt_ = now;

    // Even a single new byte may complete a frame or a text line (a serial
    // port hands over bytes as they come), so one byte is enough to look.
    int n = count;
    while (n > 0) {
        if (PacketActive) {
            if (!PacketStep())
                break;  // the rest of the frame has not arrived yet
        } else {
            ScanText(n);
        }
        n = ring_.RxCount();
        if (n <= RxLength + 3)
            break;
    }

    DumpRxQueue(log_, ring_, "ProcessQ-End");
    running_ = false;
}

void PacketParser::ScanText(int n)
{
    for (int i = 0; i < n && ring_.Unread() > 0; ++i) {
        const std::uint8_t b = ring_.RxPeek(0);
        if (b == FRAME_SYNC) {
            PacketStep();
            return;
        }
        TextByte(b);
        ring_.RxRead();
    }
}

void PacketParser::ClearConsoleLine()
{
    ConsoleLine.clear();
    lineEnd_ = LineEnd::None;
}

void PacketParser::WriteLine()
{
    if (console_ != nullptr)
        WriteConsoleLine(*console_, ConsoleLine);
    ConsoleLine.clear();
}

// Text between frames: a carriage return ends a line, and so does a line
// feed (boards that end their lines with LF alone are shown line by line);
// CR LF and LF CR end one line. Other control and high bytes are dropped.
void PacketParser::TextByte(std::uint8_t b)
{
    if (b >= 32 && b <= 128) {
        ConsoleLine.append(QChar(static_cast<char16_t>(b)));
        lineEnd_ = LineEnd::None;
        if (ConsoleLine.size() >= MAX_CONSOLE_LINE) {
            WriteLine();
            lineEnd_ = LineEnd::AfterCut;
        }
        return;
    }
    if (b != 13 && b != 10)
        return;
    const LineEnd self = b == 13 ? LineEnd::AfterCR : LineEnd::AfterLF;
    const LineEnd other = b == 13 ? LineEnd::AfterLF : LineEnd::AfterCR;
    if (lineEnd_ == other) {
        lineEnd_ = LineEnd::None;  // the second half of a CR LF or LF CR
        return;
    }
    if (lineEnd_ != LineEnd::AfterCut)
        WriteLine();
    lineEnd_ = self;
}

bool PacketParser::PacketStep()
{
    const int headBefore = ring_.RxHeadPtr();
    PacketActive = true;

    if (!SyncFound && ring_.RxCount() >= 2) {
        while (!SyncFound && ring_.RxCount() >= 2) {
            if ((ring_.RxPeek(0) & ring_.RxPeek(1)) == 0xFF) {
                SyncFound = true;
                ring_.RxRead();
                ring_.RxRead();
            } else {
                ring_.RxRead();
            }
        }
    }

    if (SyncFound && !HeaderDone) {
        const int queued = ring_.RxCount();
        if (queued >= 4) {
            const int length = ring_.RxPeek(1);
            if (queued >= length + 3) {
                HeaderDone = true;
                RxCommand = ring_.RxRead();
                RxLength = ring_.RxRead();
            }
        }
    }

    if (!HeaderDone)
        return ring_.RxHeadPtr() != headBefore;

    // The interpreter reads the layout of its code, which may be longer than
    // the frame; the ring stops it at the write index.
    ring_.TakeUnderrun();
    if (interpreter_ != nullptr)
        interpreter_->InterpretPacket(ring_, RxCommand, RxLength);
    if (ring_.TakeUnderrun() && log_ != nullptr)
        log_->WriteLine(QStringLiteral("Frame %1 is shorter than its layout; missing bytes read as stale")
                            .arg(HexText(RxCommand, 2)));
    ResetFrameState();
    return true;
}

}  // namespace qz
