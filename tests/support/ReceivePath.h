#pragma once

#include "core/common/DeviceStatus.h"
#include "core/common/ProgramData.h"
#include "core/link/ReplyFlags.h"
#include "core/link/LedDriverStatus.h"
#include "core/link/MemoryDump.h"
#include "core/common/KnownDevices.h"
#include "core/link/PacketParser.h"
#include "core/link/ReplyInterpreter.h"
#include "core/link/RxRing.h"

#include <QLocale>

#include <cstdint>
#include <vector>

namespace qz::test {

// The ring, the parser and the real interpreter with the state it fills,
// handing what windows get to `sink`.
struct ReceivePath {
    explicit ReceivePath(ReplySink& sink)
        : interpreter(ReplyContext{status, flags, data, devices, dump, ledDriver, nullptr}, sink)
    {
        status.SetLocale(QLocale::c());
        interpreter.SetLocale(QLocale::c());
        parser.SetInterpreter(&interpreter);
    }

    // One frame: code, payload length, payload, end marker.
    void Frame(std::uint8_t code, const std::vector<std::uint8_t>& payload)
    {
        std::vector<std::uint8_t> frame{0xFF, 0xFF, code, static_cast<std::uint8_t>(payload.size())};
        frame.insert(frame.end(), payload.begin(), payload.end());
        frame.push_back(0xFE);
        ring.RxAppend(frame);
        parser.ProcessQ(static_cast<int>(frame.size()));
    }

    DeviceStatus status;
    ReplyFlags flags;
    ProgramData data;
    KnownDevices devices;
    MemoryDumpState dump;
    LedDriverStatus ledDriver;
    RxRing ring;
    PacketParser parser{ring};
    ReplyInterpreter interpreter;
};

}  // namespace qz::test
