/*
 * Reads and writes the files named on the command line, within size bounds. InputFile opens a path
 * or standard input, rejects folders and regular files already over the bound, and wraps the file
 * in a Bounded device whose reads fail once more than the bound arrives; ReadAll collects
 * everything through it. WriteOutput, ReadableCopy and SaveVia route standard input and output,
 * FIFOs and devices through a scratch folder or the stdout device, so that core code can keep
 * working by file name. SizeText and Printable shape sizes and outside text for messages.
 */
#include "cli/CommandFiles.h"

#include "core/common/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qz::cli {

// Below 1024 the size is given in whole bytes, and below 1 MiB in KiB with one decimal, so 1536
// gives "1.5 KiB". Anything larger is in MiB, so 64 << 20 gives "64.0 MiB".
QString SizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 bytes").arg(bytes);
    if (bytes < (qint64{1} << 20))
        return QStringLiteral("%1 KiB").arg(static_cast<double>(bytes) / 1024.0, 0, 'f', 1);
    return QStringLiteral("%1 MiB").arg(static_cast<double>(bytes) / static_cast<double>(qint64{1} << 20), 0, 'f', 1);
}

// The file, read until one byte past the bound; that byte makes the read fail.
class InputFile::Bounded : public QIODevice {
public:
    Bounded(QFile& file, qint64 limit, QString tooLarge) : file_(file), limit_(limit), tooLarge_(std::move(tooLarge)) {}
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // At most one byte beyond the bound is asked for. With limit 100 and 100 bytes already
        // read it asks for 1, and a byte arriving pushes total_ past the bound and fails the read.
        // A file of exactly limit bytes reads to end of file without error.
        const qint64 n = file_.read(data, std::min(maxSize, limit_ + 1 - total_));
        if (n < 0) {
            setErrorString(file_.errorString());
            return -1;
        }
        total_ += n;
        if (total_ > limit_) {
            setErrorString(tooLarge_);
            return -1;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile& file_;
    const qint64 limit_;
    const QString tooLarge_;
    qint64 total_ = 0;
};

InputFile::InputFile() : file_(std::make_unique<QFile>()) {}

InputFile::~InputFile() = default;

QString InputFile::Shown() const
{
    return path_ == STDIO_NAME ? QStringLiteral("standard input") : QDir::toNativeSeparators(path_);
}

bool InputFile::Open(const QString& path, qint64 limit, const QString& what)
{
    path_ = path;
    // The message is built before opening, because the Bounded device needs it for streams whose
    // size is only known by reading them.
    const QString tooLarge =
        QStringLiteral("%1 is larger than %2, more than a %3 can be").arg(Shown(), SizeText(limit), what);
    if (path == STDIO_NAME) {
        if (!file_->open(stdin, QIODevice::ReadOnly)) {
            error_ = QStringLiteral("cannot read standard input: %1").arg(file_->errorString());
            return false;
        }
    } else {
#ifdef Q_OS_UNIX
        // Without O_NONBLOCK, opening a FIFO waits until someone opens it
        // for writing. Opened this way, it reads as an empty stream when
        // nobody does.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            error_ = QStringLiteral("cannot open %1: %2").arg(Shown(), QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        struct stat info {};
        // A folder opens fine read-only on Unix, so it is caught here rather than by a later read.
        if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
            ::close(fd);
            error_ = QStringLiteral("%1 is a folder, not a %2").arg(Shown(), what);
            return false;
        }
        // Only a regular file's size is checked up front. A FIFO or a device is bounded while it
        // is read instead.
        if (S_ISREG(info.st_mode) && info.st_size > limit) {
            ::close(fd);
            error_ = QStringLiteral("%1 is %2, more than a %3 can be (at most %4)")
                         .arg(Shown(), SizeText(info.st_size), what, SizeText(limit));
            return false;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        // Blocking was restored just before this, so reads wait for data instead of failing. On
        // success QFile owns the descriptor and closes it; on failure it is closed here.
        if (!file_->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            error_ = QStringLiteral("cannot open %1: %2").arg(Shown(), file_->errorString());
            return false;
        }
#else
        const QFileInfo info(path);
        if (info.isDir()) {
            error_ = QStringLiteral("%1 is a folder, not a %2").arg(Shown(), what);
            return false;
        }
        file_->setFileName(path);
        if (!file_->open(QIODevice::ReadOnly)) {
            error_ = QStringLiteral("cannot open %1: %2").arg(Shown(), file_->errorString());
            return false;
        }
        // Sequential files have no meaningful size, so only random-access files are checked before
        // reading.
        if (!file_->isSequential() && file_->size() > limit) {
            error_ = QStringLiteral("%1 is %2, more than a %3 can be (at most %4)")
                         .arg(Shown(), SizeText(file_->size()), what, SizeText(limit));
            return false;
        }
#endif
    }
    // From here on, whichever branch opened the file, every read goes through the bound.
    bounded_ = std::make_unique<Bounded>(*file_, limit, tooLarge);
    bounded_->open(QIODevice::ReadOnly);
    return true;
}

QIODevice& InputFile::Device()
{
    return *bounded_;
}

bool InputFile::ReadAll(QByteArray* contents)
{
    contents->clear();
    // Reads in 64 KiB blocks until read returns 0 at end of file. A negative count means either a
    // read error or a passed bound.
    char block[65536];
    for (;;) {
        const qint64 n = bounded_->read(block, sizeof block);
        if (n < 0) {
            // The bound's message already begins with the file's shown name, so it is kept whole.
            // Other errors get the file named in front.
            error_ = bounded_->errorString().startsWith(Shown())
                         ? bounded_->errorString()
                         : QStringLiteral("cannot read %1: %2").arg(Shown(), bounded_->errorString());
            return false;
        }
        if (n == 0)
            return true;
        contents->append(block, n);
    }
}

namespace {

bool WriteStdout(const QByteArray& bytes, CliStreams& io, QString* error)
{
    // Text already queued on io.out must reach the device before the raw bytes, or the two would
    // come out in the wrong order.
    io.out.flush();
    QIODevice* device = io.out.device();
    if (device == nullptr) {
        *error = QStringLiteral("standard output cannot take bytes");
        return false;
    }
    // Only a QFile has its own buffer to push out. Other devices are judged by write's byte count
    // alone.
    auto* file = qobject_cast<QFile*>(device);
    if (device->write(bytes) != bytes.size() || (file != nullptr && !file->flush())) {
        *error = QStringLiteral("cannot write to standard output: %1").arg(device->errorString());
        return false;
    }
    return true;
}

}  // namespace

bool WriteOutput(const QString& path, const QByteArray& bytes, CliStreams& io, QString* error)
{
    if (path == STDIO_NAME)
        return WriteStdout(bytes, io, error);
    // A link is followed, a device or FIFO written into, a file replaced
    // whole or not at all.
    const SaveResult saved = SaveFile(path, bytes);
    if (!saved.ok) {
        *error = QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(path), saved.error);
        return false;
    }
    return true;
}

