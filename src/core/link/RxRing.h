#pragma once

// The receive ring: both transports append what they receive, the receive
// loop takes frames out. 8193 cells, indexes 0 to RX_QUEUE_TOP; empty when
// the read and write indexes are equal, so at most 8192 bytes are unread.
// Consumed cells are not cleared.

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace qz {

class LogFile;

inline constexpr int RX_QUEUE_TOP = 8192;
inline constexpr int RX_QUEUE_CELLS = RX_QUEUE_TOP + 1;
inline constexpr int RX_QUEUE_CAPACITY = RX_QUEUE_TOP;  // unread bytes the ring can hold

class RxRing {
public:
    explicit RxRing(LogFile* log = nullptr) : log_(log) {}

    void SetLog(LogFile* log) { log_ = log; }

    static constexpr int RxNext(int i) { return i + 1 > RX_QUEUE_TOP ? 0 : i + 1; }

    // Unread bytes. While the write index is below the read index (a normal
    // wrap) every call also logs "Ptr Error <write> <read>".
    int RxCount();
    // Unread bytes, without the log line.
    int Unread() const;

    // Returns the byte at the read index and advances it. An empty ring is
    // never read past: the index stays at the write index and the underrun
    // is reported once through TakeUnderrun().
    std::uint8_t RxRead();
    std::uint8_t RxPeek(int k) const;

    // Appends bytes. A read larger than the room left goes in piece by
    // piece, the drain (the receive loop) taking frames out between them,
    // so nothing a board sent is lost to the ring's size. Only when the
    // drain frees nothing (no drain, or the loop is busy further up the
    // stack) are the oldest unread bytes discarded so the ring stays
    // consistent; this is logged with the count and reported once through
    // TakeOverflow() so the parser can resynchronise.
    void RxAppend(std::uint8_t b);
    void RxAppend(std::span<const std::uint8_t> bytes);
    // Whoever runs the receive loop; it is called from inside RxAppend.
    void SetDrain(std::function<void()> drain) { drain_ = std::move(drain); }
    // Bytes that can be appended before unread ones are overtaken.
    int Room() const { return RX_QUEUE_CAPACITY - Unread(); }

    // Zeroes every cell and both indexes (the parse state is not touched).
    void RxClear();
    // Both indexes to 0, cells untouched (part of the program-start reset).
    void ResetIndexes();

    bool TakeOverflow();
    bool TakeUnderrun();

    int RxHeadPtr() const { return head_; }
    int RxTailPtr() const { return tail_; }
    const std::array<std::uint8_t, RX_QUEUE_CELLS>& Cells() const { return cells_; }

    // Test and diagnostic access: place the indexes directly.
    void SetPointers(int head, int tail);

private:
    void Store(std::span<const std::uint8_t> bytes);

    std::array<std::uint8_t, RX_QUEUE_CELLS> cells_{};
    int head_ = 0;  // RxHeadPtr: next byte to consume
    int tail_ = 0;  // RxTailPtr: cell the next received byte goes to
    bool overflowed_ = false;
    bool underrun_ = false;
    LogFile* log_ = nullptr;
    std::function<void()> drain_;
    bool draining_ = false;
};

// Writes the ring dump the log file carries for every received chunk:
//   DQ==><label>
//   RxHeadPtr=<R>  RxTailPtr=<W>
//   <hex>@<char> -  for each index R..W (a line ends after every multiple of 16)
//   ---------------------------------
//   <char>-         for each printable byte of R..W
//   =================================
//   (empty line)
// Nothing is written when the log is absent, closed or has ring dumps off.
void DumpRxQueue(LogFile* log, const RxRing& ring, const char* label);

}  // namespace qz
