#pragma once

// A HEX file as the import's text: mapped into memory where the platform
// can (no copy, parsed where it lies), else read in blocks.

#include "hex/HexByteSource.h"

#include <cstdio>
#include <string>

namespace qz {

class MappedHexFile : public HexByteSource {
public:
    MappedHexFile() = default;
    MappedHexFile(const MappedHexFile&) = delete;
    MappedHexFile& operator=(const MappedHexFile&) = delete;
    ~MappedHexFile() override;

    // False with ErrorText() set when the file cannot be opened.
    bool Open(const std::string& path);

    std::int64_t Read(char* into, std::size_t max) override;
    std::string ErrorText() const override { return error_; }
    void Close() override;
    std::span<const char> Whole() const override { return {static_cast<const char*>(map_), mapped_}; }

private:
    int fd_ = -1;
    void* map_ = nullptr;
    std::size_t mapped_ = 0;
    std::FILE* stream_ = nullptr;  // where there is no mapping
    std::string error_;
};

}  // namespace qz
