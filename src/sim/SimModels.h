#pragma once

// What the simulator asks of the model table (ModelTraits): its boards'
// names on the command line, how they attach, how many LEDs and motors they
// drive, the form of their script words and where those words sit in flash.

#include "core/models/ModelTraits.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qz {

// Every model, in the order the command line lists them (the model table's order).
std::vector<FixtureType> SimModels();

// "quarn1" … "glenk2"; empty for anything else.
QString SimModelName(FixtureType model);
// The model a name stands for (case-insensitive), or nothing.
std::optional<FixtureType> SimModelFromName(const QString& name);
// "Simulated Quarn Controller III" and so on.
QString SimModelDescription(FixtureType model);

// Quarn Controller I and II and Glenk Controller I attach by USB.
bool IsUsbModel(FixtureType model);

int LedCount(FixtureType model);
int MotorCount(FixtureType model);

// Bytes per script word on the wire: 4 (32-bit), 5 (40-bit) or 8 (64-bit).
int ScriptWordBytes(FixtureType model);

// The models whose clock keeps a date (set with 7 bytes, reported with tag 0x32).
bool ClockHasDate(FixtureType model);

// Flash address of the first stored script word: where the command window
// looks for it when it dumps the script area.
std::uint16_t ScriptAreaBase(FixtureType model);

struct UsbIds {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;

    bool operator==(const UsbIds&) const = default;
};

// The identifiers a simulated model enumerates with unless configured
// otherwise. All models share one vendor, so one "Vendor ID" setting and the
// three product settings recognise the USB models.
inline constexpr std::uint16_t SIM_VENDOR_ID = 0x1209;
UsbIds DefaultUsbIds(FixtureType model);

}  // namespace qz
