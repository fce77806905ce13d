#pragma once

// The board a command talks to: a Session hosted without windows, the board
// chosen by the selectors, taken into service by the connection's own
// handshake. Commands then run the same core objects and operations the
// windows use, through Context().

#include "BoardSelection.h"
#include "CliCommand.h"
#include "connection/ConnectionHost.h"
#include "connection/Session.h"
#include "scripts/BoardRequestContext.h"
#include "scripts/ScriptStoreOperation.h"

#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace qz {
class HidBackend;
class SerialPortBackend;
class VirtualHidBackend;
class VirtualSerialBackend;
}  // namespace qz

namespace qz::cli {

// Where boards are found and how long things may take. The commands use
// HostOptions(); tests change it (in-process buses, short bounds).
struct BoardHostOptions {
    QString programDir;
    QString userConfigDir;
    QString sharedSettingsDir;
    // The machine's buses (hidapi and the platform's serial ports by default).
    std::function<std::shared_ptr<HidBackend>()> hidBackend;
    std::function<std::unique_ptr<SerialPortBackend>()> serialBackend;
    // Called after the settings are read (tests make their boards known).
    std::function<void(KnownDevices&)> afterSettings;
    ConnectionTimings timings;
    std::chrono::milliseconds hotplugInterval{500};
    // The whole wait for the chosen board's handshake.
    std::chrono::milliseconds readyTimeout{20000};
    // A board's answer to a request (time, LED reports).
    std::chrono::milliseconds replyTimeout{2000};
    // A retrieval ends after this long without a word.
    std::chrono::milliseconds quietTimeout{3000};
    ScriptStoreTimings store;
    std::chrono::milliseconds rolloverBound{61000};
    std::function<QDateTime()> clock;
    // monitor ends by itself after this long (0: when interrupted).
    std::chrono::milliseconds monitorFor{0};
};

BoardHostOptions& HostOptions();
// What the program itself uses (tests restore it).
BoardHostOptions DefaultHostOptions();

// A failure before the command could start: its exit code and message.
struct HostProblem {
    int code = EXIT_OK;
    QString message;
};

class BoardHost : public ConnectionHost {
public:
    BoardHost(const BoardSelection& selection, const BoardHostOptions& options);
    ~BoardHost() override;

    // Reads the settings and starts the links; no board is chosen yet.
    void StartLinks();
    // Chooses the board, and runs the event loop until its handshake has
    // taken it into service. False with the problem otherwise.
    bool Connect(HostProblem* problem);

    Session& session() { return session_; }
    BoardRequestContext Context();
    TFixtureType Model() const { return session_.status.FixtureType(); }
    const BoardHostOptions& Options() const { return options_; }

    // What is attached: "USB slot 2: Quarn Controller 2", a bootloader.
    QStringList PresentUsbBoards() const;
    bool SlotInService(int slot) const;

    // Status texts and console lines of the session (monitor shows them).
    void SetLineSink(std::function<void(const QString&)> sink) { sink_ = std::move(sink); }

    // ConnectionHost: no windows here.
    void SbarInfoMsg(const QString& text, int panel) override;
    void AddConsoleLine(const QString& text) override;
    void SetStatusBarTwoPanels(bool) override {}
    void ShowCommandWindow() override {}
    void OpenModelWindows(int, TFixtureType) override {}
    void CloseSlotWindows(int) override {}
    void ShowUpgradeWindow() override {}
    void CloseUpgradeWindow() override {}
    void ShowNoBoard(const QString&) override {}

private:
    bool ChooseUsb(int* slot, HostProblem* problem);
    bool OpenPort(const QString& port, HostProblem* problem);
    bool AwaitService(int slot, HostProblem* problem);

    BoardSelection selection_;
    BoardHostOptions options_;
    std::shared_ptr<HidBackend> hidBackend_;
    std::unique_ptr<SerialPortBackend> serialBackend_;
    VirtualHidBackend* simHid_ = nullptr;
    VirtualSerialBackend* simSerial_ = nullptr;
    Session session_;
    std::function<void(const QString&)> sink_;
    bool started_ = false;
};

}  // namespace qz::cli
