#pragma once

// The first 144 registers of the board's LED driver chip (an LP5569 or an
// LP55231), reported to the PC in six blocks of 24 bytes (0x41). The LED
// commands the board receives show up in the chip's PWM registers.

#include "sim/SimConfig.h"

#include <QByteArray>

#include <array>
#include <cstdint>

namespace qz {

inline constexpr int LED_DRIVER_REGISTERS = 144;
inline constexpr int LED_DRIVER_BLOCKS = 6;
inline constexpr int LED_DRIVER_BLOCK_BYTES = LED_DRIVER_REGISTERS / LED_DRIVER_BLOCKS;

class LedDriverRegisters {
public:
    explicit LedDriverRegisters(LedDriverChip chip) : chip_(chip) { Reset(); }

    // Power-on values: chip enabled, default LED currents, everything else 0.
    void Reset();

    LedDriverChip Chip() const { return chip_; }
    std::uint8_t At(int reg) const { return registers_.at(static_cast<std::size_t>(reg)); }
    void Set(int reg, std::uint8_t value) { registers_.at(static_cast<std::size_t>(reg)) = value; }

    // The PWM register of a driver output (0 to 8) follows the LED's brightness.
    void SetLedPwm(int output, std::uint8_t brightness);

    // Payload of the status reply for one block: chip, block, 24 registers.
    QByteArray BlockPayload(int block) const;

private:
    LedDriverChip chip_;
    std::array<std::uint8_t, LED_DRIVER_REGISTERS> registers_{};
};

}  // namespace qz
