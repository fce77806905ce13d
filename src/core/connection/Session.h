#pragma once

// Everything the tool keeps while it runs, wired together once: the data
// model, the receive ring and parser, the links, the reply interpreter, the
// connection life cycle and the main window's menu commands. The main window
// and the command-line tool each own one Session and observe its
// connection's signals.

#include "core/common/DeviceStatus.h"
#include "core/common/KnownDevices.h"
#include "core/common/ProgramData.h"
#include "core/connection/Connection.h"
#include "core/connection/MainMenuCommands.h"
#include "core/link/BoardLink.h"
#include "core/link/HidLink.h"
#include "core/link/LedDriverStatus.h"
#include "core/link/MemoryDump.h"
#include "core/link/PacketParser.h"
#include "core/link/ReplyFlags.h"
#include "core/link/ReplyInterpreter.h"
#include "core/link/RxRing.h"
#include "core/link/SerialLink.h"

#include <QStringList>

namespace qz {

class Console;
class HidBackend;
class LogFile;
class Settings;

class Session {
public:
    explicit Session(HidBackend& backend, LogFile* log = nullptr);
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
