#pragma once

// What a per-model window (control panel, script editor) may use: the core
// session (data, status, board link, connection) and the program's shared
// windows.

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>

namespace qz {
class DesktopState;
class Session;
}  // namespace qz

namespace qz::ui {

// The bounds of the board requests the windows start (tests shorten them).
struct BoardRequestTimings {
    std::chrono::milliseconds storeAttempt{2000};  // per stored word and attempt
    int storeAttempts = 4;
    std::chrono::milliseconds retrieveQuiet{3000};   // a retrieval without a word
    std::chrono::milliseconds replyBound{2000};      // "Get Time", settings reports
    std::chrono::milliseconds rolloverBound{61000};  // "Set Time"'s wait for the minute
};

struct WindowContext {
    Session& session;
    QWidget* mainWindow = nullptr;
    // The command window: its console takes the echo lines.
    QWidget* commandWindow = nullptr;
    std::function<void()> showHelp;
    // Where the script file dialogs start while no script folder is remembered.
    QString documentsDir;
    // The PC clock "Set Time" reads (tests give their own); empty: the system's.
    std::function<QDateTime()> clock{};
    BoardRequestTimings requestTimings{};
    // What is remembered for the user (script folder, recent files); none: nothing.
    DesktopState* desktop = nullptr;
};

}  // namespace qz::ui
