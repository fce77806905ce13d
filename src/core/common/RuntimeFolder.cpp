#include "core/common/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qz {

QString RuntimeFolder()
{
#if defined(Q_OS_UNIX)
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (!xdg.isEmpty() && ::stat(xdg.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid())
        return QFile::decodeName(xdg);
    const QString own = QDir(QDir::tempPath()).filePath(QStringLiteral("runtime-%1").arg(::geteuid()));
    const QByteArray name = QFile::encodeName(own);
    ::mkdir(name.constData(), 0700);
    // Another user's folder of that name is not ours to use.
    if (::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid())
        return own;
    return QDir::tempPath();
#else
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
#endif
}

void ExportRuntimeFolder()
{
#if defined(Q_OS_UNIX)
    const QString folder = RuntimeFolder();
    // The shared temporary folder is no runtime folder: Qt would refuse it.
    if (folder != QDir::tempPath())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
#endif
}

}  // namespace qz
