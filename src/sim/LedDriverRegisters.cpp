/*
 * Keeps the driver chip's register image. Reset writes the power-on values for the configured
 * chip, SetLedPwm copies LED brightness into the PWM range at 0x16 that both chips share, and
 * BlockPayload cuts the image into 24-byte reply payloads.
 */
#include "sim/LedDriverRegisters.h"

namespace qz {

namespace {

constexpr int kOutputs = 9;
constexpr int kPwmFirst = 0x16;  // both chips
constexpr std::uint8_t kChipEnable = 0x40;
constexpr std::uint8_t kDefaultCurrent = 0xAF;
// Where the chip enable bit and the nine current registers live.
constexpr int kLp5569Config = 0x00;
constexpr int kLp5569CurrentFirst = 0x22;
constexpr int kLp55231EngineControl = 0x00;
constexpr int kLp55231CurrentFirst = 0x26;

}  // namespace

void LedDriverRegisters::Reset()
{
    registers_.fill(0);
    const bool lp5569 = chip_ == LedDriverChip::LP5569;
    Set(lp5569 ? kLp5569Config : kLp55231EngineControl, kChipEnable);
    const int currentFirst = lp5569 ? kLp5569CurrentFirst : kLp55231CurrentFirst;
    for (int i = 0; i < kOutputs; ++i)
        Set(currentFirst + i, kDefaultCurrent);
}

void LedDriverRegisters::SetLedPwm(int output, std::uint8_t brightness)
{
    // Outputs outside 0 to 8 are ignored here instead of reaching Set, whose at() would throw.
    if (output >= 0 && output < kOutputs)
        Set(kPwmFirst + output, brightness);
}

QByteArray LedDriverRegisters::BlockPayload(int block) const
{
    QByteArray out;
    out.append(static_cast<char>(chip_));
    out.append(static_cast<char>(block));
    // Block 2, for example, carries registers 48 to 71. A block outside 0 to 5 makes At throw.
    for (int i = 0; i < LED_DRIVER_BLOCK_BYTES; ++i)
        out.append(static_cast<char>(At(block * LED_DRIVER_BLOCK_BYTES + i)));
    return out;
}

}  // namespace qz
