#pragma once

// The board's side of the frame: bytes in, complete frames out. Bytes come
// in any pieces (HID reports padded with zeros, serial chunks); anything that
// is not a well-formed 0xFF 0xFF cmd len payload 0xFE frame is skipped, and a
// frame that turns out to be broken is rescanned from its second byte, so a
// truncated frame never swallows the one behind it.

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace qz {

struct ReceivedFrame {
    std::uint8_t command = 0;
    QByteArray payload;
    QByteArray raw;  // the whole frame as it arrived
};

class SimFrameReader {
public:
    struct Result {
        std::vector<ReceivedFrame> frames;
        int strayBytes = 0;  // skipped bytes other than 0x00 padding
    };

    Result Feed(const QByteArray& bytes);

    // Bytes held for a frame that is not complete yet.
    int Pending() const { return static_cast<int>(buffer_.size()); }
    void Clear() { buffer_.clear(); }

private:
    void Skip(int count, Result& result);

    QByteArray buffer_;
};

}  // namespace qz
