/*
 * Opens and reads a HEX file in blocks for the import. It uses POSIX descriptors where they exist
 * and stdio elsewhere, keeping each failure's text for ErrorText.
 */
#include "hex/HexFileSource.h"

#include <cerrno>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#define QZ_HEX_POSIX 1
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qz {

bool HexFileSource::Open(const std::string& path)
{
#if QZ_HEX_POSIX
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        return false;
    }
    struct stat info {};
    // A directory opens read-only on POSIX, so it is rejected here to fail at Open rather than at
    // the first read.
    if (fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
        error_ = "file to open is a directory";  // as the Qt tools word it
        Close();
        return false;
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

std::int64_t HexFileSource::Read(char* into, std::size_t max)
{
#if QZ_HEX_POSIX
    if (fd_ < 0)
        return 0;
    for (;;) {
        const ssize_t got = read(fd_, into, max);
        if (got >= 0)
            return got;
        // A read interrupted by a signal is retried; other errors end with -1.
        if (errno != EINTR) {
            error_ = std::strerror(errno);
            return -1;
        }
    }
#else
    if (stream_ == nullptr)
        return 0;
    const std::size_t got = std::fread(into, 1, max, stream_);
    // An error is reported only when no bytes came back; bytes read before an error are returned
    // as a normal count.
    if (got == 0 && std::ferror(stream_)) {
        error_ = std::strerror(errno);
        return -1;
    }
    return static_cast<std::int64_t>(got);
#endif
}

void HexFileSource::Close()
{
#if QZ_HEX_POSIX
    if (fd_ >= 0)
        close(fd_);
    // Handles are reset after closing, so Close may run again, as the destructor does.
    fd_ = -1;
#endif
    if (stream_ != nullptr)
        std::fclose(stream_);
    stream_ = nullptr;
}

}  // namespace qz
