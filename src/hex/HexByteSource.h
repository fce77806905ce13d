#pragma once

// Where the HEX import reads its text: a file, a device, or bytes already in
// memory (a mapped file), which are then parsed where they lie.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace qz {

class HexByteSource {
public:
    virtual ~HexByteSource() = default;
    // Reads up to `max` bytes: how many were read, 0 at the end, negative at
    // an error (ErrorText() then says which).
    virtual std::int64_t Read(char* into, std::size_t max) = 0;
    // The device's words for the last error, UTF-8.
    virtual std::string ErrorText() const = 0;
    // The import is done with it (also after an error); failures are ignored.
    virtual void Close() {}
    // All of the text, when it is in memory already; empty otherwise. Read()
    // is then never called.
    virtual std::span<const char> Whole() const { return {}; }
};

}  // namespace qz
