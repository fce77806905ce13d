#pragma once

// Everything a simulated board can be told: who it is (identity), how its
// USB bootloader looks, and which faults it shows. DefaultSimConfig gives a
// well-behaved board of each model.

#include "core/common/DeviceStatus.h"
#include "sim/SimModels.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace qz {

enum class LedDriverChip : std::uint8_t { LP5569 = 0, LP55231 = 1 };

struct SimIdentity {
    QString serialNumber = QStringLiteral("SIM00001");
    std::uint8_t firmwareMajor = 2;
    std::uint8_t firmwareMinor = 1;
    QDate firmwareDate{2024, 3, 15};   // sent as days since 1 January 2017
    std::uint32_t build = 0x010203;    // three bytes
    bool firmwareDateAndBuild = true;  // false: the short 244 reply (major, minor)
    std::uint8_t apiLevelFw = 3;
    std::uint8_t apiLevelBtle = 0;
    // Start values of the configuration bytes. Bits 0-5 of ConfigONE and 0-1
    // of ConfigTWO become the board's flags; the other bits are sent as given.
    std::uint8_t configOne = 0x04;  // status LED on
    std::uint8_t configTwo = 0x00;
    int scriptMemoryWords = 64;
    // Words the board holds at start, each as it was stored.
    QList<QByteArray> storedScript;
    LedDriverChip ledDriver = LedDriverChip::LP5569;
    UsbIds usbIds;
    QString boardTypeText;  // empty: the model's own ("Quarn Ctrl 3")
};

// Region types as the bootloader's query reply numbers them.
inline constexpr std::uint8_t BOOT_PROGRAM_MEMORY = 1;
inline constexpr std::uint8_t BOOT_EEPROM_MEMORY = 2;
inline constexpr std::uint8_t BOOT_CONFIG_MEMORY = 3;

// One memory region of the bootloader's query reply.
struct BootRegion {
    std::uint8_t type = 0;  // one of BOOT_PROGRAM_MEMORY, BOOT_EEPROM_MEMORY, BOOT_CONFIG_MEMORY
    std::uint32_t start = 0;
    std::uint32_t length = 0;  // in device addresses
};

inline constexpr int BOOT_MAX_REGIONS = 6;
inline constexpr int BOOT_REPORT_SIZE = 64;
inline constexpr int BOOT_DATA_FIELD = 58;  // bytes 6..63 of a request or reply

struct BootloaderConfig {
    QList<BootRegion> regions;         // at most BOOT_MAX_REGIONS
    std::uint8_t bytesPerAddress = 1;  // 1: a PIC18 family member
    std::uint8_t packetDataSize = BOOT_DATA_FIELD;
    std::uint8_t versionFlag = 0xA5;  // the bootloader answers the extended query
    std::uint16_t bootloaderSize = 0x1000;
    std::uint16_t applicationVersion = 0x0201;
    std::uint32_t signatureAddress = 0x1006;
    std::uint16_t signatureValue = 0x600D;
    std::uint32_t erasePageSize = 64;
    std::array<std::uint8_t, 14> configMasks{0x00, 0x3F, 0xCF, 0x3F, 0x00, 0x00, 0x00,
                                             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
};

// A request the board answers twice: the same reply again, this long after
// the first one went out (a board whose firmware repeats an answer it
// thinks was lost).
struct RepeatedReply {
    std::uint8_t code = 0;
    int delayMs = 0;
    bool operator==(const RepeatedReply&) const = default;
};

struct SimFaults {
    int replyLatencyMs = 0;  // every reply waits this long (on the event loop)
    int dropReply = 0;       // the Nth reply (from 1) is never sent; 0: none
    int delayReply = 0;      // the Nth reply waits delayReplyMs longer …
    int delayReplyMs = 0;    // … and so do the replies behind it
    int nakStore = 0;        // the Nth stored script word is refused with NAK
    bool nakAll = false;     // every stored script word is refused
    // Faults of the line around a stored script word (counted from 1, every
    // 0x23 frame received). The board keeps the word in each case, as a real
    // board appends every word that reaches it.
    int dropAck = 0;                                // the Nth word's ACK is lost on the way back
    int lateAck = 0;                                // the Nth word's ACK leaves lateAckMs late …
    int lateAckMs = 0;                              // … and the replies behind it wait for it
    int loseAtStore = 0;                            // at the Nth word the board leaves the bus (a serial
    int loseAfterMs = 0;                            // board takes its port with it) this long after, unanswered
    QByteArray garbage;                             // sent before every reply frame
    QByteArray chatter;                             // text the board prints between frames …
    int chatterMs = 0;                              // … every this many milliseconds (0: never)
    int splitAt = 0;                                // reply frames are cut after every N bytes
    int unplugAtPacket = 0;                         // the Nth packet from the PC unplugs the board
    QList<std::uint8_t> ignoredCodes;               // requests the board never answers
    QList<RepeatedReply> repeatedReplies;           // requests the board answers twice
    int bootSilentFrom = 0;                         // the bootloader answers no request from the Nth on
    int bootSlowFrom = 0;                           // its replies from the Nth request on …
    int bootSlowMs = 0;                             // … come this much later (a late reply)
    std::uint8_t bootUnplugCommand = 0;             // the board leaves the bus at the …
    int bootUnplugAt = 0;                           // … Nth request of this command (from 1)
    std::optional<std::uint32_t> flipFlashAddress;  // reads back with its bits inverted
    int reattachDelayMs = 100;                      // gone from the bus this long on a restart
};

struct SimConfig {
    FixtureType model = FixtureType::None;
    SimIdentity identity;
    BootloaderConfig boot;
    SimFaults faults;
    // The board's time source; the system clock when empty.
    std::function<QDateTime()> clock;
};

// A board of the model that answers everything correctly and at once.
SimConfig DefaultSimConfig(FixtureType model);

// The board type text the model reports (the identity's override, if any).
QString EffectiveBoardTypeText(const SimConfig& config);

}  // namespace qz
