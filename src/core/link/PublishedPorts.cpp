#include "link/PublishedPorts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace qz {

QString PublishedPortsFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString folder = QDir(base).filePath(QStringLiteral("zorvel-sim"));
    QDir().mkpath(folder);
    return folder;
}

QString PublishPort(const PublishedPort& port, const QString& folder)
{
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("port-%1.txt").arg(QCoreApplication::applicationPid()));
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write((port.path + QLatin1Char('\n') + port.model + QLatin1Char('\n')).toUtf8());
    return out.commit() ? file : QString();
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
