// Board bytes in chunks of 1 to 64 (as USB reports and serial reads bring
// them): ring, receive loop and interpreter with everything they fill.

#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "core/common/Console.h"
#include "core/common/DeviceStatus.h"
#include "core/common/KnownDevices.h"
#include "core/common/ProgramData.h"
#include "core/link/LedDriverStatus.h"
#include "core/link/MemoryDump.h"
#include "core/link/PacketParser.h"
#include "core/link/ReplyFlags.h"
#include "core/link/ReplyInterpreter.h"
#include "core/link/RxRing.h"

#include <QLocale>

namespace qz::fuzz {

namespace {

constexpr FixtureType kModels[] = {FixtureType::None,   FixtureType::Quarn1, FixtureType::Quarn2,
                                   FixtureType::Glenk1, FixtureType::Quarn3, FixtureType::Glenk2};

// The longest text a single frame can make the interpreter show: a status
// line with a 255-byte serial number or board type, a dump line, a time.
constexpr int kLongestReplyText = 512;

class BoundedConsole : public Console {
public:
    void AddConsoleLine(const QString& text, ConsoleColour) override
    {
        QZ_FUZZ_CHECK(text.size() <= PacketParser::MAX_CONSOLE_LINE,
                      QStringLiteral("a board text line of %1 characters").arg(text.size()));
        ++lines;
    }
    int lines = 0;
};

class CheckingSink : public ReplySink {
public:
    void ShowStatus(const QString& text, StatusPanel) override { Check(text); }
    void AddConsoleLine(const QString& text) override { Check(text); }
    void AddScriptWord32(std::uint32_t) override { ++words; }
    void AddScriptWord40(FixtureType, const Uint40&) override { ++words; }
    void AddScriptWord64(FixtureType, std::uint64_t) override { ++words; }

    int words = 0;

private:
    static void Check(const QString& text)
    {
        QZ_FUZZ_CHECK(text.size() <= kLongestReplyText,
                      QStringLiteral("a reply text of %1 characters").arg(text.size()));
    }
};

}  // namespace

void ReceivePath(Input input)
{
    if (input.empty())
        return;
    DeviceStatus status;
    status.SetLocale(QLocale::c());
    status.SetFixtureType(kModels[input[0] % std::size(kModels)]);
    ReplyFlags flags;
    ProgramData data;
    KnownDevices devices;
    MemoryDumpState dump;
    dump.Start(input[0] & 0x80 ? MemorySource::Script : MemorySource::Flash);
    LedDriverStatus ledDriver;
    CheckingSink sink;
    ReplyInterpreter interpreter(ReplyContext{status, flags, data, devices, dump, ledDriver, nullptr}, sink);
    interpreter.SetLocale(QLocale::c());
    interpreter.SetClock([] { return QTime(12, 0); });

    RxRing ring;
    PacketParser parser(ring);
    BoundedConsole console;
    parser.SetInterpreter(&interpreter);
    parser.SetConsole(&console);
    qint64 now = 0;
    parser.SetClock([&now] { return now; });

    // Each chunk: a header byte (length 1 to 64 in its low bits; 0x40: the
    // board pauses past the stale-frame bound; 0xC0: the console is
    // double-clicked, which empties the ring), then the chunk's bytes.
    std::size_t at = 1;
    while (at < input.size()) {
        const std::uint8_t header = input[at++];
        if ((header & 0xC0) == 0xC0) {
            ring.RxClear();
            parser.ClearConsoleLine();
        } else if (header & 0x40) {
            now += PacketParser::DEFAULT_STALE_FRAME_BOUND.count() + 1;
        }
        const std::size_t length = std::min<std::size_t>((header & 0x3F) + 1, input.size() - at);
        ring.RxAppend(input.subspan(at, length));
        at += length;
        parser.ProcessQ(static_cast<int>(length));
        ++now;

        QZ_FUZZ_CHECK(parser.ConsoleLine.size() < PacketParser::MAX_CONSOLE_LINE,
                      QStringLiteral("%1 characters held for the console").arg(parser.ConsoleLine.size()));
        QZ_FUZZ_CHECK(ring.Unread() <= RX_QUEUE_CAPACITY, QStringLiteral("%1 unread bytes").arg(ring.Unread()));
        QZ_FUZZ_CHECK(dump.MemoryDmpBuf_SCRIPT.size() <= static_cast<std::size_t>(MemoryDumpState::BufferCapacity),
                      QStringLiteral("a dump buffer of %1 bytes").arg(dump.MemoryDmpBuf_SCRIPT.size()));
    }
}

}  // namespace qz::fuzz
