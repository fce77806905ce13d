#pragma once

// The LED driver chip's first 144 register bytes as the board last reported
// them, in six blocks of 24.

#include <array>
#include <cstdint>

namespace qz {

enum class TLP55xx : std::uint8_t { icLP5569 = 0, icLP55231 = 1 };

inline constexpr int LP_STATUS_BYTES = 144;
inline constexpr int LP_BLOCK_BYTES = 24;
inline constexpr int LP_LAST_BLOCK = 5;

using LedDriverStatusBytes = std::array<std::uint8_t, LP_STATUS_BYTES>;

struct LedDriverStatus {
    std::uint8_t LP55xx_IC = 0;  // chip type of the last reply (a TLP55xx value, or anything the board sent)
    LedDriverStatusBytes LP55xxStatusData{};
};

}  // namespace qz
