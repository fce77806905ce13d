#pragma once

// The connection life cycle: the poll that finds boards, the USB and serial
// handshakes with their retries, the follow-up requests the replies chain,
// the bootloader hand-over, disconnection and the main window's own menu
// commands. The main window (or the command-line tool) hosts it and only
// shows what it reports.

#include "common/DeviceStatus.h"
#include "common/Wait.h"
#include "link/HidLinkHost.h"
#include "link/ReplyInterpreter.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace qz {

class BoardLink;
class ConnectionHost;
class HidLink;
class KnownDevices;
class LogFile;
class PacketParser;
class SerialLink;
struct ReplyFlags;

enum class AppStateKind { Creating = 0, Running = 1, Closing = 2 };

// What a menu command asks the window to show.
struct UserNotice {
    enum class Kind { None, Information, Error };
    Kind kind = Kind::None;
    QString text;
};

struct ConnectionTimings {
    std::chrono::milliseconds pollInterval{1000};
    std::chrono::milliseconds usbAttempt{2000};
    std::chrono::milliseconds serialAttempt{4000};
    // The poll opens the panel at its next tick; a board that vanishes
    // meanwhile must not leave the handshake waiting for ever.
    std::chrono::milliseconds panelWait{5000};
    int attempts = 4;
};

class Connection : public QObject, public HidLinkHost, public ReplySink {
    Q_OBJECT
public:
    Connection(DeviceStatus& status, ReplyFlags& flags, KnownDevices& known, PacketParser& parser, ConnectionHost& host,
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
    // Ends every running wait; called when the main window closes.
    void Shutdown();

    // ---- the main window's timers -----------------------------------------
    QTimer& timerInterval() { return timerInterval_; }
    void InitTimerTimeout(std::chrono::milliseconds interval);
    void StopTimerTimeout();
    bool timerTimeOutExpired() const { return timerTimeOutExpired_; }

    // ---- message handlers ($0401 … $040D) ---------------------------------
    void OnPacketRx(int count);
    void OnBootPacketRx(int count);
    void OnHIDDeviceConnect(int slot);
    void OnRS232DeviceConnect(int wParam, int lParam);
    void OnHandshakeRequest(HandshakeRequest request, TFixtureType type, ConnectionKind kind);
    void OnBootLoader();
    // One tick of the connection poll.
    void OnPollTick();

    // A panel closed, or the serial dialog closed without ports.
    void DisconnectDevice();
    // The open serial port failed (the adapter was pulled, the line hung up):
    // the link stops sending and a serial board's windows close, as an
    // unplugged USB board's do.
    void OnSerialPortLost(const QString& message);

    // ---- menus of the main window -------------------------------------------
    UserNotice ApiLevelMenu() const;
    UserNotice FactoryResetMenu();
    // `confirm` shows the confirmation box and says whether OK was chosen.
    UserNotice FirmwareUpgradeMenu(const std::function<bool(const QString&)>& confirm);
    void TestMenu();

    // ---- HidLinkHost --------------------------------------------------------
    void SbarInfoMsg(const QString& text, int panel) override;
    void SetStatusBarTwoPanels(bool twoPanels) override;
    void EnableConnectionPoll() override;
    void ClearHandshakeFlags() override;
    void CloseSlotWindows(int slot) override;
    void CloseUpgradeWindow() override;

    // ---- ReplySink ------------------------------------------------------------
    void AddConsoleLine(const QString& text) override;
    void StopConnectionPoll() override;
    void PostRequest(HandshakeRequest request, TFixtureType type, ConnectionKind kind) override;
    void AddScriptWord32(std::uint32_t word) override;
    void AddScriptWord40(TFixtureType type, const Uint40& word) override;
    void AddScriptWord64(TFixtureType type, std::uint64_t word) override;
    void UpdateLEDDisplay(TFixtureType type, const TLED_Data& led) override;
    void DisplayLPStatus() override;
    void DisplayScript() override;

signals:
    // Every running wait ends when this fires.
    void shuttingDown();

private:
    // Sends the request, waits for the four handshake flags, retries; true
    // when the board answered in time.
    bool RunHandshake(const std::function<bool()>& send, std::chrono::milliseconds perAttempt,
                      const std::function<bool()>& abandon);
    void ClearFourFlags();
    void Log(const QString& line);

    DeviceStatus& status_;
    ReplyFlags& flags_;
    KnownDevices& known_;
    PacketParser& parser_;
    ConnectionHost& host_;
    HidLink* hid_ = nullptr;
    SerialLink* serial_ = nullptr;
    BoardLink* board_ = nullptr;
    LogFile* log_ = nullptr;
    ReplySink* windowSink_ = nullptr;
    std::function<void(int)> bootHandler_;
    ConnectionTimings timings_;
    QTimer timerInterval_;
    QTimer timerTimeOut_;
    bool timerTimeOutExpired_ = false;
    bool debugWindowAvailable_ = false;
    AppStateKind appState_ = AppStateKind::Creating;
    QString version_;
};

}  // namespace qz
