#pragma once

// Makes a simulated USB model known to the tool: its slot in the
// known-device table gets the simulator's identifiers, as a settings file
// naming them would.

#include "core/common/DeviceStatus.h"

namespace qz {

class KnownDevices;

// Fills the model's slot (and widens the slot count to reach it) unless the
// settings already configured that slot. False for serial models.
bool AddSimulatedModel(KnownDevices& known, FixtureType model);

}  // namespace qz
