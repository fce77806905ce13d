#include "core/link/PublishedPorts.h"

#include "core/common/RuntimeFolder.h"
#include "core/common/SaveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <csignal>
#endif

namespace qz {

namespace {

constexpr QLatin1StringView ENTRY_PREFIX("port-");

// An entry is named after the simulator's process. Once that process is gone
// without cleaning up (killed, crashed), its terminal number is soon given to
// another program's terminal, which must not be offered as the board.
bool PublisherAlive(const QFileInfo& entry)
{
#if defined(Q_OS_UNIX)
    bool ok = false;
    const qint64 pid = entry.completeBaseName().mid(ENTRY_PREFIX.size()).toLongLong(&ok);
    if (!ok || pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#else
    Q_UNUSED(entry);
    return true;
#endif
}

}  // namespace

QString PublishedPortsFolder()
{
    const QString folder = QDir(RuntimeFolder()).filePath(QStringLiteral("zorvel-sim"));
    QDir().mkpath(folder);
    return folder;
}

QString PublishPort(const PublishedPort& port, const QString& folder)
{
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(ENTRY_PREFIX + QString::number(QCoreApplication::applicationPid()) +
                                               QStringLiteral(".txt"));
    return SaveFile(file, (port.path + QLatin1Char('\n') + port.model + QLatin1Char('\n')).toUtf8()).ok ? file
                                                                                                        : QString();
}

void UnpublishPort(const QString& entryFile)
{
    if (!entryFile.isEmpty())
        QFile::remove(entryFile);
}

QList<PublishedPort> PublishedPorts(const QString& folder)
{
    QList<PublishedPort> ports;
    const QFileInfoList entries = QDir(folder).entryInfoList({QStringLiteral("port-*.txt")}, QDir::Files, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (!PublisherAlive(entry))
            continue;
        QFile f(entry.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        if (lines.size() < 2 || lines[0].isEmpty())
            continue;
        // A simulator that died without cleaning up leaves a dead terminal.
        if (!QFileInfo::exists(lines[0]))
            continue;
        ports.append({lines[0], lines[1]});
    }
    return ports;
}

}  // namespace qz
