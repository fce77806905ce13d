#pragma once

// What the tool knows about the connected board: model, connection, API
// levels, firmware version, date and build, serial number, configuration
// bytes with the options and start-up flags they carry, script memory. The
// packet interpreter fills it; the main window shows it. Every setter stores
// first and then reports the change through a signal.

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>

namespace qz {

enum class FixtureType : std::uint8_t {
    None = 0,
    Quarn1 = 1,
    Quarn2 = 2,
    Glenk1 = 3,
    Quarn3 = 4,
    Glenk2 = 5,
    Wendle1 = 6,
};

// Fixture types up to this one are USB boards (the slot equals the type);
// above it, serial boards.
inline constexpr int MaxHidFixtureType = 3;

enum class ConnectionKind : std::uint8_t { USB = 0, Serial = 1, None = 2 };

constexpr int Ord(FixtureType t)
{
    return static_cast<int>(t);
}
ConnectionKind ConnectionKindOf(FixtureType type);
// "Quarn Ctrl 1" … "Glenk Ctrl 2": the board type text a model reports.
QString BoardTypeText(FixtureType type);
// The model a board type text names exactly, or FixtureType::None.
FixtureType FixtureTypeFromBoardText(const QString& text);

enum FirmwareRevLevel { revMajor = 0, revMinor = 1, revRelease = 2, revBuild = 3 };
using FirmwareRevisions = std::array<std::int64_t, 4>;  // -1: level absent

struct TStartupRecord {
    std::uint8_t ConfigONE = 0;
    std::uint8_t ConfigTWO = 0;
};

// Bits 16-23, 8-15, 0-7 as three decimal numbers of at least two digits:
// 0x010203 → "010203", -1 → "255255255".
QString BuildNumberText(std::int64_t buildNumber);

// Menu check marks of the open panel and script editor that follow the board.
enum class MenuMark { ScriptAutoStart, StatusLED, LEDsAutoStart, MotorAutoStart };
constexpr std::uint8_t MarkBit(MenuMark mark)
{
    return static_cast<std::uint8_t>(1u << static_cast<int>(mark));
}

// What the status decides by the board's model; the model table gives it
// (ModelTraits::statusRules). The default is no board's.
struct ModelStatusRules {
    int minApiLevel = 0;             // a lower firmware API level is warned about
    std::uint8_t followedMarks = 0;  // MarkBit(mark): the open windows' mark follows the board's flag

    bool Follows(MenuMark mark) const { return (followedMarks & MarkBit(mark)) != 0; }
};

// The six labels of the "Device Status" group.
struct StatusLabels {
    QString APILevel = QCoreApplication::translate("qz::StatusLabels", "API Level:");
    QString BTLELevel = QCoreApplication::translate("qz::StatusLabels", "BTLE API Level:");
    QString FirmwareVer = QCoreApplication::translate("qz::StatusLabels", "Firmware Ver:");
    QString FirmwareDate = QCoreApplication::translate("qz::StatusLabels", "Firmware Date:");
    QString BuildNumber = QCoreApplication::translate("qz::StatusLabels", "Build Number:");
    QString SerialNumber = QStringLiteral("S/N:");
};

inline QString MainTextNoDevice()
{
    return QCoreApplication::translate("qz::DeviceStatus", "Connect Zorvel Device to begin");
}
inline QString MainTextConnected()
{
    return QCoreApplication::translate("qz::DeviceStatus", "Connected");
}
inline QString MainTextFirmwareUpgrade()
{
    return QCoreApplication::translate("qz::DeviceStatus", "Firmware upgrade started");
}

class DeviceStatus : public QObject {
    Q_OBJECT
public:
    explicit DeviceStatus(QObject* parent = nullptr);

    void SetLocale(const QLocale& locale) { locale_ = locale; }

    FixtureType Fixture() const { return fixtureType_; }
    // `rules` are the model's (ModelTraits::Of(type).statusRules); none for FixtureType::None.
    void SetFixtureType(FixtureType type, const ModelStatusRules& rules = {});
    ConnectionKind Kind() const { return ConnectionKindOf(fixtureType_); }

    bool FixtureConnected() const { return fixtureConnected_; }
    void SetFixtureConnected(bool connected);

    std::uint8_t CurrentHIDIndex() const { return currentHidIndex_; }
    void SetCurrentHIDIndex(std::uint8_t slot) { currentHidIndex_ = slot; }

    std::uint8_t FirmwareApiLevel() const;
    void SetFirmwareApiLevel(std::uint8_t level);
    std::uint8_t BtleApiLevel() const;
    void SetBtleApiLevel(std::uint8_t level);
    // Start value of the firmware API level for every USB slot.
    void ResetAPILevels();

