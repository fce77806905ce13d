#pragma once

// The table of USB devices the tool recognises: the bootloader, built in at
// position 0, and one entry per configured model slot, filled from the
// settings file.

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace qz {

struct HidSlotInfo {
    std::uint16_t PID = 0;
    std::uint16_t VID = 0;
    QString PIDStr;
    QString VIDStr;
    QString Info;           // device name, matched against the slot names
    bool InitDone = false;  // taken into service (handshake done / upgrade window opened)
    bool BootLoader = false;
};

inline constexpr int MAX_HID_SLOTS = 3;  // model slots 1 to 3
inline constexpr int HID_SLOT_ARRAY_SIZE = MAX_HID_SLOTS + 1;

// Settings key per slot; slot 0 belongs to the bootloader and is never read.
inline constexpr std::array<const char*, HID_SLOT_ARRAY_SIZE> TPIDStrArray = {
    "Boot PID", "Quarn Controller 1 PID", "Quarn Controller 2 PID", "Glenk Controller 1 PID"};
// Device name per slot; also the Info of the slot's known-device entry.
inline constexpr std::array<const char*, HID_SLOT_ARRAY_SIZE> THIDStrArray = {
    "Boot", "Quarn Controller 1", "Quarn Controller 2", "Glenk Controller 1"};

inline const QString BOOT_INFO = QStringLiteral("BOOT");
inline const QString BOOT_VID_STR = QStringLiteral("1240");
inline const QString BOOT_PID_STR = QStringLiteral("60");

class KnownDevices {
public:
    KnownDevices() { InitKnownDevices(MAX_HID_SLOTS); }

    // Empties the table, adds the bootloader entry and marks every slot
    // unconfigured. `slotCount` is clamped to 0..MAX_HID_SLOTS.
    void InitKnownDevices(int slotCount);

    // Appends an entry; returns its position. The identifier texts are
    // converted as decimal numbers (0 when they are not).
    int AddKnownDevice(const QString& vidStr, const QString& pidStr, const QString& info);

    // First entry with this vendor and product, searched from position 0.
    std::optional<HidSlotInfo> FindKnownDevice(std::uint16_t vid, std::uint16_t pid) const;
    // Overwrites the first entry with the record's vendor and product.
    void UpdateKnownDevice(const HidSlotInfo& record);
    // Sets InitDone of the first entry with this vendor and product.
    void SetInitDone(std::uint16_t vid, std::uint16_t pid, bool done);

    const QList<HidSlotInfo>& Entries() const { return entries_; }
    const HidSlotInfo& At(int position) const { return entries_.at(position); }
    int Count() const { return static_cast<int>(entries_.size()); }

    // Model slot (1..MAX_HID_SLOTS) whose device name equals `info`, or 0.
    static int SlotForInfo(const QString& info);

    // Per slot: position of the slot's entry, or -1 when not configured.
    std::array<int, HID_SLOT_ARRAY_SIZE> HidListIndex{};
    int HidSlotCount = 0;

private:
    QList<HidSlotInfo> entries_;
};

}  // namespace qz
