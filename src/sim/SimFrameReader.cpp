#include "sim/SimFrameReader.h"

#include "core/link/PacketFrame.h"

namespace qz {

namespace {

constexpr char kSync = static_cast<char>(FRAME_SYNC);
constexpr int kHeader = 4;  // sync, sync, command, length

}  // namespace

void SimFrameReader::Skip(int count, Result& result)
{
    for (int i = 0; i < count; ++i) {
        if (buffer_.at(i) != '\0')
            ++result.strayBytes;
    }
    buffer_.remove(0, count);
}

SimFrameReader::Result SimFrameReader::Feed(const QByteArray& bytes)
{
    Result result;
    buffer_.append(bytes);
    for (;;) {
        // Up to the first sync pair; a lone trailing 0xFF may start the next one.
        int start = -1;
        for (int i = 0; i + 1 < buffer_.size(); ++i) {
            if (buffer_.at(i) == kSync && buffer_.at(i + 1) == kSync) {
                start = i;
                break;
            }
        }
        if (start < 0) {
            const bool keepLast = !buffer_.isEmpty() && buffer_.back() == kSync;
            Skip(static_cast<int>(buffer_.size()) - (keepLast ? 1 : 0), result);
            return result;
        }
        Skip(start, result);
        if (buffer_.size() < kHeader)
            return result;

        const auto command = static_cast<std::uint8_t>(buffer_.at(2));
        const auto length = static_cast<std::uint8_t>(buffer_.at(3));
        // A third 0xFF is a longer sync run, and no frame is longer than a
        // report: either way the first byte cannot start a frame.
        if (command == FRAME_SYNC || length > MAX_PAYLOAD_LENGTH) {
            Skip(1, result);
            continue;
        }
        const int total = length + kHeader + 1;
        if (buffer_.size() < total)
            return result;
        if (static_cast<std::uint8_t>(buffer_.at(total - 1)) != FRAME_END) {
            Skip(1, result);
            continue;
        }
        ReceivedFrame frame;
        frame.command = command;
        frame.payload = buffer_.mid(kHeader, length);
        frame.raw = buffer_.left(total);
        result.frames.push_back(std::move(frame));
        buffer_.remove(0, total);
    }
}

}  // namespace qz
