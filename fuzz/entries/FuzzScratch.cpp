#include "FuzzScratch.h"

#include "FuzzCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace qz::fuzz {

QString ScratchPath(const QString& relative)
{
    // Saves end with a sync to disk; in memory (/dev/shm on Linux) that costs
    // nothing, and the file entries run thousands of saves a second.
    static QTemporaryDir folder(
        QDir(QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath())
            .filePath(QStringLiteral("qz-fuzz-XXXXXX")));
    QZ_FUZZ_CHECK(folder.isValid(), folder.errorString());
    const QString path = folder.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

void WriteScratchFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QZ_FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), file.errorString());
    QZ_FUZZ_CHECK(file.write(bytes) == bytes.size(), file.errorString());
}

QByteArray ReadScratchFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace qz::fuzz
