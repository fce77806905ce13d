#pragma once

// A HEX file as the import's text, read in blocks. Reading into a block that
// stays in cache was faster than mapping the file: a mapping costs a TLB
// entry and a miss for every 4 KiB page the parser first touches.

#include "hex/HexByteSource.h"

#include <cstdio>
#include <string>

namespace qz {

class HexFileSource : public HexByteSource {
public:
    HexFileSource() = default;
    HexFileSource(const HexFileSource&) = delete;
    HexFileSource& operator=(const HexFileSource&) = delete;
    ~HexFileSource() override { Close(); }

    // False with ErrorText() set when the file cannot be opened.
    bool Open(const std::string& path);

    std::int64_t Read(char* into, std::size_t max) override;
    std::string ErrorText() const override { return error_; }
    void Close() override;

private:
    int fd_ = -1;
    std::FILE* stream_ = nullptr;  // where there are no file descriptors
    std::string error_;
};

}  // namespace qz
