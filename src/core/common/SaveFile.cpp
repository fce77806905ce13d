/*
 * Saves whole contents by writing a uniquely named copy beside the target, syncing and closing it,
 * then renaming it over the target. One SaveRun per call holds the open handle and the copy's
 * name. Its destructor closes any handle still open and deletes any copy whose name is still held,
 * so every failure return leaves the target untouched; success clears the name first. Append reads
 * the existing file, adds the new bytes and saves the joined content the same way. A SaveFault
 * makes its chosen step return the given error, checked just before the real call. Windows and
 * POSIX each have their own SaveRun, with the same Save and Append.
 */
#include "core/common/SaveFile.h"

#include "core/common/SaveFileLeftovers.h"
#include "hex/SaveFileNames.h"

#include <QFile>
#include <QFileInfo>

#include <system_error>

#if defined(Q_OS_WIN)
#include <QDir>

#include <algorithm>
#include <cerrno>

#include <qt_windows.h>
#else
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qz {

namespace {

QString Reason(int error)
{
    // generic_category maps an errno value to its strerror text; this serves injected faults and
    // the EISDIR, EACCES and ENOSPC refusals.
    return QString::fromStdString(std::generic_category().message(error));
}

// What an existing file holds, for an append.
SaveResult ReadExisting(const QString& path, SaveFault fault, QByteArray* bytes)
{
    // An injected Read fault is answered before the file is opened.
    if (fault.step == SaveStep::Read)
        return {false, SaveStep::Read, Reason(fault.error)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, SaveStep::Read, file.errorString()};
    *bytes = file.readAll();
    // readAll returns whatever it got even on failure, so the error is checked separately rather
    // than appending to partial content.
    if (file.error() != QFileDevice::NoError)
        return {false, SaveStep::Read, file.errorString()};
    return {true, SaveStep::None, {}};
}

#if defined(Q_OS_WIN)

// Windows: the copy is replaced over the file with MoveFileEx; links and
// devices are not told apart (a save to NUL or a console is not a use the
// tool has there).
class SaveRun {
public:
    SaveRun(const QString& path, SaveFault fault) : final_(QDir::toNativeSeparators(path).toStdWString()), fault_(fault)
    {
    }
    ~SaveRun()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
        if (!copy_.empty())
            DeleteFileW(copy_.c_str());
    }

    SaveResult Save(QByteArrayView bytes)
    {
        // These checks run on the given path before anything is created: a folder is refused with
        // EISDIR, an existing read-only file with EACCES.
        const QFileInfo existing(QString::fromStdWString(final_));
        if (existing.isDir())
            return Fail(SaveStep::Create, EISDIR);
        if (existing.exists() && !existing.isWritable())
            return Fail(SaveStep::Create, EACCES);
        // Clears copies that earlier killed runs left beside the file before a new copy is made.
        RemoveSaveFileLeftovers(QString::fromStdWString(final_));
        if (Injected(SaveStep::Create))
            return Injection();
        // CREATE_NEW fails when the name exists, so a clashing suffix draws a new one. Any other
        // error, or more than a hundred clashes, ends at Create with no copy name held.
        for (int attempt = 0; handle_ == INVALID_HANDLE_VALUE; ++attempt) {
            const std::string suffix = SaveFileCopySuffix();
            copy_ = final_ + L"." + std::wstring(suffix.begin(), suffix.end());
            handle_ = CreateFileW(copy_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle_ == INVALID_HANDLE_VALUE && (GetLastError() != ERROR_FILE_EXISTS || attempt > 100)) {
                copy_.clear();
                return System(SaveStep::Create);
            }
        }
        const bool injectWrite = Injected(SaveStep::Write);
        // An injected write writes only half the bytes, e.g. 10 of 21 by integer division, then
        // fails, and the partial copy is deleted.
        const qsizetype size = injectWrite ? bytes.size() / 2 : bytes.size();
        for (qsizetype done = 0; done < size;) {
            DWORD written = 0;
            // WriteFile takes a DWORD length, so the bytes go in chunks of at most 1 GiB; a short
            // write just advances done.
            const DWORD chunk = static_cast<DWORD>(std::min<qsizetype>(size - done, 1 << 30));
            if (!WriteFile(handle_, bytes.data() + done, chunk, &written, nullptr))
                return System(SaveStep::Write);
            done += written;
        }
        if (injectWrite)
            return Injection();
        if (Injected(SaveStep::Sync))
            return Injection();
        if (!FlushFileBuffers(handle_))
            return System(SaveStep::Sync);
        // The handle is cleared before CloseHandle, so the destructor does not close it again
        // whether the close succeeds or fails.
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        if (Injected(SaveStep::Close)) {
            CloseHandle(handle);
            return Injection();
        }
        if (!CloseHandle(handle))
            return System(SaveStep::Close);
        if (Injected(SaveStep::Rename))
            return Injection();
        // MOVEFILE_WRITE_THROUGH makes the call return only after the move has been flushed to
        // disk.
        if (!MoveFileExW(copy_.c_str(), final_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return System(SaveStep::Rename);
        copy_.clear();
        return {true, SaveStep::None, {}};
    }

    SaveResult Append(QByteArrayView bytes)
    {
        QByteArray whole;
        // A missing file is treated as empty, so the result holds only the new bytes.
        if (QFileInfo::exists(QString::fromStdWString(final_))) {
            if (const SaveResult read = ReadExisting(QString::fromStdWString(final_), fault_, &whole); !read.ok)
                return read;
        }
        whole.append(bytes);
        return Save(whole);
    }

private:
    bool Injected(SaveStep step) const { return fault_.step == step; }
    SaveResult Injection() const { return Fail(fault_.step, fault_.error); }
    static SaveResult Fail(SaveStep step, int error) { return {false, step, Reason(error)}; }
    static SaveResult System(SaveStep step)
    {
        return {false, step, QString::fromStdString(std::system_category().message(static_cast<int>(GetLastError())))};
    }

    std::wstring final_;
    std::wstring copy_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    SaveFault fault_;
};

#else

// Links under /proc (and /dev/fd) name open streams (a pipe, the terminal,
// the file the shell opened for stdout), not places a file can be put.
bool IsStreamLink(const QByteArray& path)
{
    return path.startsWith("/proc/") || path.startsWith("/dev/fd/");
}

class SaveRun {
public:
    // Resolve runs in the constructor, so kind_ and final_ are fixed before Save or Append chooses
    // a path.
    SaveRun(const QString& path, SaveFault fault) : given_(QFile::encodeName(path)), fault_(fault) { Resolve(); }
    ~SaveRun()
    {
        if (fd_ >= 0)
            close(fd_);
        if (!copy_.isEmpty())
            unlink(copy_.constData());
    }

    SaveResult Save(QByteArrayView bytes)
    {
        switch (kind_) {
        case Kind::Folder: return Fail(SaveStep::Create, EISDIR);
        case Kind::Stream: return WriteInto(bytes);
        case Kind::Regular:
        case Kind::Missing: break;
        }
        return Replace(bytes);
    }

    SaveResult Append(QByteArrayView bytes)
    {
        // A missing file, a folder or a stream goes through Save: a missing file is created with
        // just the bytes, a stream is written into with O_APPEND, and a folder is refused.
        if (kind_ != Kind::Regular)
            return Save(bytes);
        QByteArray whole;
        if (const SaveResult read = ReadExisting(QFile::decodeName(final_), fault_, &whole); !read.ok)
            return read;
        whole.append(bytes);
        return Replace(whole);
    }

private:
    enum class Kind { Missing, Regular, Folder, Stream };

    // Follows the chain of links to the file it ends at, so the link stays
    // and points at the new content.
    void Resolve()
    {
        final_ = given_;
        // At most 40 links are followed, which ends a loop of links. Whatever final_ then names is
        // passed to stat, which decides the kind.
        for (int depth = 0; depth < 40; ++depth) {
            struct stat link {};
            if (lstat(final_.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
                break;
            // A /proc or /dev/fd link is not followed further, since its target is not a path that
            // can be replaced.
            if (IsStreamLink(final_)) {
                kind_ = Kind::Stream;
                return;
            }
            char target[PATH_MAX];
            // readlink adds no terminator, so exactly n bytes are copied into next.
            const ssize_t n = readlink(final_.constData(), target, sizeof target);
            if (n < 0)
                break;
            QByteArray next(target, static_cast<qsizetype>(n));
            // A relative target is taken from the link's own folder, e.g. the link "/home/u/a.ini"
            // pointing to "conf/a.ini" gives "/home/u/conf/a.ini".
            if (!next.startsWith('/')) {
                const qsizetype slash = final_.lastIndexOf('/');
                next.prepend(slash < 0 ? QByteArray() : final_.left(slash + 1));
            }
            final_ = next;
        }
        // stat follows any link still left. Stream covers FIFOs, terminals, devices and anything
        // else that is neither a regular file nor a folder.
        if (stat(final_.constData(), &existing_) != 0)
            kind_ = Kind::Missing;
        else if (S_ISREG(existing_.st_mode))
            kind_ = Kind::Regular;
        else if (S_ISDIR(existing_.st_mode))
            kind_ = Kind::Folder;
        else
            kind_ = Kind::Stream;
    }

    SaveResult Replace(QByteArrayView bytes)
    {
        // Regular is the only kind that reaches here with an existing file; for Missing a new file
        // is created.
        const bool exists = kind_ == Kind::Regular;
        // A file made read-only is not replaced behind its owner's back.
        if (exists && access(final_.constData(), W_OK) != 0)
            return System(SaveStep::Create);
        RemoveSaveFileLeftovers(QFile::decodeName(final_));
        if (Injected(SaveStep::Create))
            return Injection();
        for (int attempt = 0; fd_ < 0; ++attempt) {
            copy_ = final_ + '.' + QByteArray::fromStdString(SaveFileCopySuffix());
            // O_EXCL fails when the name exists, which draws a new suffix. An existing file's copy
            // starts at 0600 so no one else can read it before fchmod gives it the old mode; a new
            // file gets 0666 less the umask.
            fd_ = open(copy_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
            if (fd_ < 0 && (errno != EEXIST || attempt > 100)) {
                copy_.clear();
                return System(SaveStep::Create);
            }
        }
        if (exists) {
            // The file keeps its mode, and its owner when we may give it
            // (root saving a user's file).
            fchmod(fd_, existing_.st_mode & 07777);
            if ((existing_.st_uid != geteuid() || existing_.st_gid != getegid()) &&
                fchown(fd_, existing_.st_uid, existing_.st_gid) != 0) {
                // Not ours to give: the copy stays ours, as a new file would.
            }
        }
        if (const SaveResult written = WriteAll(bytes); !written.ok)
            return written;
        if (Injected(SaveStep::Sync))
            return Injection();
        // EINVAL: a file system that has nothing to sync.
        if (fsync(fd_) != 0 && errno != EINVAL)
            return System(SaveStep::Sync);
        if (const SaveResult closed = CloseFd(); !closed.ok)
            return closed;
        if (Injected(SaveStep::Rename))
            return Injection();
        // rename replaces final_ in one step, so a reader sees either the old content or all of
        // the new.
        if (rename(copy_.constData(), final_.constData()) != 0)
            return System(SaveStep::Rename);
        copy_.clear();
        // Runs only after copy_ is cleared, so the destructor no longer deletes the renamed file.
        SyncFolder();
        return {true, SaveStep::None, {}};
    }

    // A terminal, FIFO or device gets the bytes where it is; a file behind
    // a /proc link is added to, as the shell's ">>" and ">" both expect.
    SaveResult WriteInto(QByteArrayView bytes)
    {
        if (Injected(SaveStep::Create))
            return Injection();
        // O_NOCTTY keeps a terminal from becoming the controlling terminal. No copy is made here,
        // so a later failure may leave part of the bytes written.
        fd_ = open(final_.constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0)
            return System(SaveStep::Create);
        if (const SaveResult written = WriteAll(bytes); !written.ok)
            return written;
        return CloseFd();
    }

    SaveResult WriteAll(QByteArrayView bytes)
    {
        const bool inject = Injected(SaveStep::Write);
        const qsizetype size = inject ? bytes.size() / 2 : bytes.size();
        for (qsizetype done = 0; done < size;) {
            // write may take fewer bytes than asked, so the loop goes on from done. EINTR retries,
            // and a zero return is reported as ENOSPC instead of looping forever.
            const ssize_t n = write(fd_, bytes.data() + done, static_cast<size_t>(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return System(SaveStep::Write);
            if (n == 0)
                return Fail(SaveStep::Write, ENOSPC);
            done += n;
        }
        if (inject)
            return Injection();
        return {true, SaveStep::None, {}};
    }

    SaveResult CloseFd()
    {
        // fd_ is cleared first, so the destructor never closes the same descriptor again.
        const int fd = fd_;
        fd_ = -1;
        if (Injected(SaveStep::Close)) {
            close(fd);
            return Injection();
        }
        // Linux closes the descriptor even when close is interrupted.
        if (close(fd) != 0 && errno != EINTR)
            return System(SaveStep::Close);
        return {true, SaveStep::None, {}};
    }

    // The rename itself reaches the disk; the file is in place already, so
    // a failure here changes nothing the caller could act on.
    void SyncFolder() const
    {
        const qsizetype slash = final_.lastIndexOf('/');
        // Takes the folder of final_: "/etc/x" gives "/etc", "/x" gives "/", and a bare "x" gives
        // ".".
        const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : final_.left(slash);
        const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            fsync(fd);
            close(fd);
        }
    }

    bool Injected(SaveStep step) const { return fault_.step == step; }
    SaveResult Injection() const { return Fail(fault_.step, fault_.error); }
    static SaveResult Fail(SaveStep step, int error) { return {false, step, Reason(error)}; }
    static SaveResult System(SaveStep step) { return Fail(step, errno); }

    QByteArray given_;
    QByteArray final_;
    QByteArray copy_;
    Kind kind_ = Kind::Missing;
    struct stat existing_ {};
    int fd_ = -1;
    SaveFault fault_;
};

#endif

}  // namespace

SaveResult SaveFile(const QString& path, QByteArrayView bytes, SaveFault fault)
{
    // A temporary SaveRun whose destructor runs after Save returns, removing any copy that a
    // failure left.
    return SaveRun(path, fault).Save(bytes);
}

SaveResult AppendToFile(const QString& path, QByteArrayView bytes, SaveFault fault)
{
    return SaveRun(path, fault).Append(bytes);
}

}  // namespace qz
