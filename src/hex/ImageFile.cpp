/*
 * Writes a file whole by building its bytes in memory and then renaming a finished copy over the
 * file. Open follows links, sweeps away leftover copies, creates a new copy beside the target and
 * allocates the bytes; the caller fills Bytes(), then Commit writes, syncs, closes and renames.
 * Each failure goes through Fail, which keeps the message and calls Discard to close the copy,
 * free the memory and remove the copy. The destructor calls Discard too, so an image that is never
 * committed leaves nothing behind.
 */
#include "hex/ImageFile.h"

#include "hex/SaveFileNames.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#define QZ_IMAGE_POSIX 1
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qz {

namespace {

// As the Qt tools word it.
constexpr const char* kIsFolder = "Filename refers to a directory";

// The file a chain of symbolic links ends at (the path itself when it is
// none, or the chain is too long), so a link keeps pointing at the image.
std::string FollowLinks(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::path at(path);
    // At most 128 hops, so a loop of links ends; a relative target is taken from the link's own
    // folder.
    for (int depth = 0; depth < 128; ++depth) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(at, error)))
            return at.string();
        const fs::path target = fs::read_symlink(at, error);
        if (error)
            return path;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return path;
}

}  // namespace

ImageFile::~ImageFile()
{
    Discard();
}

bool ImageFile::Fail(const std::string& error)
{
    error_ = error;
    Discard();
    return false;
}

void ImageFile::Allocate()
{
#if defined(__linux__)
    // Aligned to huge pages and asked for them: a few TLB entries instead
    // of one per 4 KiB.
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    // Whole huge pages plus one spare. For 3 MiB this is (3 + 2 − 1) / 2 × 2 = 4 MiB, plus 2 makes
    // 6 MiB, so a start rounded up to the next 2 MiB boundary still has 4 MiB behind it.
    const std::size_t length = (size_ + kHuge - 1) / kHuge * kHuge + kHuge;
    void* map = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map != MAP_FAILED) {
        mapping_ = map;
        mapped_ = length;
        const auto at = (reinterpret_cast<std::uintptr_t>(map) + kHuge - 1) / kHuge * kHuge;
        bytes_ = reinterpret_cast<std::uint8_t*>(at);
        madvise(bytes_, length - kHuge, MADV_HUGEPAGE);
        return;
    }
#endif
    memory_ = std::make_unique_for_overwrite<std::uint8_t[]>(size_);
    bytes_ = memory_.get();
}

void ImageFile::Release()
{
#if defined(__linux__)
    if (mapping_ != nullptr)
        munmap(mapping_, mapped_);
#endif
    mapping_ = nullptr;
    mapped_ = 0;
    memory_.reset();
    bytes_ = nullptr;
}

bool ImageFile::Open(const std::string& path, std::uint64_t size)
{
    final_ = FollowLinks(path);
    size_ = size;
    std::error_code error;
    if (std::filesystem::is_directory(final_, error))
        return Fail(kIsFolder);
    // The copies of killed runs lie beside the file the link names.
    RemoveSaveFileLeftoversOf(final_);
#if QZ_IMAGE_POSIX
    // The copy gets the file's permissions, or the usual ones for a new file.
    struct stat existing {};
    const bool exists = stat(final_.c_str(), &existing) == 0;
    // O_EXCL never opens an existing name. On EEXIST a new suffix is drawn, for 102 tries in all,
    // while any other error fails at once.
    for (int attempt = 0; fd_ < 0; ++attempt) {
        copy_ = final_ + "." + SaveFileCopySuffix();
        // A copy of an existing file starts private, and fchmod then gives it the file's
        // permission bits; a copy for a new file gets 0666 less the umask.
        fd_ = open(copy_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt > 100)) {
            copy_.clear();
            return Fail(std::strerror(errno));
        }
    }
    if (exists)
        fchmod(fd_, existing.st_mode & 07777);
#else
    copy_ = final_ + "." + SaveFileCopySuffix();
    std::ofstream probe(copy_, std::ios::binary | std::ios::trunc);
    if (!probe) {
        copy_.clear();
        return Fail(std::strerror(errno));
    }
#endif
    Allocate();
    return true;
}

bool ImageFile::Commit()
{
#if QZ_IMAGE_POSIX
    // write may store fewer bytes than asked or be interrupted. The loop resumes after what was
    // stored, retries EINTR and takes a write of nothing as a full disk.
    for (std::uint64_t done = 0; done < size_;) {
        const ssize_t n = write(fd_, bytes_ + done, size_ - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail(std::strerror(n < 0 ? errno : ENOSPC));
        done += static_cast<std::uint64_t>(n);
    }
    Release();
    // File systems that cannot sync answer EINVAL or EROFS, and that is not taken as a failure.
    if (fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        return Fail(std::strerror(errno));
    const int closed = close(fd_);
    fd_ = -1;
    if (closed != 0)
        return Fail(std::strerror(errno));
    // The rename comes last, after the bytes are synced and the copy is closed, so the target
    // holds either its old bytes or all of the new ones.
    if (std::rename(copy_.c_str(), final_.c_str()) != 0)
        return Fail(std::strerror(errno));
#else
    {
        std::ofstream out(copy_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes_), static_cast<std::streamsize>(size_));
        out.close();
        if (!out)
            return Fail(std::strerror(errno));
    }
    Release();
    std::error_code error;
    std::filesystem::rename(copy_, final_, error);
    if (error)
        return Fail(error.message());
#endif
    // The copy is now the file, so Discard finds no copy to remove.
    copy_.clear();
    return true;
}

void ImageFile::Discard()
{
#if QZ_IMAGE_POSIX
    if (fd_ >= 0)
        close(fd_);
#endif
    fd_ = -1;
    Release();
    if (!copy_.empty()) {
        std::remove(copy_.c_str());
        copy_.clear();
    }
}

}  // namespace qz
