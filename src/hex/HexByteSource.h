#pragma once

// Where the HEX import reads its text: a file or a device.

#include <cstddef>
#include <cstdint>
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
};

}  // namespace qz
