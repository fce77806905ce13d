#pragma once

// The 64-bit script word of the Glenk Controller I: code in bits 63-56, time
// stamp in bits 55-44, two LED slots (in-use bits 41 and 40, LED numbers in
// bits 39-36 and 35-32) and the payload in bits 31-0.

#include "core/common/Console.h"
#include "core/common/LedScriptInfo.h"
#include "core/common/ProgramData.h"

#include <QString>

#include <cstdint>

namespace qz {

std::uint8_t GetCode64(std::uint64_t word);
std::uint16_t GetTime64(std::uint64_t word);
// 0 no slot in use, 1 slot 1 only, 2 slot 2 only, 3 both.
std::uint8_t GetLEDSlots64(std::uint64_t word);
// A word with only code and time; the time is clamped to 4095.
std::uint64_t MakeWord64(std::uint8_t code, int time);

// Expands a line: LEDs go two to a word in ascending LED number, the last
// word possibly with slot 1 only. Motor values (which no editor of this form
// writes) go where the decoder reads them.
Script64RecType BuildScriptLine64(Script64RecType rec, std::uint16_t& ledChanges, int ledCount, std::uint8_t waitEvent,
                                  ProgramData& data);

// One word back into a fresh record; updates the shared LED and motor arrays.
Script64RecType DecodeScriptWord64(std::uint64_t word, ProgramData& data);

// Decodes the word and writes its echo line to the console.
void EchoScriptWord64(const QString& prefix, const QString& suffix, std::uint64_t word, ProgramData& data,
                      Console& console);

}  // namespace qz