QString RewrittenFileProblem(const QString& path, qint64 limit, const QString& what)
{
    const QFileInfo info(path);
    // Standard input, and anything that exists but is not a regular file, cannot be rewritten in
    // place, so it is refused. The path is shown through Printable because it comes from the
    // command line.
    if (path == STDIO_NAME || (info.exists() && !info.isFile()))
        return QStringLiteral("the %1 %2 is not a regular file; it is read and written back in place")
            .arg(what, Printable(QDir::toNativeSeparators(path)));
    if (info.exists() && info.size() > limit)
        return QStringLiteral("%1 is %2, more than a %3 can be (at most %4)")
            .arg(Printable(QDir::toNativeSeparators(path)), SizeText(info.size()), what, SizeText(limit));
    return {};
}

QString ReadableCopy(const QString& path, qint64 limit, const QString& what, const QString& scratch, QString* error)
{
    const QFileInfo info(path);
    // A missing path goes back unchanged so the reader reports it. A regular file under the bound
    // is also used where it is, with no copy.
    if (path != STDIO_NAME && !info.exists())
        return path;  // the reader says so in its own words
    if (path != STDIO_NAME && info.isFile()) {
        if (info.size() > limit) {
            *error = QStringLiteral("%1 is %2, more than a %3 can be (at most %4)")
                         .arg(QDir::toNativeSeparators(path), SizeText(info.size()), what, SizeText(limit));
            return {};
        }
        return path;
    }
    // Standard input, FIFOs and devices are read once, within the bound, into scratch. The core
    // opens files by name and could not read a stream again.
    InputFile input;
    QByteArray bytes;
    if (!input.Open(path, limit, what) || !input.ReadAll(&bytes)) {
        *error = input.Error();
        return {};
    }
    // The copy keeps the original file name, so messages about it read naturally. Standard input,
    // or a path with no file name, becomes "input".
    const QString copy = QDir(scratch).filePath(
        info.fileName().isEmpty() || path == STDIO_NAME ? QStringLiteral("input") : info.fileName());
    QFile file(copy);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        *error = QStringLiteral("cannot keep a copy of %1: %2").arg(input.Shown(), file.errorString());
        return {};
    }
    return copy;
}

bool SaveVia(const QString& path, const std::function<bool(const QString& file)>& save, const QString& scratch,
             CliStreams& io, QString* error)
{
    // Anything but standard output the save path writes itself (a device
    // or a FIFO is written into).
    if (path != STDIO_NAME)
        return save(path);
    // For standard output the save goes to scratch/output first, and that file's bytes are then
    // copied to stdout.
    const QString copy = QDir(scratch).filePath(QStringLiteral("output"));
    if (!save(copy))
        return false;
    QFile file(copy);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read back %1: %2").arg(copy, file.errorString());
        return false;
    }
    // The bytes go through WriteOutput, so text already queued on io.out is flushed ahead of them.
    return WriteOutput(path, file.readAll(), io, error);
}

QString Printable(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    // Each C0 control, DEL and C1 character becomes a four-character escape: a carriage return
    // (0x0D) shows as \x0D and an escape (0x1B) as \x1B. Every other character, non-ASCII text
    // included, is kept.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            shown += QStringLiteral("\\x") + QString::number(u, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

}  // namespace qz::cli
