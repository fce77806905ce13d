#include "core/link/DeviceHold.h"

#include "core/common/RuntimeFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace qz {

namespace {

// "/dev/pts/7" → "hold-%2Fdev%2Fpts%2F7.lock": one flat name per device,
// never the name of another (nor a name Windows keeps for devices).
QString HoldName(const QString& device)
{
    return QStringLiteral("hold-") + QString::fromLatin1(QUrl::toPercentEncoding(device)) + QStringLiteral(".lock");
}

}  // namespace

DeviceHold::DeviceHold(const QString& device, const QString& folder)
    : device_(device), lock_(QDir(folder).filePath(HoldName(device))), folder_(folder)
{
    // Held as long as the device is open: only a program that is gone
    // leaves a stale hold.
    lock_.setStaleLockTime(0);
}

QString DeviceHold::DefaultFolder()
{
    return QDir(RuntimeFolder()).filePath(QStringLiteral("quarnzorvel-holds"));
}

bool DeviceHold::Take()
{
    QDir().mkpath(folder_);
    if (lock_.tryLock(0) || lock_.error() != QLockFile::LockFailedError)
        return true;
    // A holder that no longer has the device open keeps its lock on a name
    // now given to another device (a terminal number): the device is free.
    // Its lock is left alone (it removes it when it lets go).
    return !HolderHasItOpen();
}

bool DeviceHold::HolderHasItOpen() const
{
#if defined(Q_OS_LINUX)
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock_.getLockInfo(&pid, &host, &application))
        return true;
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    // Not ours to look into: the hold stands.
    if (!descriptors.isReadable())
        return true;
    const QFileInfoList open = descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(open.cbegin(), open.cend(),
                       [this](const QFileInfo& fd) { return fd.symLinkTarget() == device_; });
#else
    return true;
#endif
}

QString DeviceHold::Holder() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock_.getLockInfo(&pid, &host, &application))
        return QCoreApplication::translate("qz::DeviceHold", "another program");
    return QCoreApplication::translate("qz::DeviceHold", "%1 (process %2)")
        .arg(application.isEmpty() ? QCoreApplication::translate("qz::DeviceHold", "another program") : application)
        .arg(pid);
}

}  // namespace qz
