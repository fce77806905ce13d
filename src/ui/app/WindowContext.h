#pragma once

// What a per-model window (control panel, script editor) may use: the core
// session (data, status, board link, connection) and the program's shared
// windows.

#include <QDateTime>
#include <QString>

#include <functional>

namespace qz {
class Session;
}

namespace qz::ui {

class TformDebug;
class TformMain;

struct WindowContext {
    Session& session;
    TformMain* mainWindow = nullptr;
    // The command window: its console takes the echo lines.
    TformDebug* commandWindow = nullptr;
    std::function<void()> showHelp;
    // The program's folder (initial folder of the script file dialogs).
    QString programDir;
    // The PC clock "Set Time" reads (tests give their own); empty: the system's.
    std::function<QDateTime()> clock{};
};

}  // namespace qz::ui
