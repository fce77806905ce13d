#pragma once

// A QIODevice (a file, a buffer) as the text of a HEX import.

#include "hex/HexByteSource.h"

class QIODevice;

namespace qz {

class HexDeviceSource : public HexByteSource {
public:
    explicit HexDeviceSource(QIODevice& device) : device_(device) {}

    std::int64_t Read(char* into, std::size_t max) override;
    std::string ErrorText() const override;
    void Close() override;

private:
    QIODevice& device_;
};

}  // namespace qz
