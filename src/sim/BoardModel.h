#pragma once

// One simulated board's firmware: it takes the frames the PC sends and
// answers with the frames a board of its model sends back, keeping the state
// that later replies reflect (LEDs, motors, flags, script, clock, serial
// number, memories, LED driver registers). No Qt event loop, no transport:
// SimBoard around it delivers the replies and shows the faults.

#include "sim/BoardClock.h"
#include "sim/BoardMemories.h"
#include "sim/LedDriverRegisters.h"
#include "sim/SimConfig.h"
#include "sim/SimFrameReader.h"
#include "sim/SimScriptStore.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace qz {

// What a frame asks of the board beyond its replies.
enum class BoardEvent { None, EnterBootloader };

struct BoardResponse {
    std::vector<QByteArray> replies;  // whole frames, in the order they go out
    QStringList notes;                // for the trace: what the board did or ignored
    BoardEvent event = BoardEvent::None;
};

struct SimLed {
    std::uint8_t brightness = 0;
    std::uint8_t style = 0;
    std::uint8_t feature = 0;
    bool operator==(const SimLed&) const = default;
};

struct SimMotor {
    std::uint8_t state = 0;
    std::uint8_t speed = 0;
    std::uint8_t sensor = 0;
    bool operator==(const SimMotor&) const = default;
};

class BoardModel {
public:
    explicit BoardModel(const SimConfig& config);

    BoardResponse Handle(const ReceivedFrame& frame);

    // Power cycle: the board starts again from what it stored.
    void SystemReset();
    // Back to the state it left the factory in (identity and clock kept).
    void FactoryReset();

    FixtureType Model() const { return config_.model; }
    std::uint8_t ConfigONE() const;
    std::uint8_t ConfigTWO() const;
    const std::vector<SimLed>& Leds() const { return leds_; }
    const std::vector<SimMotor>& Motors() const { return motors_; }
    bool ScriptRunning() const { return scriptRunning_; }
    bool MotorMask() const { return motorMask_; }
    QByteArray SerialNumber() const { return serialNumber_; }
    const SimScriptStore& Script() const { return script_; }
    const BoardClock& Clock() const { return clock_; }
    const BoardMemories& Memories() const { return memories_; }
    const LedDriverRegisters& LedDriver() const { return ledDriver_; }

private:
    void ApplyConfiguredFlags();
    void SetLed(int index, const SimLed& led);
    void EraseScriptArea();
    void WriteStoredWord();
    void WriteStoredSettings();

    void Identity(std::uint8_t command, BoardResponse& r) const;
    void LedReports(BoardResponse& r) const;
    void MotorReports(BoardResponse& r) const;
    void StoreWord(const QByteArray& payload, BoardResponse& r);
    void RetrieveScript(BoardResponse& r) const;
    void ResetScript(BoardResponse& r);
    void MemoryDump(const QByteArray& payload, BoardResponse& r) const;
    void LedDriverStatus(BoardResponse& r) const;
    void MotorCommand(const QByteArray& payload, BoardResponse& r);
    void LedCommand(const QByteArray& payload, BoardResponse& r);
    void SetFlag(bool& flag, const QByteArray& payload, const char* name, BoardResponse& r);
    void SetSerialNumber(const QByteArray& payload, BoardResponse& r);
    void SetTime(const QByteArray& payload, BoardResponse& r);

    SimConfig config_;
    std::vector<SimLed> leds_;
    std::vector<SimLed> storedLeds_;
    std::vector<SimMotor> motors_;
    std::vector<SimMotor> storedMotors_;
    bool scriptPresent_ = false;
    bool scriptAutoStart_ = false;
    bool statusLed_ = false;
    bool ledsAutoStart_ = false;
    bool btlePresent_ = false;
    bool motorAutoStart_ = false;
    bool flashDrive_ = false;
    bool mp3_ = false;
    bool scriptRunning_ = false;
    bool motorMask_ = false;
    int storeRequests_ = 0;  // 0x23 frames seen, for the NAK fault
    QByteArray serialNumber_;
    SimScriptStore script_;
    BoardClock clock_;
    BoardMemories memories_;
    LedDriverRegisters ledDriver_;
};

}  // namespace qz
