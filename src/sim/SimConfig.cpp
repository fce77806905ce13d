#include "sim/SimConfig.h"

namespace qz {

namespace {

// Region types as the bootloader's query reply numbers them.
constexpr std::uint8_t kProgramMemory = 1;
constexpr std::uint8_t kEepromMemory = 2;
constexpr std::uint8_t kConfigMemory = 3;

}  // namespace

SimConfig DefaultSimConfig(TFixtureType model)
{
    SimConfig config;
    config.model = model;
    config.identity.usbIds = DefaultUsbIds(model);
    config.boot.regions = {
        {kProgramMemory, 0x1000, 0x1F000},
        {kEepromMemory, 0xF00000, 0x100},
        {kConfigMemory, 0x300000, 0x0E},
    };
    return config;
}

QString EffectiveBoardTypeText(const SimConfig& config)
{
    return config.identity.boardTypeText.isEmpty() ? BoardTypeText(config.model) : config.identity.boardTypeText;
}

}  // namespace qz
