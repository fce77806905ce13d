/*
 * Splits a QIODevice's bytes into lines. It reads one block at a time into a single buffer sized
 * for the longest accepted line plus one block. Next returns one line per call. Before each read,
 * Fill moves the unread tail to the buffer's start. FindLineEnd caches the next LF, so a refill
 * only searches bytes not yet seen. A line longer than the limit is reported once by its head, and
 * the rest of it is skipped. Reaching the end or a read error is sticky.
 */
#include "core/firmware/HexLineReader.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <utility>

namespace qz {

// A block of zero is raised to one, so each Fill asks the device for at least one byte.
HexLineReader::HexLineReader(QIODevice& device, std::size_t block, std::size_t longest)
    : device_(device)
    , block_(std::max<std::size_t>(block, 1))
    , longest_(longest)
    , buffer_(std::make_unique_for_overwrite<char[]>(longest_ + block_))
{
}

std::size_t HexLineReader::FindLineEnd(std::size_t from)
{
    const char* const base = buffer_.get();
    // The LF search runs again only after a refill or once the scan has passed the cached LF. The
    // CR search never looks beyond that LF.
    if (!lfKnown_ || nextLF_ < from) {
        const auto* lf = static_cast<const char*>(std::memchr(base + from, '\n', end_ - from));
        nextLF_ = lf != nullptr ? static_cast<std::size_t>(lf - base) : end_;
        lfKnown_ = true;
    }
    const auto* cr = static_cast<const char*>(std::memchr(base + from, '\r', nextLF_ - from));
    return cr != nullptr ? static_cast<std::size_t>(cr - base) : nextLF_;
}

qint64 HexLineReader::Fill()
{
    const std::size_t rest = end_ - pos_;
    if (rest > 0 && pos_ > 0)
        std::memmove(buffer_.get(), buffer_.get() + pos_, rest);
    pos_ = 0;
    end_ = rest;
    // The bytes kept from before the refill were already searched and held no line end, so the
    // next search starts after them.
    noEndBefore_ = rest;
    lfKnown_ = false;
    const qint64 got = device_.read(buffer_.get() + rest, static_cast<qint64>(block_));
    if (got > 0)
        end_ += static_cast<std::size_t>(got);
    return got;
}

HexLineReader::Line HexLineReader::Finish(Status status, QString error)
{
    finished_ = true;
    final_ = Line{status, {}, std::move(error)};
    return final_;
}

HexLineReader::Line HexLineReader::Next()
{
    for (;;) {
        if (finished_)
            return final_;
        if (pos_ < end_) {
            // When lfMayFollow_ is set, one LF at the current position is consumed, and no line is
            // returned for it.
            if (lfMayFollow_) {
                lfMayFollow_ = false;
                pos_ += buffer_[pos_] == '\n' ? 1 : 0;
                continue;
            }
            const std::size_t start = pos_;
            const std::size_t at = FindLineEnd(pos_ + std::exchange(noEndBefore_, 0));
            // While an overlong line is being passed over, the whole buffer is discarded until a
            // line end shows up.
            if (passingOver_) {
                pos_ = end_;
                if (at < end_) {
                    passingOver_ = false;
                    SkipLineEnd(at);
                }
                continue;
            }
            if (at < end_) {
                SkipLineEnd(at);
                const std::size_t length = at - start;
                if (length > longest_)
                    return {Status::Overlong, {buffer_.get() + start, longest_}, {}};
                return {Status::Line, {buffer_.get() + start, length}, {}};
            }
            if (end_ - start > longest_) {
                // Its head is enough to report it; the rest is passed over.
                pos_ = end_;
                passingOver_ = true;
                return {Status::Overlong, {buffer_.get() + start, longest_}, {}};
            }
        }
        const qint64 got = Fill();
        if (got < 0)
            return Finish(Status::ReadError, device_.errorString());
        // A read of zero bytes is taken as the end. Text after the last line end still comes back
        // as a final line, and later calls return End.
        if (got == 0) {
            if (passingOver_ || pos_ == end_)
                return Finish(Status::End);
            const std::string_view last(buffer_.get() + pos_, end_ - pos_);
            pos_ = end_;
            Finish(Status::End);
            return {Status::Line, last, {}};
        }
    }
}

}  // namespace qz
