#pragma once

// Decodes every frame a board sends and delivers the result: identity and
// flags into DeviceStatus and ReplyFlags, LED reports into ProgramData, dump
// lines and LED driver blocks into their diagnostics state, and everything
// a window must show or do through a ReplySink. The next handshake request is
// posted (queued), never sent from inside the interpreter.

#include "core/common/DeviceStatus.h"
#include "core/common/LedScriptInfo.h"
#include "core/common/StatusPanel.h"
#include "core/link/PacketParser.h"

#include <QLocale>
#include <QString>
#include <QTime>

#include <cstdint>
#include <functional>

namespace qz {

class KnownDevices;
class LogFile;
struct LedDriverStatus;
struct MemoryDumpState;
struct ProgramData;
struct ReplyFlags;

// The main window's follow-up requests of the handshake.
enum class HandshakeRequest {
    GetSerialNumber = 0x0407,
    GetFirmwareVer = 0x0408,
    GetAPILevel = 0x0409,
    GetDeviceStatus = 0x040A
};

// What the interpreter hands to windows. Every method has an empty default,
// so a receiver implements the parts it cares about.
class ReplySink {
public:
    virtual ~ReplySink() = default;

    // A status text on the main window's status bar (and the console).
    virtual void ShowStatus(const QString& text, StatusPanel panel) { (void)text, (void)panel; }
    // A plain line on the command window's console.
    virtual void AddConsoleLine(const QString& text) { (void)text; }
    // The connection poll stops while a board answers the handshake.
    virtual void StopConnectionPoll() {}
    // Whether a board-type reply may set the fixture type and go on with the
    // handshake (false: another board's reply, or a stray one while a board
    // is in service). The reply's text is shown either way.
    virtual bool AcceptBoardType(FixtureType type)
    {
        (void)type;
        return true;
    }
    // Posted, so it runs after the interpreter has returned.
    virtual void PostRequest(HandshakeRequest request, FixtureType type, ConnectionKind kind)
    {
        (void)request, (void)type, (void)kind;
    }
    // A word of a retrieved script, for the open editor of that form.
    virtual void AddScriptWord32(std::uint32_t word) { (void)word; }
    virtual void AddScriptWord40(FixtureType type, const Uint40& word) { (void)type, (void)word; }
    virtual void AddScriptWord64(FixtureType type, std::uint64_t word) { (void)type, (void)word; }
    // An LED report to show on the open panel (only for the panels that show them).
    virtual void UpdateLEDDisplay(FixtureType type, const LedState& led) { (void)type, (void)led; }
    // All six LED driver blocks have arrived.
    virtual void DisplayLPStatus() {}
    // A script dump has enough bytes to be shown as script entries.
    virtual void DisplayScript() {}
};

struct ReplyContext {
    DeviceStatus& status;
    ReplyFlags& flags;
    ProgramData& data;
    KnownDevices& devices;
    MemoryDumpState& dump;
    LedDriverStatus& ledDriver;
    LogFile* log = nullptr;
};

class ReplyInterpreter : public PacketInterpreter {
public:
    ReplyInterpreter(ReplyContext context, ReplySink& sink);

    void InterpretPacket(RxRing& ring, std::uint8_t command, std::uint8_t length) override;

    // The PC's time of day for the "Current Time-> " line; replaceable in tests.
    void SetClock(std::function<QTime()> clock) { pcTime_ = std::move(clock); }
    void SetLocale(const QLocale& locale) { locale_ = locale; }

private:
    void ScriptWord(RxRing& ring);
    void LedReport(RxRing& ring, std::uint8_t code);
    void LedDriverBlock(RxRing& ring);
    void BoardTime(RxRing& ring);
    void Ack(RxRing& ring, bool nak);
    void DeviceStatusReply(RxRing& ring);
    void ApiLevels(RxRing& ring);
    void FirmwareVersion(RxRing& ring, std::uint8_t length);
    void SerialNumber(RxRing& ring, std::uint8_t length);
    void BoardType(RxRing& ring, std::uint8_t length);
    void MemoryDumpLine(RxRing& ring);

    QString TimeText(const QTime& time) const;

    ReplyContext ctx_;
    ReplySink& sink_;
    std::function<QTime()> pcTime_;
    QLocale locale_;
};

}  // namespace qz
