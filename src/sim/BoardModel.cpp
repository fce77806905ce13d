/*
 * Simulates a board answering host commands. Handle dispatches each received frame by command code
 * to a helper, which appends reply frames and text notes to one BoardResponse. The model holds
 * live LED and motor records, stored copies of them, configuration flags, the serial number, a
 * script store, the clock and the LED driver. Stored settings are mirrored into the EEPROM image
 * and script words into the flash image, so memory dumps show them. The constructor applies the
 * configured flags, writes that EEPROM, and then preloads any configured script.
 */
#include "sim/BoardModel.h"

#include "core/common/HexText.h"
#include "core/link/CommandCodes.h"
#include "core/link/PacketFrame.h"

#include <algorithm>
#include <span>

namespace qz {

namespace {

// Bits of the configuration bytes in the device status reply.
constexpr std::uint8_t kScriptPresent = 0x01;
constexpr std::uint8_t kScriptAutoStart = 0x02;
constexpr std::uint8_t kStatusLed = 0x04;
constexpr std::uint8_t kLedsAutoStart = 0x08;
constexpr std::uint8_t kBtlePresent = 0x10;
constexpr std::uint8_t kMotorAutoStart = 0x20;
// Union of the six flag bits above. ConfigONE clears these bits from the configured byte and
// refills them from live state; any other configured bits pass through unchanged.
constexpr std::uint8_t kFlagBitsOne = 0x3F;
constexpr std::uint8_t kFlashDrive = 0x01;
constexpr std::uint8_t kMp3 = 0x02;
// The same for the two flags of the second configuration byte.
constexpr std::uint8_t kFlagBitsTwo = 0x03;

// Where the board keeps its identity and stored settings in EEPROM.
constexpr std::uint16_t kEepromSerial = 0x0000;
constexpr int kEepromSerialBytes = 16;
// LEDs start right after the 16 serial bytes. That leaves 64 bytes, sixteen 4-byte records, before
// the motor area.
constexpr std::uint16_t kEepromLeds = 0x0010;
constexpr std::uint16_t kEepromMotors = 0x0050;

constexpr int kRecordBytes = 4;      // LED and motor commands, LED reports
// A count byte of 3, for example, answers 6 lines, 96 bytes in all.
constexpr int kLinesPerCount = 2;    // a dump count of n answers 2n lines of 16 bytes
constexpr int kMaxSerialBytes = 16;  // what the serial number reply can carry
// The firmware version reply gives its date as days counted from this epoch.
const QDate kFirmwareEpoch(2017, 1, 1);

std::uint8_t Byte(const QByteArray& bytes, int i)
{
    return static_cast<std::uint8_t>(bytes.at(i));
}

QByteArray ReplyFrame(std::uint8_t code, const QByteArray& payload)
{
    // MakeFrame wraps the payload in a frame; only its first f.length bytes are copied out.
    const qz::Frame f = MakeFrame(code, std::span(reinterpret_cast<const std::uint8_t*>(payload.constData()),
                                                  static_cast<std::size_t>(payload.size())));
    return QByteArray(reinterpret_cast<const char*>(f.bytes.data()), f.length);
}

QByteArray Bytes(std::initializer_list<std::uint8_t> values)
{
    QByteArray out;
    for (const std::uint8_t v : values)
        out.append(static_cast<char>(v));
    return out;
}

QString Code(std::uint8_t code)
{
    // Two-digit hex form of a code, used in notes.
    return HexText(code, 2);
}

}  // namespace

BoardModel::BoardModel(const SimConfig& config)
    : config_(config)
    , leds_(static_cast<std::size_t>(LedCount(config.model)))
    , storedLeds_(leds_.size())
    , motors_(static_cast<std::size_t>(MotorCount(config.model)))
    , storedMotors_(motors_.size())
    , serialNumber_(config.identity.serialNumber.toLatin1().left(kMaxSerialBytes))
    , script_(ScriptWordBytes(config.model), config.identity.scriptMemoryWords)
    , clock_(config.clock)
    , ledDriver_(config.identity.ledDriver)
{
    ApplyConfiguredFlags();
    WriteStoredSettings();
    // Configured words go through the same Store as words sent by the host; Store's result is not
    // checked here.
    for (const QByteArray& word : config.identity.storedScript)
        script_.Store(word);
    // A preloaded script sets the present flag whatever the configuration said. The whole flash
    // image is then written at once.
    if (script_.Count() > 0) {
        scriptPresent_ = true;
        memories_.Write(SimMemory::Flash, ScriptAreaBase(config_.model), script_.FlashImage());
    }
}

void BoardModel::ApplyConfiguredFlags()
{
    const std::uint8_t one = config_.identity.configOne;
    const std::uint8_t two = config_.identity.configTwo;
    scriptPresent_ = (one & kScriptPresent) != 0;
    scriptAutoStart_ = (one & kScriptAutoStart) != 0;
    statusLed_ = (one & kStatusLed) != 0;
    ledsAutoStart_ = (one & kLedsAutoStart) != 0;
    btlePresent_ = (one & kBtlePresent) != 0;
    motorAutoStart_ = (one & kMotorAutoStart) != 0;
    flashDrive_ = (two & kFlashDrive) != 0;
    mp3_ = (two & kMp3) != 0;
}

std::uint8_t BoardModel::ConfigONE() const
{
    // For example, a configured 0xC1 with every flag now off gives 0xC0. Live flags then set their
    // bits.
    std::uint8_t v = config_.identity.configOne & ~kFlagBitsOne;
    v |= scriptPresent_ ? kScriptPresent : 0;
    v |= scriptAutoStart_ ? kScriptAutoStart : 0;
    v |= statusLed_ ? kStatusLed : 0;
    v |= ledsAutoStart_ ? kLedsAutoStart : 0;
    v |= btlePresent_ ? kBtlePresent : 0;
    v |= motorAutoStart_ ? kMotorAutoStart : 0;
    return v;
}

std::uint8_t BoardModel::ConfigTWO() const
{
    std::uint8_t v = config_.identity.configTwo & ~kFlagBitsTwo;
    v |= flashDrive_ ? kFlashDrive : 0;
    v |= mp3_ ? kMp3 : 0;
    return v;
}

void BoardModel::SystemReset()
{
    // The driver is reset first. SetLed then rewrites each LED's PWM, so driver and records agree
    // afterwards.
    ledDriver_.Reset();
    for (std::size_t i = 0; i < leds_.size(); ++i)
        SetLed(static_cast<int>(i), ledsAutoStart_ ? storedLeds_[i] : SimLed{});
    // Without auto start, LEDs and motors come back as default-constructed records.
    motors_ = motorAutoStart_ ? storedMotors_ : std::vector<SimMotor>(motors_.size());
    // The script runs after a reset only if auto start is on and a script is stored; motor mask is
    // always cleared.
    scriptRunning_ = scriptAutoStart_ && script_.Count() > 0;
    motorMask_ = false;
}

void BoardModel::FactoryReset()
{
    // The flash area is erased with the store's FlashBytes as it stands before the store is reset.
    EraseScriptArea();
    script_.Reset();
    std::fill(storedLeds_.begin(), storedLeds_.end(), SimLed{});
    std::fill(storedMotors_.begin(), storedMotors_.end(), SimMotor{});
    ApplyConfiguredFlags();
    // Forced off after re-reading the configuration, whose present bit may be set although the
    // script was just erased.
    scriptPresent_ = false;
    // The serial number is left as it is; only the LED and motor records are cleared in EEPROM.
    WriteStoredSettings();
    SystemReset();
}

void BoardModel::SetLed(int index, const SimLed& led)
{
    // The index is not checked here. LedCommand checks it, and SystemReset only loops over
    // existing LEDs.
    leds_[static_cast<std::size_t>(index)] = led;
    ledDriver_.SetLedPwm(index, led.brightness);
}

void BoardModel::EraseScriptArea()
{
    memories_.Erase(SimMemory::Flash, ScriptAreaBase(config_.model), script_.FlashBytes());
}

void BoardModel::WriteStoredWord()
{
    // Only the word just stored: the store stays linear in the script's length.
    const int last = script_.Count() - 1;
    // This is called only after a successful Store, so Count() is at least 1. The last word sits
    // at base + last × WordBytes; word 3 of 4-byte words is at base + 12.
    const auto at = static_cast<std::uint16_t>(ScriptAreaBase(config_.model) + last * script_.WordBytes());
    memories_.Write(SimMemory::Flash, at, script_.FlashWord(last));
}

void BoardModel::WriteStoredSettings()
{
    // The serial is padded with 0xFF to 16 bytes, or cut to 16, so a short serial leaves the rest
    // reading as erased.
    QByteArray serial = serialNumber_.leftJustified(kEepromSerialBytes, static_cast<char>(0xFF), true);
    memories_.Write(SimMemory::Eeprom, kEepromSerial, serial);
    QByteArray leds;
    for (const SimLed& led : storedLeds_)
        leds += Bytes({led.brightness, led.style, led.feature, 0});
    memories_.Write(SimMemory::Eeprom, kEepromLeds, leds);
    QByteArray motors;
    for (const SimMotor& motor : storedMotors_)
        motors += Bytes({motor.state, motor.speed, motor.sensor, 0});
    memories_.Write(SimMemory::Eeprom, kEepromMotors, motors);
}

BoardResponse BoardModel::Handle(const ReceivedFrame& frame)
{
    // Replies hold complete frames and notes hold text. An unknown code yields a note and no
    // reply.
    BoardResponse r;
    const QByteArray& p = frame.payload;
    switch (frame.command) {
    case CMD_CONNECTION_REQUEST:
    case CMD_GET_SERIAL_NUMBER:
    case CMD_GET_FIRMWARE_VERSION:
    case CMD_GET_API_LEVELS:
    case CMD_GET_DEVICE_STATUS: Identity(frame.command, r); break;
    case CMD_RETRIEVE_LEDS: LedReports(r); break;
    case CMD_RETRIEVE_MOTORS: MotorReports(r); break;
    case CMD_LED_DRIVER_STATUS: LedDriverStatus(r); break;
    case CMD_GET_TIME:
        // The reply includes date fields only on models whose clock has a date.
        r.replies.push_back(ReplyFrame(REPLY_TIME, clock_.ReplyPayload(ClockHasDate(config_.model))));
        break;
    case CMD_MEMORY_DUMP: MemoryDump(p, r); break;
    case CMD_STORE_SCRIPT_WORD: StoreWord(p, r); break;
    case CMD_RETRIEVE_SCRIPT: RetrieveScript(r); break;
    case CMD_RESET_SCRIPT: ResetScript(r); break;
    case CMD_START_SCRIPT:
        // Start succeeds only when words are stored. Like halt, it sends no reply frame, only a
        // note.
        scriptRunning_ = script_.Count() > 0;
        r.notes << (scriptRunning_ ? QStringLiteral("script started") : QStringLiteral("no script to start"));
        break;
    case CMD_HALT_SCRIPT:
        scriptRunning_ = false;
        r.notes << QStringLiteral("script halted");
        break;
    case CMD_SCRIPT_AUTO_START: SetFlag(scriptAutoStart_, p, "script auto start", r); break;
    case CMD_STATUS_LED: SetFlag(statusLed_, p, "status LED", r); break;
    case CMD_LEDS_AUTO_START: SetFlag(ledsAutoStart_, p, "LEDs auto start", r); break;
    case CMD_MOTOR_AUTO_START: SetFlag(motorAutoStart_, p, "motor auto start", r); break;
    case CMD_MOTOR_MASK: SetFlag(motorMask_, p, "motor mask", r); break;
    case CMD_STORE_LEDS:
        // The stored copy is what SystemReset restores when the matching auto start flag is on.
        storedLeds_ = leds_;
        WriteStoredSettings();
        r.notes << QStringLiteral("LED settings stored");
        break;
    case CMD_STORE_MOTORS:
        storedMotors_ = motors_;
        WriteStoredSettings();
        r.notes << QStringLiteral("motor settings stored");
        break;
    case CMD_MOTOR: MotorCommand(p, r); break;
    case CMD_LED: LedCommand(p, r); break;
    case CMD_SET_SERIAL_NUMBER: SetSerialNumber(p, r); break;
    case CMD_SET_TIME: SetTime(p, r); break;
    case CMD_SYSTEM_RESET:
        SystemReset();
        r.notes << QStringLiteral("system reset");
        break;
    case CMD_FACTORY_RESET:
        FactoryReset();
        r.notes << QStringLiteral("factory reset");
        break;
    case CMD_ENTER_FIRMWARE_UPDATE:
        // The caller acts on the event; the model's own state is unchanged.
        r.event = BoardEvent::EnterBootloader;
        r.notes << QStringLiteral("firmware update mode requested");
        break;
    case CMD_LED_DRIVER_TEST:
    case CMD_BT_MODULE_UPDATE:
    case CMD_FLASH_TEST:
    case CMD_TEST_1:
    case CMD_TEST_2:
    case CMD_TEST_3: r.notes << QStringLiteral("%1 accepted, nothing to do").arg(Code(frame.command)); break;
    default: r.notes << QStringLiteral("unknown code %1 ignored").arg(Code(frame.command)); break;
    }
    return r;
}

void BoardModel::Identity(std::uint8_t command, BoardResponse& r) const
{
    const SimIdentity& id = config_.identity;
    switch (command) {
    case CMD_CONNECTION_REQUEST:
        r.replies.push_back(
            ReplyFrame(REPLY_BOARD_TYPE, QByteArray(1, '\0') + EffectiveBoardTypeText(config_).toLatin1()));
        break;
    case CMD_GET_SERIAL_NUMBER: r.replies.push_back(ReplyFrame(REPLY_SERIAL_NUMBER, serialNumber_)); break;
    case CMD_GET_FIRMWARE_VERSION: {
        QByteArray payload = Bytes({id.firmwareMajor, id.firmwareMinor});
        if (id.firmwareDateAndBuild) {
            // Days are clamped to 0..0xFFFF, so a date before the epoch sends 0. They go out high
            // byte first (300 gives 0x01, 0x2C), then the low 24 bits of build, most significant
            // first.
            const auto days =
                static_cast<std::uint16_t>(std::clamp<qint64>(kFirmwareEpoch.daysTo(id.firmwareDate), 0, 0xFFFF));
            payload += Bytes({static_cast<std::uint8_t>(days >> 8), static_cast<std::uint8_t>(days),
                              static_cast<std::uint8_t>(id.build >> 16), static_cast<std::uint8_t>(id.build >> 8),
                              static_cast<std::uint8_t>(id.build)});
        }
        r.replies.push_back(ReplyFrame(REPLY_FIRMWARE_VERSION, payload));
        break;
    }
    case CMD_GET_API_LEVELS:
        r.replies.push_back(ReplyFrame(REPLY_API_LEVELS, Bytes({id.apiLevelFw, id.apiLevelBtle})));
        break;
    default: {
        // The script capacity is cut to 16 bits and sent high byte first, after the two
        // configuration bytes.
        const auto words = static_cast<std::uint16_t>(id.scriptMemoryWords);
        r.replies.push_back(
            ReplyFrame(REPLY_DEVICE_STATUS, Bytes({ConfigONE(), ConfigTWO(), static_cast<std::uint8_t>(words >> 8),
                                                   static_cast<std::uint8_t>(words)})));
        break;
    }
    }
}

void BoardModel::LedReports(BoardResponse& r) const
{
    // One report per LED: its index, then its record.
    for (std::size_t i = 0; i < leds_.size(); ++i) {
        const SimLed& led = leds_[i];
        r.replies.push_back(ReplyFrame(REPLY_LED_REPORT,
                                       Bytes({static_cast<std::uint8_t>(i), led.brightness, led.style, led.feature})));
    }
}

void BoardModel::MotorReports(BoardResponse& r) const
{
    // One report per motor, carrying its record as the motor command does:
    // a board without motors sends none.
    for (std::size_t i = 0; i < motors_.size(); ++i) {
        const SimMotor& motor = motors_[i];
        r.replies.push_back(ReplyFrame(REPLY_MOTOR_REPORT,
                                       Bytes({static_cast<std::uint8_t>(i), motor.state, motor.speed, motor.sensor})));
    }
    if (motors_.empty())
        r.notes << QStringLiteral("no motors to report");
}

void BoardModel::StoreWord(const QByteArray& payload, BoardResponse& r)
{
    // Refused requests are counted too, so nakStore names the nth request overall, counted from 1.
    // Every request gets exactly one ACK or NAK with a single zero byte.
    ++storeRequests_;
    const SimFaults& f = config_.faults;
    bool ok = false;
    if (f.nakAll || storeRequests_ == f.nakStore) {
        r.notes << QStringLiteral("script word %1 refused (NAK fault)").arg(storeRequests_);
    } else {
        switch (script_.Store(payload)) {
        case SimScriptStore::StoreResult::Stored:
            ok = true;
            scriptPresent_ = true;
            // Only a stored word reaches the flash image; refused words change neither store nor
            // memory.
            WriteStoredWord();
            break;
        case SimScriptStore::StoreResult::WrongSize:
            r.notes << QStringLiteral("script word of %1 bytes refused: this model stores %2-byte words")
                           .arg(payload.size())
                           .arg(script_.WordBytes());
            break;
        case SimScriptStore::StoreResult::Full:
            r.notes << QStringLiteral("script word refused: script memory full (%1 words)").arg(script_.Capacity());
            break;
        }
    }
    r.replies.push_back(ReplyFrame(ok ? REPLY_ACK : REPLY_NAK, QByteArray(1, '\0')));
}

void BoardModel::RetrieveScript(BoardResponse& r) const
{
    // One reply per stored word, in store order.
    for (int i = 0; i < script_.Count(); ++i)
        r.replies.push_back(ReplyFrame(REPLY_SCRIPT_WORD, script_.RetrievePayload(i)));
    if (script_.Count() == 0)
        r.notes << QStringLiteral("no script stored, nothing to retrieve");
}

void BoardModel::ResetScript(BoardResponse& r)
{
    // Resetting also stops a running script.
    EraseScriptArea();
    script_.Reset();
    scriptPresent_ = false;
    scriptRunning_ = false;
    r.notes << QStringLiteral("script reset");
}

void BoardModel::MemoryDump(const QByteArray& payload, BoardResponse& r) const
{
    // The four bytes are source, address high, address low and count.
    if (payload.size() < 4) {
        r.notes << QStringLiteral("memory dump request needs 4 bytes, got %1").arg(payload.size());
        return;
    }
    const auto memory = BoardMemories::FromDumpSource(Byte(payload, 0));
    if (!memory) {
        r.notes << QStringLiteral("memory dump of unknown source %1 ignored").arg(Code(Byte(payload, 0)));
        return;
    }
    auto address = static_cast<std::uint16_t>(Byte(payload, 1) << 8 | Byte(payload, 2));
    // A count of 0 sends no lines.
    const int lines = Byte(payload, 3) * kLinesPerCount;
    for (int i = 0; i < lines; ++i) {
        r.replies.push_back(ReplyFrame(REPLY_MEMORY_DUMP, memories_.Read(*memory, address, DUMP_LINE_BYTES)));
        // The address wraps at 16 bits, so a dump from 0xFFF0 continues at 0x0000.
        address = static_cast<std::uint16_t>(address + DUMP_LINE_BYTES);
    }
}

void BoardModel::LedDriverStatus(BoardResponse& r) const
{
    for (int block = 0; block < LED_DRIVER_BLOCKS; ++block)
        r.replies.push_back(ReplyFrame(REPLY_LED_DRIVER_BLOCK, ledDriver_.BlockPayload(block)));
}

void BoardModel::MotorCommand(const QByteArray& payload, BoardResponse& r)
{
    // The four bytes are index, state, speed and sensor. A short payload or an index out of range
    // is ignored with a note; success sends no reply.
    if (payload.size() < kRecordBytes || Byte(payload, 0) >= motors_.size()) {
        r.notes << QStringLiteral("motor command ignored: this board has %1 motors").arg(motors_.size());
        return;
    }
    motors_[Byte(payload, 0)] = SimMotor{Byte(payload, 1), Byte(payload, 2), Byte(payload, 3)};
}

void BoardModel::LedCommand(const QByteArray& payload, BoardResponse& r)
{
    if (payload.size() < kRecordBytes || Byte(payload, 0) >= leds_.size()) {
        r.notes << QStringLiteral("LED command ignored: this board has %1 LEDs").arg(leds_.size());
        return;
    }
    // Going through SetLed keeps the driver's PWM in step with the record.
    SetLed(Byte(payload, 0), SimLed{Byte(payload, 1), Byte(payload, 2), Byte(payload, 3)});
}

void BoardModel::SetFlag(bool& flag, const QByteArray& payload, const char* name, BoardResponse& r)
{
    if (payload.isEmpty()) {
        r.notes << QStringLiteral("%1 request without its byte ignored").arg(QLatin1String(name));
        return;
    }
    // Any nonzero first byte turns the flag on; further bytes are ignored.
    flag = payload.at(0) != 0;
    r.notes << QStringLiteral("%1 %2").arg(QLatin1String(name), flag ? QStringLiteral("on") : QStringLiteral("off"));
}

void BoardModel::SetSerialNumber(const QByteArray& payload, BoardResponse& r)
{
    // Only 1 to 16 bytes are accepted. They are kept as sent and mirrored into EEPROM padded.
    if (payload.isEmpty() || payload.size() > kMaxSerialBytes) {
        r.notes << QStringLiteral("serial number of %1 bytes ignored").arg(payload.size());
        return;
    }
    serialNumber_ = payload;
    WriteStoredSettings();
    r.notes << QStringLiteral("serial number set to %1").arg(QString::fromLatin1(payload));
}

void BoardModel::SetTime(const QByteArray& payload, BoardResponse& r)
{
    QString error;
    // On failure the clock keeps its old setting and the note carries the clock's reason.
    if (clock_.Set(payload, ClockHasDate(config_.model), &error))
        r.notes << QStringLiteral("clock set to %1").arg(clock_.Now().toString(Qt::ISODate));
    else
        r.notes << error;
}

}  // namespace qz
