/*
 * Keeps the words in arrival order exactly as stored and derives the retrieval and flash byte
 * orders from them on each call, using the word size fixed at construction.
 */
#include "sim/SimScriptStore.h"

#include <algorithm>

namespace qz {

namespace {

constexpr int kWord40 = 5;
constexpr int kWord64 = 8;

QByteArray Reversed(QByteArray bytes)
{
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

}  // namespace

SimScriptStore::StoreResult SimScriptStore::Store(const QByteArray& payload)
{
    // Size is checked before capacity, so a wrong-sized payload sent to a full store reports
    // WrongSize.
    if (payload.size() != wordBytes_)
        return StoreResult::WrongSize;
    if (Count() >= capacity_)
        return StoreResult::Full;
    words_.push_back(payload);
    return StoreResult::Stored;
}

QByteArray SimScriptStore::RetrievePayload(int i) const
{
    const QByteArray& word = words_.at(static_cast<std::size_t>(i));
    switch (wordBytes_) {
    // The code byte stays first and the four data bytes are reversed: C d0 d1 d2 d3 becomes C d3
    // d2 d1 d0.
    case kWord40: return word.left(1) + Reversed(word.mid(1));
    case kWord64: return Reversed(word);
    // Any other word size is handed back in its stored order.
    default: return word;
    }
}

QByteArray SimScriptStore::FlashWord(int i) const
{
    const QByteArray& word = words_.at(static_cast<std::size_t>(i));
    // The code byte moves to the end: C d0 d1 d2 d3 becomes d0 d1 d2 d3 C.
    return wordBytes_ == kWord40 ? word.mid(1) + word.left(1) : word;
}

QByteArray SimScriptStore::FlashImage() const
{
    QByteArray image;
    image.reserve(FlashBytes());
    for (int i = 0; i < Count(); ++i)
        image += FlashWord(i);
    return image;
}

}  // namespace qz