    const FirmwareRevisions& FirmwareVer() const { return firmwareVer_; }
    void SetFirmwareVer(const FirmwareRevisions& version);
    QDate FirmwareDate() const { return firmwareDate_; }
    void SetFirmwareDate(const QDate& date);
    std::int64_t BuildNumber() const { return buildNumber_; }
    void SetBuildNumber(std::int64_t build);
    // The serial number has no setter of its own in the board protocol: the
    // reply handler writes the text ("S/N: " + number) and shows it.
    void SetSerialNumberStr(const QString& text);

    TStartupRecord StartupRecord;  // configuration bytes as last received

    std::uint8_t ConfigONE() const { return configOne_; }
    void SetConfigONE(std::uint8_t value);
    std::uint8_t ConfigTWO() const { return configTwo_; }
    void SetConfigTWO(std::uint8_t value);

    bool ScriptPresent() const { return scriptPresent_; }
    bool ScriptAutoStart() const { return scriptAutoStart_; }
    bool StatusLED() const { return statusLED_; }
    bool LEDsAutoStart() const { return ledsAutoStart_; }
    bool BTLEPresent() const { return btlePresent_; }
    bool MotorAutoStart() const { return motorAutoStart_; }
    bool FlashDrivePresent() const { return flashDrivePresent_; }
    bool MP3Present() const { return mp3Present_; }
    void SetScriptPresent(bool on);
    void SetScriptAutoStart(bool on);
    void SetStatusLED(bool on);
    void SetLEDsAutoStart(bool on);
    void SetBTLEPresent(bool on);
    void SetMotorAutoStart(bool on);
    void SetFlashDrivePresent(bool on);
    void SetMP3Present(bool on);

    int ScriptMemory() const { return scriptMemory_; }
    void SetScriptMemory(int words);

    QString SerialNumberStr() const { return serialNumberStr_; }
    QString FirmwareVerStr() const { return firmwareVerStr_; }
    QString FirmwareDateStr() const { return firmwareDateStr_; }
    QString BuildNumberStr() const { return buildNumberStr_; }
    QString FirmwareApiText() const { return fwApiStr_; }
    QString BtleApiText() const { return btleApiStr_; }
    QString BN_Str() const { return bnStr_; }

    const StatusLabels& Labels() const { return labels_; }
    // Back to the bare captions once the board has gone, so that nothing of
    // it is shown for the next one. The values and summary texts stay.
    void ClearBoardLabels();
    QString MainText() const { return mainText_; }
    void SetMainText(const QString& text);

signals:
    void fixtureTypeChanged(qz::FixtureType type);
    void fixtureConnectedChanged(bool connected);
    void mainTextChanged(const QString& text);
    void labelsChanged();
    void optionsChanged();  // "Flash Drive" and "MP3 Device" boxes
    void configChanged();   // any flag derived from the configuration bytes
    void checkMarkChanged(qz::MenuMark mark, bool checked);
    void scriptMemoryChanged(int words);
    // The firmware API level is below the model's minimum; `message` is the
    // text of the box the window shows.
    void apiLevelBelowMinimum(int minimum, const QString& message);
    // A serial board finished its handshake: open its panel and editor.
    void serialConnectionReady();

private:
    void SetFlag(bool& field, bool on, MenuMark mark, bool hasMark);
    bool IsSerial() const { return Ord(fixtureType_) > MaxHidFixtureType; }

    QLocale locale_;
    FixtureType fixtureType_ = FixtureType::None;
    ModelStatusRules rules_;
    bool fixtureConnected_ = false;
    std::uint8_t currentHidIndex_ = 0;
    std::array<std::uint8_t, 4> apiLevelFw_{1, 1, 1, 1};
    std::array<std::uint8_t, 4> apiLevelBtle_{};
    std::uint8_t apiLevelFwSerial_ = 1;
    std::uint8_t apiLevelBtleSerial_ = 0;
    FirmwareRevisions firmwareVer_{0, 0, -1, -1};
    QDate firmwareDate_;
    std::int64_t buildNumber_ = -1;
    std::uint8_t configOne_ = 0;
    std::uint8_t configTwo_ = 0;
    bool scriptPresent_ = false;
    bool scriptAutoStart_ = false;
    bool statusLED_ = false;
    bool ledsAutoStart_ = false;
    bool btlePresent_ = false;
    bool motorAutoStart_ = false;
    bool flashDrivePresent_ = false;
    bool mp3Present_ = false;
    int scriptMemory_ = 0;
    QString serialNumberStr_;
    QString firmwareVerStr_;
    QString firmwareDateStr_;
    QString buildNumberStr_;
    QString fwApiStr_;
    QString btleApiStr_;
    QString bnStr_;
    StatusLabels labels_;
    QString mainText_ = MainTextNoDevice();
};

}  // namespace qz
