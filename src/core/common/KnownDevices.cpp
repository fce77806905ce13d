/*
 * Holds the recognised USB devices in a list. InitKnownDevices, which the constructor runs, clears
 * the list and puts the bootloader at position 0. AddKnownDevice appends configured entries.
 * Lookup, update and SetInitDone each act on the first entry matching vendor and product.
 */
#include "core/common/KnownDevices.h"

#include <algorithm>

namespace qz {

void KnownDevices::InitKnownDevices(int slotCount)
{
    HidSlotCount = std::clamp(slotCount, 0, MAX_HID_SLOTS);
    HidListIndex.fill(-1);
    entries_.clear();
    // Slot 0 always maps to the bootloader entry, which lands at position 0 because the list was
    // just emptied.
    HidListIndex[0] = AddKnownDevice(BOOT_VID_STR, BOOT_PID_STR, BOOT_INFO);
}

int KnownDevices::AddKnownDevice(const QString& vidStr, const QString& pidStr, const QString& info)
{
    HidSlotInfo entry;
    entry.VIDStr = vidStr;
    entry.PIDStr = pidStr;
    entry.VID = vidStr.toUShort();
    entry.PID = pidStr.toUShort();
    entry.Info = info;
    entry.InitDone = false;
    entry.BootLoader = (vidStr == BOOT_VID_STR && pidStr == BOOT_PID_STR);
    entries_.append(entry);
    return static_cast<int>(entries_.size()) - 1;
}

std::optional<HidSlotInfo> KnownDevices::FindKnownDevice(std::uint16_t vid, std::uint16_t pid) const
{
    for (const HidSlotInfo& entry : entries_) {
        if (entry.VID == vid && entry.PID == pid)
            return entry;
    }
    return std::nullopt;
}

void KnownDevices::UpdateKnownDevice(const HidSlotInfo& record)
{
    for (HidSlotInfo& entry : entries_) {
        if (entry.VID == record.VID && entry.PID == record.PID) {
            entry = record;
            return;
        }
    }
}

void KnownDevices::SetInitDone(std::uint16_t vid, std::uint16_t pid, bool done)
{
    // FindKnownDevice hands back a copy, so the changed flag goes back into the list through
    // UpdateKnownDevice.
    if (auto entry = FindKnownDevice(vid, pid)) {
        entry->InitDone = done;
        UpdateKnownDevice(*entry);
    }
}

int KnownDevices::SlotForInfo(const QString& info)
{
    // The search starts at 1, so slot 0's name never matches and 0 means no model slot.
    for (int slot = 1; slot <= MAX_HID_SLOTS; ++slot) {
        if (info == QLatin1String(THIDStrArray[static_cast<std::size_t>(slot)]))
            return slot;
    }
    return 0;
}

}  // namespace qz
