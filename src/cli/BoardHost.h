#pragma once

// The board a command talks to: a Session hosted without windows, the board
// chosen by the selectors, taken into service by the connection's own
// handshake. Commands then run the same core objects and operations the
// windows use, through Context().

#include "cli/BoardSelection.h"
#include "cli/CliCommand.h"
#include "core/common/Console.h"
#include "core/common/Operation.h"
#include "core/connection/Session.h"
#include "core/diagnostics/SerialNumberList.h"
#include "core/firmware/FirmwareUpgrade.h"
#include "core/scripts/BoardRequestContext.h"
#include "core/scripts/ScriptStoreOperation.h"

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
    // A settings retrieval ends after this long without another report.
    std::chrono::milliseconds settingsQuiet{500};
    // A frame begun but not continued for this long is dropped.
    std::chrono::milliseconds staleFrameBound = PacketParser::DEFAULT_STALE_FRAME_BOUND;
    ScriptStoreTimings store;
    std::chrono::milliseconds rolloverBound{61000};
    std::function<QDateTime()> clock;
    // monitor ends by itself after this long (0: when interrupted).
    std::chrono::milliseconds monitorFor{0};
    // How long a draw waits for another station holding the serial-number list.
    std::chrono::milliseconds serialListLockWait = SerialNumberList::DEFAULT_LOCK_WAIT;
    // How long provision waits for a board (0: until interrupted).
    std::chrono::milliseconds boardWait{0};
    // The upgrade's bounds when provision flashes.
    UpgradeTimeouts upgrade;
    // Called when a command's board is in service (tests pull it out here).
    std::function<void()> afterConnect;
    // Called when provision has recorded a board (tests swap boards here).
    std::function<void()> afterRecord;
};

BoardHostOptions& HostOptions();
// What the program itself uses (tests restore it).
BoardHostOptions DefaultHostOptions();

// The buses a host finds its board on. A command that reconnects to the
// same board (provision, after a flash or to read the identity back) keeps
// them across hosts, so a simulated board stays the same board.
struct BoardBuses {
    std::shared_ptr<HidBackend> hid;
    std::shared_ptr<SerialPortBackend> serial;
};
BoardBuses MakeBoardBuses(const BoardSelection& selection, const BoardHostOptions& options);

// A failure before the command could start: its exit code and message.
struct HostProblem {
    int code = EXIT_OK;
    QString message;
};

class BoardHost {
public:
    BoardHost(const BoardSelection& selection, const BoardHostOptions& options);
    BoardHost(const BoardSelection& selection, const BoardHostOptions& options, BoardBuses buses);
    ~BoardHost();

    // Reads the settings and starts the links; no board is chosen yet.
    void StartLinks();
    // Chooses the board, and runs the event loop until its handshake has
    // taken it into service. False with the problem otherwise.
    bool Connect(HostProblem* problem);
    // Runs the event loop until a board to connect to is attached (the
    // selected one, or any); `bound` 0 waits until `wait` is cancelled.
    // False with the problem when the bound passed or the wait was cancelled.
    bool WaitForBoard(std::chrono::milliseconds bound, HostProblem* problem, Operation** wait = nullptr);
    // The board in service is gone: unplugged, or no longer answering.
    bool BoardGone() const;

    Session& session() { return session_; }
    BoardRequestContext Context();
    FixtureType Model() const { return session_.status.Fixture(); }
    const BoardHostOptions& Options() const { return options_; }

    // What is attached: "USB slot 2: Quarn Controller 2", a bootloader.
    QStringList PresentUsbBoards() const;
    bool SlotInService(int slot) const;

    // Status texts and console lines of the session (monitor shows them).
    void SetLineSink(std::function<void(const QString&)> sink) { sink_ = std::move(sink); }

private:
    bool ChooseUsb(int* slot, HostProblem* problem);
    bool OpenPort(const QString& port, HostProblem* problem);
    bool AwaitService(int slot, HostProblem* problem);
    void ShowLine(const QString& text);

    BoardSelection selection_;
    BoardHostOptions options_;
    std::shared_ptr<HidBackend> hidBackend_;
    std::shared_ptr<SerialPortBackend> serialBackend_;
    VirtualHidBackend* simHid_ = nullptr;
    VirtualSerialBackend* simSerial_ = nullptr;
    // Text the board prints between frames, to whoever shows lines.
    class LineConsole : public Console {
    public:
        explicit LineConsole(BoardHost& host) : host_(host) {}
        void AddConsoleLine(const QString& text, ConsoleColour) override { host_.ShowLine(text); }
        bool Shows() const override { return static_cast<bool>(host_.sink_); }

    private:
        BoardHost& host_;
    };

    Session session_;
    LineConsole console_{*this};
    std::function<void(const QString&)> sink_;
    bool started_ = false;
};

}  // namespace qz::cli
