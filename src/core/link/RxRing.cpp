/*
 * Circular receive buffer of RX_QUEUE_CELLS bytes. The head is the next byte to read and the tail
 * is the next cell to write; appends can call a drain callback to make room. Overflow and underrun
 * are latched as flags that TakeOverflow and TakeUnderrun report once each.
 */
#include "core/link/RxRing.h"

#include "core/common/LogFile.h"

#include <QString>

namespace qz {

int RxRing::Unread() const
{
    const int n = tail_ - head_;
    // Wraps the difference: with head at RX_QUEUE_CELLS - 2 and tail at 1, three bytes are unread.
    return n < 0 ? n + RX_QUEUE_CELLS : n;
}

int RxRing::RxCount()
{
    if (tail_ < head_ && log_ != nullptr)
        log_->WriteLine(QStringLiteral("Ptr Error %1 %2").arg(tail_).arg(head_));
    return Unread();
}

std::uint8_t RxRing::RxRead()
{
    const std::uint8_t b = cells_[static_cast<std::size_t>(head_)];
    // Reading an empty ring returns whatever the head cell holds without moving, and latches an
    // underrun for the caller to check.
    if (head_ == tail_)
        underrun_ = true;
    else
        head_ = RxNext(head_);
    return b;
}

std::uint8_t RxRing::RxPeek(int k) const
{
    // Looks k bytes ahead of the head without consuming anything or checking against the tail.
    return cells_[static_cast<std::size_t>((head_ + k) % RX_QUEUE_CELLS)];
}

void RxRing::RxAppend(std::uint8_t b)
{
    RxAppend(std::span<const std::uint8_t>(&b, 1));
}

void RxRing::RxAppend(std::span<const std::uint8_t> bytes)
{
    // A drain that appends again (it should not) just stores.
    while (drain_ && !draining_ && static_cast<int>(bytes.size()) > Room()) {
        const auto room = static_cast<std::size_t>(Room());
        // Fills the free room first, then lets the drain consume it. If the drain frees nothing,
        // the loop stops and the remainder is stored with overflow.
        Store(bytes.first(room));
        bytes = bytes.subspan(room);
        draining_ = true;
        drain_();
        draining_ = false;
        if (Room() == 0)
            break;  // the receive loop could not take anything now
    }
    Store(bytes);
}

void RxRing::Store(std::span<const std::uint8_t> bytes)
{
    const int n = static_cast<int>(bytes.size());
    // The excess is computed before writing, because the writes move the tail.
    const int excess = Unread() + n - RX_QUEUE_CAPACITY;
    for (const std::uint8_t b : bytes) {
        cells_[static_cast<std::size_t>(tail_)] = b;
        tail_ = RxNext(tail_);
    }
    if (excess > 0) {
        // The newest bytes are kept: replies to the request just sent matter
        // more than a backlog nobody read.
        head_ = (tail_ + 1) % RX_QUEUE_CELLS;
        overflowed_ = true;
        if (log_ != nullptr)
            log_->WriteLine(QStringLiteral("RxQueue overflow: %1 unread bytes discarded").arg(excess));
    }
}

void RxRing::RxClear()
{
    // Zeroes the cells and the indexes but leaves the overflow and underrun flags. ResetIndexes
    // does the opposite for the cells and keeps them.
    cells_.fill(0);
    head_ = 0;
    tail_ = 0;
}

void RxRing::ResetIndexes()
{
    head_ = 0;
    tail_ = 0;
    overflowed_ = false;
    underrun_ = false;
}

bool RxRing::TakeOverflow()
{
    const bool was = overflowed_;
    overflowed_ = false;
    return was;
}

bool RxRing::TakeUnderrun()
{
    const bool was = underrun_;
    underrun_ = false;
    return was;
}

void RxRing::SetPointers(int head, int tail)
{
    head_ = head;
    tail_ = tail;
}

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHex(QByteArray& out, std::uint8_t b)
{
    out.append(kHexDigits[b >> 4]);
    out.append(kHexDigits[b & 0x0F]);
}

}  // namespace

void DumpRxQueue(LogFile* log, const RxRing& ring, const char* label)
{
    if (log == nullptr || !log->IsOpen() || !log->RingDumpsEnabled())
        return;
    const int r = ring.RxHeadPtr();
    const int w = ring.RxTailPtr();
    const auto& cells = ring.Cells();

    QByteArray out;
    // The bytes are listed only when the ring has not wrapped (tail at or past the head), from the
    // head through the tail cell inclusive; a wrapped ring gets only the header lines.
    out.reserve(128 + (w >= r ? (w - r + 1) * 9 : 0));
    out.append("DQ==>");
    out.append(label);
    out.append('\n');
    out.append("RxHeadPtr=");
    out.append(QByteArray::number(r));
    out.append("  RxTailPtr=");
    out.append(QByteArray::number(w));
    out.append('\n');
    if (w >= r) {
        for (int i = r; i <= w; ++i) {
            const std::uint8_t b = cells[static_cast<std::size_t>(i)];
            AppendHex(out, b);
            out.append('@');
            out.append(static_cast<char>(b));
            out.append(" -");
            // Breaks the line after each index that is a multiple of 16.
            if (i % 16 == 0)
                out.append('\n');
        }
    }
    // The dash line follows the last entry directly, as the original log did.
    out.append("---------------------------------\n");
    if (w >= r) {
        for (int i = r; i <= w; ++i) {
            const std::uint8_t b = cells[static_cast<std::size_t>(i)];
            // The second pass repeats the range with printable characters only.
            if (b >= 32 && b <= 126) {
                out.append(static_cast<char>(b));
                out.append('-');
            }
        }
    }
    out.append('\n');
    out.append("=================================\n");
    out.append('\n');
    log->WriteRaw(out);
}

}  // namespace qz
