/*
 * Registers a simulated USB model's default vendor and product ids in the known-device table,
 * leaving a slot the table has already filled as it is.
 */
#include "sim/SimKnownDevices.h"

#include "core/common/KnownDevices.h"
#include "sim/SimModels.h"

#include <algorithm>

namespace qz {

bool AddSimulatedModel(KnownDevices& known, FixtureType model)
{
    if (!IsUsbModel(model))
        return false;
    const int slot = Ord(model);  // a USB model's slot is its fixture type
    known.HidSlotCount = std::max(known.HidSlotCount, slot);
    int& position = known.HidListIndex[static_cast<std::size_t>(slot)];
    // A position of zero or above already points at a list entry, so that entry is kept and the
    // call still succeeds.
    if (position >= 0)
        return true;
    const UsbIds ids = DefaultUsbIds(model);
    position = known.AddKnownDevice(QString::number(ids.vendorId), QString::number(ids.productId),
                                    QLatin1String(THIDStrArray[static_cast<std::size_t>(slot)]));
    return true;
}

}  // namespace qz
