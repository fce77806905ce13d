#pragma once

// The built `zorvel` run as a user runs it: a process of its own, with a
// home, configuration, data and runtime folder of its own (nothing of the
// machine's user is read or written), its output and exit code kept.

#include "support/Wait.h"

#include <QByteArray>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>

namespace qz::test {

struct ZorvelResult {
    bool finished = false;  // within the bound, by itself
    bool crashed = false;
    int code = -1;
    QByteArray out;
    QString outText;
    QString errText;

    QJsonObject Json() const { return QJsonDocument::fromJson(out).object(); }
    // For failure messages: the command's streams.
    std::string Shown() const { return ("stdout: " + outText + "\nstderr: " + errText).toStdString(); }
};

class ZorvelProcess {
public:
    static constexpr std::chrono::milliseconds BOUND{60000};

    ZorvelProcess()
    {
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeDir());
        if (!env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        QDir(home.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(RuntimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    static QString Program() { return QStringLiteral(QZ_BIN_DIR "/zorvel"); }
    QString RuntimeDir() const { return home.filePath(QStringLiteral("runtime")); }

    // Runs to the end (or the bound, then kills it); `input` is its stdin.
    ZorvelResult Run(const QStringList& args, const QByteArray& input = {}, std::chrono::milliseconds bound = BOUND)
    {
        Start(args);
        if (!input.isEmpty())
            process.write(input);
        process.closeWriteChannel();
        return Finish(bound);
    }

    // Starts it and returns at once (a command that runs until interrupted).
    void Start(const QStringList& args)
    {
        process.setProcessEnvironment(env);
        process.start(Program(), args);
        process.waitForStarted();
    }

    // Waits for the end within `bound` (killing it after) and collects.
    ZorvelResult Finish(std::chrono::milliseconds bound = BOUND)
    {
        ZorvelResult r;
        r.finished = process.waitForFinished(static_cast<int>(bound.count()));
        if (!r.finished) {
            process.kill();
            process.waitForFinished();
        }
        r.crashed = process.exitStatus() != QProcess::NormalExit;
        r.code = r.finished && !r.crashed ? process.exitCode() : -1;
        r.out = process.readAllStandardOutput();
        r.outText = QString::fromUtf8(r.out);
        r.errText = QString::fromUtf8(process.readAllStandardError());
        return r;
    }

    QTemporaryDir home;
    QProcessEnvironment env;
    QProcess process;
};

}  // namespace qz::test
