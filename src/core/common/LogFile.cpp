/*
 * Keeps one line-oriented file open for writing and caps its size by rotating it. Open remembers
 * the path and starts the byte count at the file's current size, so an appended file counts what
 * it already holds. Every write goes through RotateIfNeeded, which compares that count plus the
 * incoming bytes with the cap, moves the full file to RotatedPath and starts a fresh one. OpenFile
 * serves both Open and rotation; on Unix it opens a descriptor that refuses symbolic links and
 * checks that the object it opened is a regular file before cutting it. OpenLogFile and
 * OpenDataFile open a file and write its start header.
 */
#include "core/common/LogFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <system_error>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qz {

// A cap of zero or less turns rotation off, because RotateIfNeeded then returns at once.
LogFile::LogFile(qint64 capBytes) : cap_(capBytes) {}

LogFile::~LogFile()
{
    Close();
}

bool LogFile::Open(const QString& path, Mode mode)
{
    // Any file already open is flushed and closed first, so one LogFile can be reopened on another
    // path.
    Close();
    path_ = path;
    file_.setFileName(path);
    if (!OpenFile(mode))
        return false;
    // In Append mode the count starts at what the file already holds, so old lines count against
    // the cap: with the default 32 MiB cap, a 30 MiB file rotates after about 2 MiB more.
    written_ = file_.size();
    return true;
}

bool LogFile::OpenFile(Mode mode)
{
    error_.clear();
    // Unbuffered: a killed or crashed program keeps every line it wrote.
    const QIODevice::OpenMode flags =
        QIODevice::WriteOnly | QIODevice::Unbuffered | (mode == Mode::Append ? QIODevice::Append : QIODevice::Truncate);
#if defined(Q_OS_UNIX)
    // Not blocking on a FIFO; the kind is checked before anything is cut.
    const int fd =
        ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        // Under O_NOFOLLOW, open fails with ELOOP when the last part of the path is a symbolic
        // link; that case gets its own message and every other error gets the system's text.
        error_ = error == ELOOP
                     ? QCoreApplication::translate("qz::LogFile", "it is a symbolic link, which is not followed")
                     : QString::fromStdString(std::generic_category().message(error));
        return false;
    }
    struct stat info {};
    // The kind is tested on the descriptor rather than the path, so it is the kind of the object
    // actually opened.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error_ = QCoreApplication::translate("qz::LogFile", "it is not a regular file");
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The file is truncated or positioned at its end only here, after the kind check; on success
    // QFile takes the descriptor and closes it itself (AutoCloseHandle).
    if ((mode == Mode::Truncate && ::ftruncate(fd, 0) != 0) || (mode == Mode::Append && ::lseek(fd, 0, SEEK_END) < 0) ||
        !file_.open(fd, flags, QFileDevice::AutoCloseHandle)) {
        error_ = QString::fromStdString(std::generic_category().message(errno));
        ::close(fd);
        return false;
    }
    return true;
#else
    // Without descriptors the link test is made on the path, before opening.
    if (QFileInfo(path_).isSymLink()) {
        error_ = QCoreApplication::translate("qz::LogFile", "it is a symbolic link, which is not followed");
        return false;
    }
    if (!file_.open(flags)) {
        error_ = file_.errorString();
        return false;
    }
    return true;
#endif
}

void LogFile::Close()
{
    if (file_.isOpen()) {
        file_.flush();
        file_.close();
    }
}

void LogFile::WriteLine(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.append('\n');
    WriteRaw(bytes);
}

void LogFile::WriteRaw(const QByteArray& bytes)
{
    // Writes to a closed file, or to one whose reopening after rotation failed, are dropped.
    if (!file_.isOpen())
        return;
    // Rotation is decided before the write using the whole incoming size, so one line is never
    // split across the two files.
    RotateIfNeeded(bytes.size());
    const qint64 n = file_.write(bytes);
    if (n > 0)
        written_ += n;
}

void LogFile::Flush()
{
    if (file_.isOpen())
        file_.flush();
}

void LogFile::RotateIfNeeded(qint64 incoming)
{
    // Example: cap 100, 90 bytes written, a 20-byte line: 110 > 100, so the file rotates; a
    // 10-byte line reaches exactly 100 and does not.
    if (cap_ <= 0 || written_ + incoming <= cap_)
        return;
    const QString previous = RotatedPath(path_);
    file_.close();
    // Only one earlier file is kept: the previous rotated file is removed before this one takes
    // its name.
    QFile::remove(previous);
    QFile::rename(path_, previous);
    file_.setFileName(path_);
    written_ = 0;
    if (OpenFile(Mode::Truncate)) {
        // The previous file lies beside this one: its name says where, and
        // the note is as long wherever the log is.
        const QByteArray note =
            QStringLiteral("Log continued; earlier lines are in %1\n").arg(QFileInfo(previous).fileName()).toUtf8();
        // After a rotation the count restarts at the note's size, not at zero.
        written_ = file_.write(note);
    }
}

QString ShortDateTimeText(const QDateTime& when)
{
    const QLocale locale = QLocale::system();
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), QLocale::ShortFormat);
}

bool OpenLogFile(LogFile& log, const QString& path, const QDateTime& now)
{
    if (!log.Open(path, LogFile::Mode::Truncate))
        return false;
    log.WriteLine(QStringLiteral("File started on ") + ShortDateTimeText(now));
    log.WriteLine(QString());
    return true;
}

bool OpenDataFile(LogFile& data, const QString& path, const QString& version, const QDateTime& now)
{
    // When the file cannot be opened for appending, one more attempt opens it truncated.
    if (!data.Open(path, LogFile::Mode::Append) && !data.Open(path, LogFile::Mode::Truncate))
        return false;
    data.WriteLine(QStringLiteral("Program Start on ") + ShortDateTimeText(now) + QStringLiteral(" App Version: ") +
                   version);
    data.WriteLine(QString());
    data.Flush();
    return true;
}

}  // namespace qz
