#pragma once

// The connection life cycle: the poll that finds boards, the USB and serial
// handshakes (one board at a time, each a Handshake operation bound to its
// own device), the follow-up requests the replies chain, the bootloader
// hand-over and disconnection. What happens to boards, and the texts the
// program shows, are announced as signals: the main window opens and closes
// windows on them, the command-line tool waits on them.

#include "core/common/DeviceStatus.h"
#include "core/common/StatusPanel.h"
#include "core/connection/Handshake.h"
#include "core/connection/HandshakeQueue.h"
#include "core/link/HidLinkHost.h"
#include "core/link/ReplyInterpreter.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace qz {

class BoardLink;
class HidLink;
class KnownDevices;
class LogFile;
class PacketParser;
class SerialLink;
struct ReplyFlags;

enum class AppStateKind { Creating = 0, Running = 1, Closing = 2 };

// What the serial port setup dialog reports: only a confirmed port starts a
// serial handshake.
enum class SerialPortChoice { Cancelled = 0, Confirmed = 1 };

struct ConnectionTimings {
    // The poll is the fallback: a device change starts a handshake at once.
    std::chrono::milliseconds pollInterval{1000};
    // Per awaited handshake reply.
    std::chrono::milliseconds usbAttempt{2000};
    std::chrono::milliseconds serialAttempt{4000};
    int attempts = 4;
};

class Connection : public QObject, public HidLinkHost, public ReplySink {
    Q_OBJECT
public:
    Connection(DeviceStatus& status, ReplyFlags& flags, KnownDevices& known, PacketParser& parser,
               QObject* parent = nullptr);

    void SetLinks(HidLink* hid, SerialLink* serial, BoardLink* board);
    void SetLog(LogFile* log) { log_ = log; }
    void SetTimings(const ConnectionTimings& timings);
    void SetDebugWindowAvailable(bool available) { debugWindowAvailable_ = available; }
    bool DebugWindowAvailable() const { return debugWindowAvailable_; }
    void SetVersionText(const QString& version) { version_ = version; }
    // Windows that take script words, LED reports and diagnostics.
    void SetWindowSink(ReplySink* sink) { windowSink_ = sink; }
    // Where bootloader replies go ($040D): the upgrade's reply handler.
    void SetBootPacketHandler(std::function<void(int)> handler) { bootHandler_ = std::move(handler); }

    AppStateKind AppState() const { return appState_; }
    void SetAppState(AppStateKind state) { appState_ = state; }
    // Cancels the running handshake and every queued one; called when the
    // main window closes.
    void Shutdown();

    // The connection poll.
    QTimer& timerInterval() { return timerInterval_; }
    // A handshake is running (others may be queued behind it).
    bool HandshakeRunning() const { return handshakes_.Running() != nullptr; }
    // A handshake is running, or its end is not handled yet, or one is queued.
    bool HandshakeBusy() const { return handshakes_.Busy(); }

    // ---- message handlers ($0401 … $040D) ---------------------------------
    void OnPacketRx(int count);
    void OnBootPacketRx(int count);
    // Queues the handshake with the board in the USB slot; it starts at once
    // when no other board is being handshaken.
    void OnHIDDeviceConnect(int slot);
    // The port dialog closed: a confirmed port gets the serial handshake (a
    // running one for the port chosen before is dropped).
    void OnRS232DeviceConnect(SerialPortChoice choice);
    // A reply's follow-up request: sent by the running handshake to its own
    // board, by an identity re-read to the board in service, or not at all.
    void OnHandshakeRequest(HandshakeRequest request, FixtureType type, ConnectionKind kind);
    // "Test" asks the board for its type outside a handshake: the replies
    // that follow chain the serial-number, firmware, API-level and status
    // requests once more, so the identity shown is read again.
    void ExpectIdentityReread();
    void OnBootLoader();
    // One tick of the connection poll.
    void OnPollTick();

    // A job on the board in service runs (a store, a retrieval, a clock
    // request): a board plugged in meanwhile is handshaken once every such
    // job has ended, so the job's board stays the one in service to its end.
    void BoardJobStarted(Operation* job);
    bool BoardJobRunning() const { return !boardJobs_.isEmpty(); }

    // A panel closed, or the serial dialog closed without ports.
    void DisconnectDevice();
    // The open serial port failed (the adapter was pulled, the line hung up):
    // the link stops sending and a serial board's windows close, as an
    // unplugged USB board's do.
    void OnSerialPortLost(const QString& message);

