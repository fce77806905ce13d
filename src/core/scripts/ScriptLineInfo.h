#pragma once

// A script line as plain values: what the command line prints and reads,
// and what tests compare. Only what the line's words carry.

#include <QStringList>

#include <cstdint>
#include <vector>

namespace qz {

struct ScriptLedInfo {
    int led = 0;
    int style = 0;       // LedStyle ordinal
    int brightness = 0;  // board scale 0-255
    int features = 0;    // chosen features, bits 0-3

    bool operator==(const ScriptLedInfo&) const = default;
};

struct ScriptMotorInfo {
    int motor = 0;
    int state = 0;    // MotorDirection ordinal
    int speed = 255;  // board scale 0-255
    bool sensor = false;
    int action = 0;  // as the words carry it (see ScriptMotorSetting)

    bool operator==(const ScriptMotorInfo&) const = default;
};

struct ScriptLineInfo {
    int index = 0;
    std::uint8_t instruction = 0;
    int timeTenths = 0;
    QStringList words;  // upper-case hexadecimal, 8, 10 or 16 digits
    std::vector<ScriptLedInfo> leds;
    std::vector<ScriptMotorInfo> motors;
    int waitEvent = 0;

    bool operator==(const ScriptLineInfo&) const = default;
};

}  // namespace qz
