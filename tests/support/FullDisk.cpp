/*
 * Mounts a small tmpfs on a temporary folder so tests can hit a disk that is really full, and
 * records the reason when mounting fails. Fill grows a hidden filler file block by block until the
 * file system refuses more, then can trim it to leave some pages free; Free deletes the filler.
 * Put, Contents and Names read and write the folder while keeping the filler out of view. The
 * destructor unmounts lazily.
 */
#include "support/FullDisk.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <system_error>

#if defined(Q_OS_LINUX)
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace qz::test {

namespace {

const QString kFiller = QStringLiteral(".filler");

}  // namespace

FullDisk::FullDisk(int kilobytes)
{
#if defined(Q_OS_LINUX)
    if (!dir_.isValid()) {
        whyNot_ = QStringLiteral("no temporary folder to mount a tmpfs on");
        return;
    }
    // mode=0777 lets users other than root write into the mount, and the size is given in
    // kilobytes, so 256 gives a 256k file system.
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
    if (mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
              options.constData()) != 0) {
        // errno is saved at once, before later calls can overwrite it.
        const int error = errno;
        whyNot_ = QStringLiteral("a full file system needs a tmpfs mounted by the test, and it could not be "
                                 "mounted (%1; the test must run as root)")
                      .arg(QString::fromStdString(std::generic_category().message(error)));
        return;
    }
    mounted_ = true;
#else
    Q_UNUSED(kilobytes);
    whyNot_ = QStringLiteral("a full file system is made with a tmpfs, which only Linux has");
#endif
}

FullDisk::~FullDisk()
{
#if defined(Q_OS_LINUX)
    // Detached: a file a failed test left open must not keep the mount.
    if (mounted_)
        umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
#endif
}

bool FullDisk::Fill(int pagesLeft)
{
#if defined(Q_OS_LINUX)
    if (!mounted_)
        return false;
    const int fd = open(QFile::encodeName(FilePath(kFiller)).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'f');
    bool full = false;
    for (;;) {
        const ssize_t n = write(fd, block.constData(), static_cast<size_t>(block.size()));
        // Only ENOSPC counts as full; any other error, or a write of zero bytes, also ends the
        // loop but makes Fill return false.
        if (n < 0 && errno == ENOSPC)
            full = true;
        if (n <= 0)
            break;
    }
    if (full && pagesLeft > 0) {
        const off_t size = lseek(fd, 0, SEEK_END);
        // Truncating gives back pagesLeft pages (2 frees 8192 bytes), clamped at an empty file;
        // full then reports whether the truncation succeeded.
        full = ftruncate(fd, std::max<off_t>(0, size - off_t{4096} * pagesLeft)) == 0;
    }
    close(fd);
    return full;
#else
    return false;
#endif
}

void FullDisk::Free()
{
    QFile::remove(FilePath(kFiller));
}

bool FullDisk::Put(const QString& name, const QByteArray& bytes) const
{
    QFile file(FilePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray FullDisk::Contents(const QString& name) const
{
    return FileBytes(FilePath(name));
}

QStringList FullDisk::Names() const
{
    QStringList names = QDir(Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(kFiller);
    return names;
}

}  // namespace qz::test
