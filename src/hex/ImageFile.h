#pragma once

// A file written whole or not at all: its bytes go to a copy beside it
// ("<name>." and six letters of both cases, the names QSaveFile gives, so
// the leftovers of a killed run are removed by the next save), which is
// renamed over the file when complete.
//
// The bytes are built in memory and written in one go at the end: writing
// them straight into a mapping of the copy was slower (every 4 KiB page of
// a file mapping is its own TLB entry and fault, and the file system zeroes
// each page before it is written), while memory of our own comes in huge
// pages, and a write into the page cache needs no zeroing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace qz {

class ImageFile {
public:
    ImageFile() = default;
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;
    ~ImageFile();

    // Removes the leftovers of earlier copies and makes the copy for `size`
    // bytes (a symbolic link's target is the file written). False with
    // Error() when the file cannot be written there.
    bool Open(const std::string& path, std::uint64_t size);
    // Where the bytes go; their contents are undefined until written.
    std::uint8_t* Bytes() { return bytes_; }
    // Writes what is not written yet, syncs and renames the copy over the
    // file. False with Error(), and no copy left, when that fails.
    bool Commit();
    // Removes the copy.
    void Discard();
    const std::string& Error() const { return error_; }

private:
    bool Fail(const std::string& error);
    void Allocate();
    void Release();

    std::string final_;
    std::string copy_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::uint8_t* bytes_ = nullptr;
    void* mapping_ = nullptr;  // the memory of the bytes, where it is mapped
    std::size_t mapped_ = 0;
    std::unique_ptr<std::uint8_t[]> memory_;  // where it is not
    std::string error_;
};

}  // namespace qz
