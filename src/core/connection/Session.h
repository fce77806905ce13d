#pragma once

// Everything the tool keeps while it runs, wired together once: the data
// model, the receive ring and parser, the links, the reply interpreter, the
// connection life cycle and the main window's menu commands. The main window
// and the command-line tool each own one Session and host it.

#include "common/DeviceStatus.h"
#include "common/ProgramData.h"
#include "connection/Connection.h"
#include "connection/MainMenuCommands.h"
#include "connection/ReplyFlags.h"
#include "diagnostics/LedDriverStatus.h"
#include "diagnostics/MemoryDump.h"
#include "link/BoardLink.h"
#include "link/HidLink.h"
#include "link/KnownDevices.h"
#include "link/PacketParser.h"
#include "link/ReplyInterpreter.h"
#include "link/RxRing.h"
#include "link/SerialLink.h"

#include <QStringList>

namespace qz {

class Console;
class HidBackend;
class LogFile;
class Settings;

class Session {
public:
    Session(HidBackend& backend, ConnectionHost& host, LogFile* log = nullptr);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Text boards print between frames goes here (blue lines).
    void SetConsole(Console* console);

    // Empties the known-device table, reads the settings into it and returns
    // the settings' problems (already written to the log).
    QStringList LoadSettings(Settings& settings);

    // Program start: ring and parser reset, then the USB link starts watching.
    void Start();

    // The log file the session was given (none in some tests and tools).
    LogFile* Log() const { return log_; }

    ProgramData data;
    DeviceStatus status;
    ReplyFlags flags;
    KnownDevices known;
    RxRing ring;
    PacketParser parser;
    MemoryDumpState dump;
    LedDriverStatus ledDriver;
    Connection connection;
    SerialLink serial;
    HidLink hid;
    BoardLink board;
    ReplyInterpreter interpreter;
    MainMenuCommands menus;

private:
    LogFile* log_;
};

}  // namespace qz
