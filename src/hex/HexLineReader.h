#pragma once

// Splits what a byte source holds into text lines without their ends, reading
// it in large blocks: LF, CR LF and a lone CR each end a line (also when the
// CR ends one block and its LF begins the next), and the last line may have
// no end. A line too long for any record is never held whole: it is reported
// by its head, and the rest of it is passed over.
//
// Lines point into the reader's buffer and stay valid until the next call.

#include "hex/HexByteSource.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace qz {

class HexLineReader {
public:
    // No good record comes near this (255 data bytes make 521 characters).
    static constexpr std::size_t kLongestKeptLine = 4096;
    // Large enough to read at memory speed, small enough to stay in cache.
    static constexpr std::size_t kDefaultBlock = std::size_t{1} << 16;

    enum class Status {
        Line,       // `text` is the whole line
        Overlong,   // longer than the longest kept line; `text` is its head
        End,        // nothing more to read (a read that returns nothing ends it)
        ReadError,  // `error` is the device's text; what came before was read
    };
    struct Line {
        Status status = Status::End;
        std::string_view text;
        std::string error;  // UTF-8
    };

    explicit HexLineReader(HexByteSource& source, std::size_t block = kDefaultBlock,
                           std::size_t longest = kLongestKeptLine);

    // The next line; once the end or a read error is reached, that again.
    Line Next();

private:
    // Moves past the line end at `at`: a CR's LF is taken too, or awaited
    // at the start of the next block.
    void SkipLineEnd(std::size_t at)
    {
        pos_ = at + 1;
        if (base_[at] != '\r')
            return;
        if (pos_ < end_)
            pos_ += base_[pos_] == '\n' ? 1 : 0;
        else
            lfMayFollow_ = true;
    }
    // The first CR or LF in [from, end_), or end_.
    std::size_t FindLineEnd(std::size_t from);
    // Moves the unfinished line to the front and reads a block behind it;
    // the bytes read, 0 at the end, negative at an error.
    std::int64_t Fill();
    Line Finish(Status status, std::string error = {});

    HexByteSource& source_;
    const std::size_t block_;
    const std::size_t longest_;
    // Left uninitialised: every byte is read into before it is looked at.
    std::unique_ptr<char[]> buffer_;
    const char* base_ = nullptr;  // buffer_
    std::size_t pos_ = 0;         // the next unread byte
    std::size_t end_ = 0;         // one past the last byte read
    // Where the next LF is (end_ when there is none); the search is not
    // repeated for every line of a block whose lines end with lone CRs.
    std::size_t nextLF_ = 0;
    bool lfKnown_ = false;
    std::size_t noEndBefore_ = 0;  // unread bytes already searched in vain
    bool lfMayFollow_ = false;     // the last block ended with a CR
    bool passingOver_ = false;     // in the rest of an overlong line
    bool finished_ = false;
    Line final_;
};

}  // namespace qz
