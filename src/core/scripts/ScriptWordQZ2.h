#pragma once

// The Quarn Controller II's own layout of the 64-bit word: code in bits
// 63-56 and time in bits 55-44 as in the 64-bit form, one word per line.
//
//   0xEB  bits 31-0: speeds of motors 1 to 4, motor 1 in bits 7-0;
//         bits 39-32: states of motors 1 to 4, two bits each, motor 1 in 33-32
//         (motors 1 and 2 sit where the 64-bit decoder reads them).
//   0xE1  bits 31-0: brightness of one LED group's LEDs, its first LED in
//         bits 7-0; bits 35-32: the group's first LED (1, 5 or 9; 0 reads as
//         1, so words with LEDs 1 to 4 read as before).
//   0xEC  bits 7-0: the wait event.

#include "core/common/LedScriptInfo.h"

#include <cstdint>

namespace qz {

inline constexpr int QZ2_LED_COUNT = 10;
inline constexpr int QZ2_MOTOR_COUNT = 4;
inline constexpr int QZ2_LED_GROUPS = 3;  // LEDs 1-4, 5-8, 9-10

// Group 0, 1 or 2 of LED n (1 to 10).
int LedGroupQZ2(int n);
int FirstLEDOfGroupQZ2(int group);
int LastLEDOfGroupQZ2(int group);

// Expands a line into its one word from the record: motor speeds and states
// for a motor line, the brightness of the LEDs of one group (the group of the
// lowest valid LED) for an LED line, the event for a wait line.
Script64RecType BuildScriptLineQZ2(Script64RecType rec, std::uint8_t waitEvent);

// One word back into a record with the values above.
Script64RecType DecodeScriptWordQZ2(std::uint64_t word);

}  // namespace qz
