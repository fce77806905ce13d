/*
 * Opens a HEX file read-only for the line reader. On POSIX a regular, non-empty file is also
 * mapped whole for Whole(), while Read takes blocks through the descriptor; elsewhere a stdio
 * stream serves Read and Whole() is empty. Close ends reading but leaves the mapping in place, and
 * the destructor unmaps it.
 */
#include "hex/MappedHexFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#define QZ_HEX_POSIX 1
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qz {

namespace {

// As the Qt tools word it.
constexpr const char* kIsFolder = "file to open is a directory";

}  // namespace

MappedHexFile::~MappedHexFile()
{
    Close();
#if QZ_HEX_POSIX
    if (map_ != nullptr)
        munmap(map_, mapped_);
#endif
}

bool MappedHexFile::Open(const std::string& path)
{
#if QZ_HEX_POSIX
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        return false;
    }
    struct stat info {};
    // A directory can be opened read-only, so it is caught here rather than at open.
    if (fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
        error_ = kIsFolder;
        Close();
        return false;
    }
    if (fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        // Populated at once: one call instead of a fault every few pages.
#if defined(MAP_POPULATE)
        constexpr int kFlags = MAP_PRIVATE | MAP_POPULATE;
#else
        constexpr int kFlags = MAP_PRIVATE;
#endif
        void* map = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, kFlags, fd_, 0);
        // A failed mapping is not an error: Whole() stays empty and the file is read in blocks.
        if (map != MAP_FAILED) {
            map_ = map;
            mapped_ = static_cast<std::size_t>(info.st_size);
        }
    }
    return true;
#else
    stream_ = std::fopen(path.c_str(), "rb");
    if (stream_ == nullptr) {
        error_ = std::strerror(errno);
        return false;
    }
    return true;
#endif
}

std::int64_t MappedHexFile::Read(char* into, std::size_t max)
{
#if QZ_HEX_POSIX
    if (fd_ < 0)
        return 0;
    // A read interrupted by a signal is retried; 0 means the end, and −1 leaves the system's
    // message.
    for (;;) {
        const ssize_t got = read(fd_, into, max);
        if (got >= 0)
            return got;
        if (errno != EINTR) {
            error_ = std::strerror(errno);
            return -1;
        }
    }
#else
    if (stream_ == nullptr)
        return 0;
    const std::size_t got = std::fread(into, 1, max, stream_);
    // An error is reported only by a call that reads nothing, so the bytes got before it are
    // returned first.
    if (got == 0 && std::ferror(stream_)) {
        error_ = std::strerror(errno);
        return -1;
    }
    return static_cast<std::int64_t>(got);
#endif
}

void MappedHexFile::Close()
{
#if QZ_HEX_POSIX
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
#endif
    if (stream_ != nullptr)
        std::fclose(stream_);
    stream_ = nullptr;
}

}  // namespace qz
