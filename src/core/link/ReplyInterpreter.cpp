/*
 * Decodes each framed reply by its command code and consumes its payload from the ring, followed
 * by the one byte after the payload, so the next frame starts where the parser expects it. Results
 * go into the shared DeviceStatus, ReplyFlags, ProgramData, dump and LED driver state, and every
 * visible effect goes through the ReplySink. The handshake is a chain in which each reply posts
 * the next request: board type leads to serial number, then firmware version, then API levels,
 * then device status. Waiters read the ReplyFlags counters and flags that these handlers set.
 */
#include "core/link/ReplyInterpreter.h"

#include "core/common/HexText.h"
#include "core/common/LogFile.h"
#include "core/common/ProgramData.h"
#include "core/link/CommandCodes.h"
#include "core/link/LedDriverStatus.h"
#include "core/link/MemoryDump.h"
#include "core/link/PacketFrame.h"
#include "core/link/ReplyFlags.h"
#include "core/link/RxRing.h"
#include "core/models/ModelTraits.h"

#include <QCoreApplication>

namespace qz {

namespace {

const QDate kFirmwareEpoch(2017, 1, 1);

// Assembles `bytes` ring bytes most significant first, so 0x01 0x02 gives 258; more than four
// bytes would shift the first ones out of the 32-bit result.
std::uint32_t ReadBigEndian(RxRing& ring, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | ring.RxRead();
    return value;
}

}  // namespace

ReplyInterpreter::ReplyInterpreter(ReplyContext context, ReplySink& sink)
    : ctx_(context), sink_(sink), pcTime_([] { return QTime::currentTime(); })
{
}

void ReplyInterpreter::InterpretPacket(RxRing& ring, std::uint8_t command, std::uint8_t length)
{
    // A handler must read exactly its payload plus the byte after it, or the following frame is
    // misaligned.
    switch (command) {
    case REPLY_SCRIPT_WORD: ScriptWord(ring); break;
    case REPLY_LED_REPORT:
    case REPLY_MOTOR_REPORT: LedReport(ring, command); break;
    case REPLY_LED_DRIVER_BLOCK: LedDriverBlock(ring); break;
    case REPLY_TIME: BoardTime(ring); break;
    case REPLY_ACK: Ack(ring, false); break;
    case REPLY_NAK: Ack(ring, true); break;
    case REPLY_DEVICE_STATUS: DeviceStatusReply(ring); break;
    case REPLY_API_LEVELS: ApiLevels(ring); break;
    case REPLY_FIRMWARE_VERSION: FirmwareVersion(ring, length); break;
    case REPLY_SERIAL_NUMBER: SerialNumber(ring, length); break;
    case REPLY_BOARD_TYPE: BoardType(ring, length); break;
    case REPLY_MEMORY_DUMP: MemoryDumpLine(ring); break;
    default:
        // The payload stays in the ring; resynchronisation drops it.
        sink_.ShowStatus(QCoreApplication::translate("qz::ReplyInterpreter", "Unknown Packet Processed (UPP) ") +
                             HexText(command, 2),
                         StatusPanel::First);
        break;
    }
}

void ReplyInterpreter::ScriptWord(RxRing& ring)
{
    const FixtureType type = ctx_.status.Fixture();
    switch (type) {
    // The 64-bit form is two big-endian halves, and the 40-bit form is a command byte followed by
    // four data bytes.
    case FixtureType::Quarn1: sink_.AddScriptWord32(ReadBigEndian(ring, 4)); break;
    case FixtureType::Quarn2:
    case FixtureType::Glenk1: {
        std::uint64_t word = ReadBigEndian(ring, 4);
        word = (word << 32) | ReadBigEndian(ring, 4);
        sink_.AddScriptWord64(type, word);
        break;
    }
    case FixtureType::Quarn3:
    case FixtureType::Glenk2: {
        Uint40 word;
        word.CMD = ring.RxRead();
        word.Data = ReadBigEndian(ring, 4);
        sink_.AddScriptWord40(type, word);
        break;
    }
    default: break;  // no word layout for this board: nothing is read
    }
    // Consumes the byte after the payload.
    ring.RxRead();
}

void ReplyInterpreter::LedReport(RxRing& ring, std::uint8_t code)
{
    const std::uint8_t index = ring.RxRead();
    // The report's index is zero-based, while the LED array is addressed one-based: index 0
    // updates LEDDataArray[1] with id 1.
    const int n = index + 1;
    const std::uint8_t brightness = ring.RxRead();
    const std::uint8_t style = ring.RxRead();
    const std::uint8_t feature = ring.RxRead();
    // Drops the byte after the payload.
    ring.RxRead();
    // Recorded and counted before the range check, so an operation waiting on LedReportCount also
    // sees reports that are then ignored.
    ctx_.flags.AddSettingsReport({code, index, {brightness, style, feature}});
    // LED numbers beyond the array would land outside it: such reports are ignored.
    if (n > LED_ARRAY_TOP) {
        sink_.AddConsoleLine(
            QStringLiteral("LED report for LED %1 ignored: the boards have at most %2 LEDs").arg(n).arg(LED_ARRAY_TOP));
        return;
    }
    LedState& led = ctx_.data.LEDDataArray[static_cast<std::size_t>(n)];
    led.id = static_cast<std::uint8_t>(n);
    led.brightness = PWMToPercent(brightness);
    led.style = static_cast<LedStyle>(style);
    led.features = feature;
    const FixtureType type = ctx_.status.Fixture();
    // Only these three fixture types get a live panel update; the others still have their
    // ProgramData entry updated.
    if (type == FixtureType::Quarn1 || type == FixtureType::Quarn3 || type == FixtureType::Glenk2)
        sink_.UpdateLEDDisplay(type, led);
}

void ReplyInterpreter::LedDriverBlock(RxRing& ring)
{
    ctx_.ledDriver.LP55xx_IC = ring.RxRead();
    const int block = ring.RxRead();
    // All LP_BLOCK_BYTES are read even for an out-of-range block number, so the ring stays
    // aligned; such a block is dropped. Block 2 fills cells from 2 * LP_BLOCK_BYTES on.
    for (int i = 0; i < LP_BLOCK_BYTES; ++i) {
        const std::uint8_t b = ring.RxRead();
        if (block <= LP_LAST_BLOCK)
            ctx_.ledDriver.LP55xxStatusData[static_cast<std::size_t>(block * LP_BLOCK_BYTES + i)] = b;
    }
    ring.RxRead();
    // The display is triggered by the arrival of the last block number, not by a check that the
    // earlier blocks came.
    if (block == LP_LAST_BLOCK)
        sink_.DisplayLPStatus();
}

QString ReplyInterpreter::TimeText(const QTime& time) const
{
    // The PC's short time format, as the board tools showed both times.
    return locale_.toString(time, QLocale::ShortFormat);
}

void ReplyInterpreter::BoardTime(RxRing& ring)
{
    const QTime now = pcTime_();
    const std::uint8_t tag = ring.RxRead();
    // The board sends the fields seconds first and hours last.
    const int seconds = ring.RxRead();
    const int minutes = ring.RxRead();
    const int hours = ring.RxRead();
    sink_.AddConsoleLine(QStringLiteral("Current Time-> ") + TimeText(now));
    // The raw fields are stored even when they do not form a valid time, so a reader of
    // LastBoardTime can see what the board actually sent.
    ReplyFlags::BoardClockReading reading;
    reading.hours = hours;
    reading.minutes = minutes;
    reading.seconds = seconds;
    const QTime boardTime(hours, minutes, seconds);
    if (boardTime.isValid()) {
        sink_.AddConsoleLine(QStringLiteral("Device Time-> ") + TimeText(boardTime));
    } else {
        sink_.AddConsoleLine(QStringLiteral("Device Time-> not a valid time (hours %1, minutes %2, seconds %3)")
                                 .arg(hours)
                                 .arg(minutes)
                                 .arg(seconds));
    }
    // With any other tag, no more bytes are read.
    if (tag == TIME_TAG_TIME_ONLY) {
        ring.RxRead();
    } else if (tag == TIME_TAG_WITH_DATE) {
        // Skips one byte before the day.
        ring.RxRead();
        const int day = ring.RxRead();
        const int month = ring.RxRead();
        // The year comes as an offset: 24 becomes 2024.
        const int year = ring.RxRead() + 2000;
        reading.hasDate = true;
        reading.day = day;
        reading.month = month;
        reading.year = year;
        const QDate date(year, month, day);
        if (date.isValid())
            sink_.AddConsoleLine(QStringLiteral("Date-> ") + locale_.toString(date, QLocale::ShortFormat));
        else
            sink_.AddConsoleLine(
                QStringLiteral("Date-> not a valid date (year %1, month %2, day %3)").arg(year).arg(month).arg(day));
    }
    // The reading is stored before the counter changes, so a waiter that sees TimeReplyCount move
    // also finds the new reading.
    ctx_.flags.LastBoardTime = reading;
    ++ctx_.flags.TimeReplyCount;
}

void ReplyInterpreter::Ack(RxRing& ring, bool nak)
{
    // Both payload bytes are dropped unread.
    ring.RxRead();
    ring.RxRead();
    sink_.ShowStatus(nak ? QCoreApplication::translate("qz::ReplyInterpreter", "NAK Received")
                         : QCoreApplication::translate("qz::ReplyInterpreter", "ACK Received"),
                     StatusPanel::First);
    ctx_.flags.LastReplyWasNak = nak;
    ctx_.flags.AckReceived = true;
    // AckCount counts NAKs as well; NakCount tells them apart.
    ++ctx_.flags.AckCount;
    if (nak)
        ++ctx_.flags.NakCount;
}

void ReplyInterpreter::DeviceStatusReply(RxRing& ring)
{
    ctx_.status.StartupRecord.ConfigONE = ring.RxRead();
    ctx_.status.StartupRecord.ConfigTWO = ring.RxRead();
    const int high = ring.RxRead();
    const int low = ring.RxRead();
    ring.RxRead();
    // The size is sent high byte first: 0x01 0x40 gives 320.
    ctx_.status.SetScriptMemory(high * 256 + low);
    ctx_.flags.DeviceStatusReceived = true;
}

void ReplyInterpreter::ApiLevels(RxRing& ring)
{
    const std::uint8_t firmware = ring.RxRead();
    const std::uint8_t bluetooth = ring.RxRead();
    ring.RxRead();
    ctx_.status.SetFirmwareApiLevel(firmware);
    ctx_.status.SetBtleApiLevel(bluetooth);
    ctx_.flags.APILevelReceived = true;
    const FixtureType type = ctx_.status.Fixture();
    // Boards after Quarn1 in the FixtureType order are asked for their device status. For the
    // others, the flag is set here, so HandshakeComplete can become true without a status reply.
    if (Ord(type) > Ord(FixtureType::Quarn1))
        sink_.PostRequest(HandshakeRequest::GetDeviceStatus, type, ctx_.status.Kind());
    else
        ctx_.flags.DeviceStatusReceived = true;
}

void ReplyInterpreter::FirmwareVersion(RxRing& ring, std::uint8_t length)
{
    std::int64_t build = -1;
    const std::uint8_t major = ring.RxRead();
    const std::uint8_t minor = ring.RxRead();
    // A two-byte reply has no date or build; the build then stays -1 and the firmware date keeps
    // its previous value.
    if (length > 2) {
        // Day count after kFirmwareEpoch, then a three-byte build number.
        const int days = static_cast<int>(ReadBigEndian(ring, 2));
        ctx_.status.SetFirmwareDate(kFirmwareEpoch.addDays(days));
        build = ReadBigEndian(ring, 3);
    }
    ring.RxRead();
    ctx_.status.SetBuildNumber(build);
    ctx_.status.SetFirmwareVer({major, minor, -1, build});
    ctx_.flags.FirmwareVerReceived = true;
    // Moves the handshake on to the API levels.
    sink_.PostRequest(HandshakeRequest::GetAPILevel, ctx_.status.Fixture(), ctx_.status.Kind());
}

void ReplyInterpreter::SerialNumber(RxRing& ring, std::uint8_t length)
{
    QString text = QStringLiteral("S/N: ");
    for (int i = 0; i < length; ++i) {
        const std::uint8_t b = ring.RxRead();
        // Only characters from '0' to 'z' are kept, so spaces and other bytes vanish from the
        // shown number. The stored text keeps the "S/N: " prefix.
        if (b != FRAME_END && b >= '0' && b <= 'z')
            text += QLatin1Char(static_cast<char>(b));
    }
    sink_.ShowStatus(text, StatusPanel::Second);
    ring.RxRead();
    ctx_.flags.SerialNumberReceived = true;
    ctx_.status.SetSerialNumberStr(text);
    sink_.PostRequest(HandshakeRequest::GetFirmwareVer, ctx_.status.Fixture(), ctx_.status.Kind());
}

void ReplyInterpreter::BoardType(RxRing& ring, std::uint8_t length)
{
    // Stops polling as soon as any board-type reply arrives, even one that is then rejected.
    sink_.StopConnectionPoll();
    // The first payload byte is skipped, which is why the loop starts at 1 and reads length - 1
    // characters.
    ring.RxRead();
    const QString prefix = QCoreApplication::translate("qz::ReplyInterpreter", "Board Type: ");
    QString text = prefix;
    for (int i = 1; i < length; ++i) {
        const std::uint8_t b = ring.RxRead();
        if (b >= 32 && b <= 126)
            text += QLatin1Char(static_cast<char>(b));
    }
    ring.RxRead();
    // Shown before acceptance, so a rejected reply still appears on the status bar.
    sink_.ShowStatus(text, StatusPanel::Main);

    // At most 14 characters after the translated prefix are matched, so trailing text beyond them
    // does not affect recognition.
    const FixtureType type = FixtureTypeFromBoardText(text.mid(prefix.size(), 14));
    if (!sink_.AcceptBoardType(type))
        return;
    ctx_.status.SetFixtureType(type, ModelTraits::Of(type).statusRules);
    // An unrecognised board still sets the fixture to None, but BoardTypeReceived stays false and
    // no further request is posted, so the handshake stops here.
    if (type == FixtureType::None) {
        sink_.ShowStatus(QCoreApplication::translate("qz::ReplyInterpreter", "Unrecognized  system"),
                         StatusPanel::Second);
        return;
    }
    // The board is taken into service (its known-device entry marked) only
    // when its whole handshake has completed.
    ctx_.flags.BoardTypeReceived = true;
    sink_.PostRequest(HandshakeRequest::GetSerialNumber, type, ctx_.status.Kind());
}

void ReplyInterpreter::MemoryDumpLine(RxRing& ring)
{
    MemoryDumpState& dump = ctx_.dump;
    QString line;
    bool anyBelowFF = false;
    // Each dump reply carries 16 bytes. The buffer stops growing at BufferCapacity, while
    // MemoryDumpCount keeps counting.
    for (int i = 0; i < 16; ++i) {
        const std::uint8_t b = ring.RxRead();
        if (static_cast<int>(dump.MemoryDmpBuf_SCRIPT.size()) < MemoryDumpState::BufferCapacity)
            dump.MemoryDmpBuf_SCRIPT.push_back(b);
        ++dump.MemoryDumpCount;
        line += HexText(b, 2) + QLatin1Char(' ');
        anyBelowFF = anyBelowFF || b < 0xFF;
    }
    // Marks a line that has any byte other than 0xFF.
    if (anyBelowFF)
        line += QStringLiteral(" <----------");
    // Address 0x10 prints as "0010:" followed by the bytes.
    const QString text = HexText(static_cast<std::uint32_t>(dump.MemoryDumpAddress), 4) + QLatin1Char(':') + line;
    if (ctx_.log != nullptr)
        ctx_.log->WriteLine(text);
    sink_.AddConsoleLine(text);
    ring.RxRead();
    dump.MemoryDumpAddress += 16;
    // The condition is >=, so DisplayScript is called again on every line that arrives after the
    // limit is reached.
    if (dump.MemoryDump == MemorySource::Script && dump.MemoryDumpCount >= MemoryDumpState::MemoryMaxDmpCnt_SCRIPT)
        sink_.DisplayScript();
}

}  // namespace qz
