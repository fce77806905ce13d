#pragma once

#include "core/common/LogFile.h"

#include <QFile>
#include <QTemporaryDir>

namespace qz::test {

// A log file in a fresh temporary folder, read back as text.
class TempLog {
public:
    explicit TempLog(qint64 cap = DEFAULT_LOG_CAP_BYTES) : log(cap)
    {
        path = dir.filePath(QStringLiteral("LogFile-MAIN.TXT"));
        log.Open(path, LogFile::Mode::Truncate);
    }

    QByteArray Contents()
    {
        log.Flush();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    QTemporaryDir dir;
    QString path;
    LogFile log;
};

}  // namespace qz::test
