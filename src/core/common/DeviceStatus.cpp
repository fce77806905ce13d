/*
 * Holds what the program shows about the connected board, and signals each change to the views.
 * Each setter stores a value, updates the matching label text, and emits a signal such as
 * labelsChanged, configChanged or optionsChanged. API levels are stored per link: one value for
 * serial, and one of four HID entries picked by the current HID index. The two configuration bytes
 * are split into separate flags. SetFixtureType must run before the setters that depend on the
 * model's rules, because it stores those rules. The free functions map fixture types to connection
 * kinds and board names, and format build numbers.
 */
#include "core/common/DeviceStatus.h"

namespace qz {

ConnectionKind ConnectionKindOf(FixtureType type)
{
    if (type == FixtureType::None)
        return ConnectionKind::None;
    // Types up to MaxHidFixtureType are reached over USB, and the rest over serial.
    return Ord(type) <= MaxHidFixtureType ? ConnectionKind::USB : ConnectionKind::Serial;
}

QString BoardTypeText(FixtureType type)
{
    switch (type) {
    case FixtureType::Quarn1: return QStringLiteral("Quarn Ctrl 1");
    case FixtureType::Quarn2: return QStringLiteral("Quarn Ctrl 2");
    case FixtureType::Quarn3: return QStringLiteral("Quarn Ctrl 3");
    case FixtureType::Glenk1: return QStringLiteral("Glenk Ctrl 1");
    case FixtureType::Glenk2: return QStringLiteral("Glenk Ctrl 2");
    default: return {};
    }
}

FixtureType FixtureTypeFromBoardText(const QString& text)
{
    // The reverse of BoardTypeText: any text that matches no board name gives None.
    for (const FixtureType type :
         {FixtureType::Quarn1, FixtureType::Quarn2, FixtureType::Quarn3, FixtureType::Glenk1, FixtureType::Glenk2}) {
        if (text == BoardTypeText(type))
            return type;
    }
    return FixtureType::None;
}

QString BuildNumberText(std::int64_t buildNumber)
{
    const auto byteText = [](std::int64_t value) {
        return QString::number(value & 0xFF).rightJustified(2, QLatin1Char('0'));
    };
    // Each of the low three bytes becomes a decimal number, padded to two digits. For example,
    // 0x010203 gives "010203". A byte above 99 takes three digits, so 0xC80000 gives "2000000".
    return byteText(buildNumber >> 16) + byteText(buildNumber >> 8) + byteText(buildNumber);
}

DeviceStatus::DeviceStatus(QObject* parent) : QObject(parent) {}

void DeviceStatus::SetFixtureType(FixtureType type, const ModelStatusRules& rules)
{
    fixtureType_ = type;
    rules_ = rules;
    emit fixtureTypeChanged(type);
}

void DeviceStatus::SetMainText(const QString& text)
{
    mainText_ = text;
    emit mainTextChanged(text);
}

void DeviceStatus::SetFixtureConnected(bool connected)
{
    fixtureConnected_ = connected;
    emit fixtureConnectedChanged(connected);
    // On disconnect, the main text falls back to "no device" and no configuration is applied.
    if (!connected) {
        SetMainText(MainTextNoDevice());
        return;
    }
    switch (Kind()) {
    case ConnectionKind::Serial: emit serialConnectionReady(); break;
    case ConnectionKind::USB: break;  // the connection poll has opened the panel
    // With no connection kind, nothing more happens: the main text and the configuration bytes are
    // left unchanged.
    case ConnectionKind::None: return;
    }
    SetMainText(MainTextConnected());
    // The configuration flags are restored from the startup record each time a board connects.
    SetConfigONE(StartupRecord.ConfigONE);
    SetConfigTWO(StartupRecord.ConfigTWO);
}

std::uint8_t DeviceStatus::FirmwareApiLevel() const
{
    // The index is masked to 0–3, so it always picks one of the four HID entries.
    return IsSerial() ? apiLevelFwSerial_ : apiLevelFw_[currentHidIndex_ & 3];
}

std::uint8_t DeviceStatus::BtleApiLevel() const
{
    return IsSerial() ? apiLevelBtleSerial_ : apiLevelBtle_[currentHidIndex_ & 3];
}

void DeviceStatus::ResetAPILevels()
{
    apiLevelFw_ = {1, 1, 1, 1};
}

void DeviceStatus::SetFirmwareApiLevel(std::uint8_t level)
{
    if (IsSerial())
        apiLevelFwSerial_ = level;
    else
        apiLevelFw_[currentHidIndex_ & 3] = level;
    // A level below the model's minimum emits a warning, but the level is stored and shown anyway.
    const int minimum = rules_.minApiLevel;
    if (level < minimum)
        emit apiLevelBelowMinimum(minimum, tr("The Firmware API Level must be at least %1").arg(minimum));
    labels_.APILevel = tr("API Level: %1").arg(level);
    fwApiStr_ = QStringLiteral("PC API Level=%1").arg(level);
    emit labelsChanged();
}

void DeviceStatus::SetBtleApiLevel(std::uint8_t level)
{
    if (IsSerial())
        apiLevelBtleSerial_ = level;
    else
        apiLevelBtle_[currentHidIndex_ & 3] = level;
    labels_.BTLELevel = tr("BTLE Level: ") + (level == 0 ? tr("No Bluetooth") : QString::number(level));
    btleApiStr_ = QStringLiteral("BTLE API Level=%1").arg(level);
    emit labelsChanged();
}

void DeviceStatus::SetFirmwareVer(const FirmwareRevisions& version)
{
    firmwareVer_ = version;
    QString text = QStringLiteral("%1.%2").arg(version[revMajor]).arg(version[revMinor]);
    labels_.FirmwareVer = tr("Firmware Ver: ") + text;
    // The label shows only major.minor. The longer string adds release and build only when they
    // are 0 or more, so {2, 5, -1, -1} gives "2.5".
    if (version[revRelease] >= 0)
        text += QLatin1Char('.') + QString::number(version[revRelease]);
    if (version[revBuild] >= 0)
        text += QLatin1Char('.') + BuildNumberText(version[revBuild]);
    firmwareVerStr_ = QStringLiteral("Firmware Ver=") + text;
    emit labelsChanged();
}

void DeviceStatus::SetFirmwareDate(const QDate& date)
{
    firmwareDate_ = date;
    firmwareDateStr_ = locale_.toString(date, QLocale::ShortFormat);
    labels_.FirmwareDate = tr("Firmware Date: ") + firmwareDateStr_;
    emit labelsChanged();
}

void DeviceStatus::SetBuildNumber(std::int64_t build)
{
    buildNumber_ = build;
    buildNumberStr_ = BuildNumberText(build);
    labels_.BuildNumber = tr("Build Number: ") + buildNumberStr_;
    bnStr_ = QStringLiteral("Build#=") + buildNumberStr_;
    emit labelsChanged();
}

void DeviceStatus::SetSerialNumberStr(const QString& text)
{
    serialNumberStr_ = text;
    labels_.SerialNumber = text;
    emit labelsChanged();
}

void DeviceStatus::ClearBoardLabels()
{
    labels_ = StatusLabels{};
    emit labelsChanged();
}

void DeviceStatus::SetConfigONE(std::uint8_t value)
{
    configOne_ = value;
    // Bit 7 set means the byte is cleared, and then every flag is off. For example, 0x05 turns on
    // script present and the status LED, while 0x85 turns everything off.
    const bool cleared = (value & 0x80) != 0;
    const auto bit = [value, cleared](int n) { return !cleared && (value & (1u << n)) != 0; };
    SetScriptPresent(bit(0));
    SetScriptAutoStart(bit(1));
    SetStatusLED(bit(2));
    SetLEDsAutoStart(bit(3));
    SetBTLEPresent(bit(4));
    SetMotorAutoStart(bit(5));
}

void DeviceStatus::SetConfigTWO(std::uint8_t value)
{
    configTwo_ = value;
    const bool cleared = (value & 0x80) != 0;
    // Bit 0 marks a flash drive and bit 1 marks MP3, and bit 7 clears both, as in SetConfigONE.
    SetFlashDrivePresent(!cleared && (value & 0x01) != 0);
    SetMP3Present(!cleared && (value & 0x02) != 0);
}

// configChanged is emitted for every flag. A menu check mark is sent only for flags that have one,
// and only when the model's rules follow that mark.
void DeviceStatus::SetFlag(bool& field, bool on, MenuMark mark, bool hasMark)
{
    field = on;
    emit configChanged();
    if (hasMark && rules_.Follows(mark))
        emit checkMarkChanged(mark, on);
}

void DeviceStatus::SetScriptPresent(bool on)
{
    SetFlag(scriptPresent_, on, MenuMark::ScriptAutoStart, false);
}
void DeviceStatus::SetBTLEPresent(bool on)
{
    SetFlag(btlePresent_, on, MenuMark::ScriptAutoStart, false);
}
void DeviceStatus::SetScriptAutoStart(bool on)
{
    SetFlag(scriptAutoStart_, on, MenuMark::ScriptAutoStart, true);
}
void DeviceStatus::SetStatusLED(bool on)
{
    SetFlag(statusLED_, on, MenuMark::StatusLED, true);
}
void DeviceStatus::SetLEDsAutoStart(bool on)
{
    SetFlag(ledsAutoStart_, on, MenuMark::LEDsAutoStart, true);
}
void DeviceStatus::SetMotorAutoStart(bool on)
{
    SetFlag(motorAutoStart_, on, MenuMark::MotorAutoStart, true);
}

void DeviceStatus::SetFlashDrivePresent(bool on)
{
    flashDrivePresent_ = on;
    emit optionsChanged();
}

void DeviceStatus::SetMP3Present(bool on)
{
    mp3Present_ = on;
    emit optionsChanged();
}

void DeviceStatus::SetScriptMemory(int words)
{
    scriptMemory_ = words;
    emit scriptMemoryChanged(words);
}

}  // namespace qz
