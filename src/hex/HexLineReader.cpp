/*
 * Splits the bytes of a HexByteSource into lines that end at CR or LF, reading one block at a time
 * into a buffer that also keeps the unfinished line carried over from the previous block. Next
 * returns views into that buffer, and Fill moves and overwrites it, so a line must be used before
 * the next call. A line longer than longest_ is returned as its head only, and the rest of it is
 * passed over. After End or a read error, every call returns that same final result again.
 */
#include "hex/HexLineReader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qz {

HexLineReader::HexLineReader(HexByteSource& source, std::size_t block, std::size_t longest)
    : source_(source)
    , block_(std::max<std::size_t>(block, 1))
    , longest_(longest)
    , buffer_(std::make_unique_for_overwrite<char[]>(longest_ + block_))
    , base_(buffer_.get())
{
}

std::size_t HexLineReader::FindLineEnd(std::size_t from)
{
    if (!lfKnown_ || nextLF_ < from) {
        const auto* lf = static_cast<const char*>(std::memchr(base_ + from, '\n', end_ - from));
        nextLF_ = lf != nullptr ? static_cast<std::size_t>(lf - base_) : end_;
        lfKnown_ = true;
    }
    // The cached LF bounds the CR search, so one LF scan per fill serves every line before that
    // LF.
    const auto* cr = static_cast<const char*>(std::memchr(base_ + from, '\r', nextLF_ - from));
    return cr != nullptr ? static_cast<std::size_t>(cr - base_) : nextLF_;
}

std::int64_t HexLineReader::Fill()
{
    const std::size_t rest = end_ - pos_;
    if (rest > 0 && pos_ > 0)
        std::memmove(buffer_.get(), buffer_.get() + pos_, rest);
    pos_ = 0;
    end_ = rest;
    // The carried bytes were already searched without finding a line end, so the next search
    // starts after them.
    noEndBefore_ = rest;
    lfKnown_ = false;
    const std::int64_t got = source_.Read(buffer_.get() + rest, block_);
    if (got > 0)
        end_ += static_cast<std::size_t>(got);
    return got;
}

HexLineReader::Line HexLineReader::Finish(Status status, std::string error)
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
            if (lfMayFollow_) {
                lfMayFollow_ = false;
                pos_ += base_[pos_] == '\n' ? 1 : 0;
                continue;
            }
            const std::size_t start = pos_;
            const std::size_t at = FindLineEnd(pos_ + std::exchange(noEndBefore_, 0));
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
                    return {Status::Overlong, {base_ + start, longest_}, {}};
                return {Status::Line, {base_ + start, length}, {}};
            }
            if (end_ - start > longest_) {
                // Its head is enough to report it; the rest is passed over.
                pos_ = end_;
                passingOver_ = true;
                return {Status::Overlong, {base_ + start, longest_}, {}};
            }
        }
        const std::int64_t got = Fill();
        if (got < 0)
            return Finish(Status::ReadError, source_.ErrorText());
        if (got == 0) {
            // At the end of data, text without a final line end still counts as a line. Finish
            // makes the next call return End, and the view stays valid because nothing is read
            // again.
            if (passingOver_ || pos_ == end_)
                return Finish(Status::End);
            const std::string_view last(base_ + pos_, end_ - pos_);
            pos_ = end_;
            Finish(Status::End);
            return {Status::Line, last, {}};
        }
    }
}

}  // namespace qz
