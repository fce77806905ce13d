#pragma once

// The 40-bit script word (Uint40) of the Quarn Controller III and the Glenk
// Controller II: CMD holds the instruction code; Data holds the time stamp in
// bits 31-20 and the payload in bits 19-0.

#include "core/common/Console.h"
#include "core/common/LedScriptInfo.h"
#include "core/common/ProgramData.h"

#include <QString>

#include <cstdint>

namespace qz {

std::uint16_t GetTime40(const Uint40& word);
std::uint8_t GetLEDNumber40(const Uint40& word);
// A word with only code and time; the time keeps its low 12 bits.
Uint40 MakeWord40(std::uint8_t code, int time);

// Expands a line from the instruction, time and motor values in `rec`, the
// LEDs marked in `ledChanges` (their bits are cleared) and the wait event.
// A sensor word follows a motor word when the motor 1 and 2 sensor flags
// differ from those in ScriptState.SensorFlags, which then take them.
Script40RecType BuildScriptLine40(Script40RecType rec, std::uint16_t& ledChanges, int ledCount, std::uint8_t waitEvent,
                                  ProgramData& data);

// One word back into a fresh record; updates the shared LED and motor arrays.
Script40RecType DecodeScriptWord40(const Uint40& word, ProgramData& data);

// Decodes the word and writes its echo lines to the console.
void EchoScriptWord40(const QString& prefix, const QString& suffix, const Uint40& word, ProgramData& data,
                      Console& console);

}  // namespace qz
