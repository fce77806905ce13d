#pragma once

// The 32-bit script word of the Quarn Controller I.
//
// Codes 0x70 to 0xDF keep their upper four bits in bits 31-28 and a 12-bit
// time stamp in bits 27-16; every other code fills bits 31-24, sharing bits
// 27-24 with the time field, so such a word carries only the low eight bits
// of its time (bits 23-16). Bits 15-0 hold the payload.

#include "core/common/Console.h"
#include "core/common/LedScriptInfo.h"
#include "core/common/ProgramData.h"

#include <QString>

#include <cstdint>

namespace qz {

std::uint8_t GetCode32(std::uint32_t word);
std::uint16_t GetTime32(std::uint32_t word);
std::uint32_t SetCode32(std::uint32_t word, std::uint8_t code);
// Clamps the time to 4095.
std::uint32_t SetTime32(std::uint32_t word, int time);

// Style code of a 0x90 word: steady 1, pulse 1 2, burst 1 and cycle 1 3,
// every other style 0.
std::uint8_t MotorLedStyleCode32(LedStyle style);

// Expands a line from the instruction and time in `rec` and the settings in
// entries 1-4 of ScriptMotorDataArray and ScriptLEDDataArray. The record
// then holds exactly what its words carry. The LED change mask is not used
// by this form: a motor/LED line always carries LEDs 1 to 4.
Script32RecType BuildScriptLine32(Script32RecType rec, std::uint16_t& ledChanges, int ledCount, std::uint8_t waitEvent,
                                  ProgramData& data);

// One word back into a fresh record; updates the shared LED and motor arrays.
Script32RecType DecodeScriptWord32(std::uint32_t word, ProgramData& data);

// Decodes the word and writes its echo lines to the console.
void EchoScriptWord32(const QString& prefix, const QString& suffix, std::uint32_t word, ProgramData& data,
                      Console& console);

}  // namespace qz
