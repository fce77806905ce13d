#pragma once

// A script line as plain values (ScriptDocument::Lines() gives them), with
// one word so that a board would see it.

#include "core/scripts/ScriptLineInfo.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace qz::test {

inline ScriptLineInfo WordLine(std::uint8_t instruction, int tenths, std::vector<ScriptLedInfo> leds = {},
                               std::vector<ScriptMotorInfo> motors = {}, int waitEvent = 0)
{
    ScriptLineInfo line;
    line.instruction = instruction;
    line.timeTenths = tenths;
    line.words << QStringLiteral("00");
    line.leds = std::move(leds);
    line.motors = std::move(motors);
    line.waitEvent = waitEvent;
    return line;
}

}  // namespace qz::test