    // ---- HidLinkHost --------------------------------------------------------
    void ShowStatus(const QString& text, StatusPanel panel) override;
    void SetStatusBarTwoPanels(bool twoPanels) override;
    void EnableConnectionPoll() override;
    void ClearHandshakeFlags() override;
    void SlotBoardLeft(int slot, const QString& name) override;
    void BootloaderLeft() override;

    // ---- ReplySink ------------------------------------------------------------
    void AddConsoleLine(const QString& text) override;
    void StopConnectionPoll() override;
    bool AcceptBoardType(FixtureType type) override;
    void PostRequest(HandshakeRequest request, FixtureType type, ConnectionKind kind) override;
    void AddScriptWord32(std::uint32_t word) override;
    void AddScriptWord40(FixtureType type, const Uint40& word) override;
    void AddScriptWord64(FixtureType type, std::uint64_t word) override;
    void UpdateLEDDisplay(FixtureType type, const LedState& led) override;
    void DisplayLPStatus() override;
    void DisplayScript() override;

signals:
    // ---- texts, in the order they happen -------------------------------------
    // A status text for the main window's status bar (which also copies it
    // to the command window's console).
    void statusText(const QString& text, qz::StatusPanel panel);
    // A plain console line ("Bootloader Started", "BoardID").
    void consoleLine(const QString& text);
    // The status bar's layout: two panels while a board or the bootloader is
    // attached, else a single text.
    void statusBarPanelsChanged(bool twoPanels);

    // ---- boards; observers act at once (direct connections) --------------------
    // A handshake was asked for (`slot` 0: the serial port). The program shows
    // its command window here when the settings enable it.
    void handshakeRequested(qz::ConnectionKind kind, int slot);
    // A board's identity is known: its handshake is complete, or the poll
    // found it still in service. Whoever shows boards shows this one now.
    // `slot` is its USB slot, 0 for a serial board.
    void boardIdentified(qz::FixtureType type, int slot);
    // A board finished its handshake and is in service (after
    // boardIdentified and "Connection complete").
    void boardInService(qz::FixtureType type, int slot);
    // A handshake ended without taking its board into service: "Unable to
    // connect to device!" after its attempts, or why it was stopped.
    void handshakeFailed(qz::ConnectionKind kind, int slot, const QString& reason);
    // A board left: its USB device was unplugged or its serial port was lost.
    // `type` is the model (FixtureType::None for a serial board not identified yet).
    // What shows the board closes at once, without asking.
    void boardLost(qz::FixtureType type, const QString& reason);
    // No board is in service any more (a panel closed, the port dialog
    // closed without a port, a serial board lost); `idleText` is what the
    // status bar shows meanwhile.
    void noBoard(const QString& idleText);
    // The bootloader device appeared or went away.
    void bootloaderPresenceChanged(bool present);
    // The bootloader was taken into service ("Bootloader Started"): the
    // upgrade runs now.
    void bootloaderStarted();
    // The bootloader was unplugged: what runs against it ends.
    void bootloaderLeft();
    // Every running operation ends when this fires.
    void shuttingDown();
    // Received bytes were run through the interpreter.
    void repliesInterpreted();

private:
    Handshake* MakeHandshake(ConnectionKind kind, int slot);
    HandshakeChannel UsbChannel(int slot) const;
    HandshakeChannel SerialChannel() const;
    void OnHandshakeStarted(Handshake* handshake);
    void OnHandshakeEnded(Handshake* handshake, const OperationResult& result);
    void TakeIntoService(const Handshake& handshake);
    void OnSlotDeviceUnplugged(int slot, const QString& name);
    bool RereadIdentity(HandshakeRequest request, FixtureType type, ConnectionKind kind);
    void BoardJobEnded(const QObject* job);
    void Log(const QString& line);

    DeviceStatus& status_;
    ReplyFlags& flags_;
    KnownDevices& known_;
    PacketParser& parser_;
    HidLink* hid_ = nullptr;
    SerialLink* serial_ = nullptr;
    BoardLink* board_ = nullptr;
    LogFile* log_ = nullptr;
    ReplySink* windowSink_ = nullptr;
    std::function<void(int)> bootHandler_;
    ConnectionTimings timings_;
    QTimer timerInterval_;
    bool tickQueued_ = false;
    HandshakeQueue handshakes_;
    bool debugWindowAvailable_ = false;
    AppStateKind appState_ = AppStateKind::Creating;
    QString version_;
    std::optional<HandshakeRequest> rereadNext_;  // the identity re-read's next request
    QElapsedTimer rereadStep_;
    QList<QPointer<Operation>> boardJobs_;
    bool connectAfterJobs_ = false;  // a board came while a job ran
};

}  // namespace qz
