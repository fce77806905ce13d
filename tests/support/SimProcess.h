#pragma once

#include "support/Wait.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>

namespace qz::test {

// The built zorvel-sim, run with a runtime folder of its own, so the ports
// it publishes land where only this test looks. Killed when it goes.
class SimProcess {
public:
    static constexpr std::chrono::milliseconds BOUND{10000};

    SimProcess()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        process.setProcessEnvironment(env);
    }
    ~SimProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            Finished();
        }
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    static QString Program() { return QString(QZ_BIN_DIR) + QStringLiteral("/zorvel-sim"); }

    void Start(const QStringList& args) { process.start(Program(), args); }

    // Starts the program on a pseudo-terminal and returns the terminal path
    // it prints (empty when it printed none).
    QString StartPty(const QStringList& args)
    {
        Start(args + QStringList{QStringLiteral("--pty")});
        WaitUntil([this]() { return process.canReadLine() || process.state() == QProcess::NotRunning; }, BOUND);
        return QString::fromLocal8Bit(process.readLine()).trimmed();
    }

    bool Finished()
    {
        return WaitUntil([this]() { return process.state() == QProcess::NotRunning; }, BOUND) == WaitResult::Done;
    }

    // Where the program publishes its port.
    QString PublishedFolder() const { return QDir(runtime.path()).filePath(QStringLiteral("zorvel-sim")); }

    QTemporaryDir runtime;
    QProcess process;
};

}  // namespace qz::test
