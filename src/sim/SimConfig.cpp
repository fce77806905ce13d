/*
 * Builds the configuration a model starts from and works out the board type text a configuration
 * reports.
 */
#include "sim/SimConfig.h"

namespace qz {

SimConfig DefaultSimConfig(FixtureType model)
{
    SimConfig config;
    config.model = model;
    config.identity.usbIds = DefaultUsbIds(model);
    config.boot.regions = {
        {BOOT_PROGRAM_MEMORY, 0x1000, 0x1F000},
        {BOOT_EEPROM_MEMORY, 0xF00000, 0x100},
        {BOOT_CONFIG_MEMORY, 0x300000, 0x0E},
    };
    return config;
}

QString EffectiveBoardTypeText(const SimConfig& config)
{
    // An empty override counts as none, so the model's own text is used.
    return config.identity.boardTypeText.isEmpty() ? BoardTypeText(config.model) : config.identity.boardTypeText;
}

}  // namespace qz
