#pragma once

// The board's script memory: the words the PC stores one by one (0x23), in
// the byte order they travel in when stored, handed back in the byte order
// of a retrieval (0x22), and laid out as the board keeps them in flash.
//
//   form    stored (PC → board)             retrieved (board → PC)
//   32-bit  most significant byte first      most significant byte first
//   40-bit  CMD, Data least significant 1st  CMD, Data most significant first
//   64-bit  least significant byte first     most significant byte first
//
// In flash a 40-bit word is five bytes, Data least significant byte first and
// then the code byte; 32-bit and 64-bit words keep their stored order.

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace qz {

class SimScriptStore {
public:
    enum class StoreResult { Stored, WrongSize, Full };

    SimScriptStore(int wordBytes, int capacityWords) : wordBytes_(wordBytes), capacity_(capacityWords) {}

    StoreResult Store(const QByteArray& payload);
    void Reset() { words_.clear(); }

    int Count() const { return static_cast<int>(words_.size()); }
    int Capacity() const { return capacity_; }
    int WordBytes() const { return wordBytes_; }

    // Word i as it was stored.
    const QByteArray& Word(int i) const { return words_.at(static_cast<std::size_t>(i)); }
    // Payload of the retrieval reply for word i.
    QByteArray RetrievePayload(int i) const;
    // Word i as the flash holds it, and every stored word so, one after the
    // other (FlashBytes long).
    QByteArray FlashWord(int i) const;
    QByteArray FlashImage() const;
    int FlashBytes() const { return Count() * wordBytes_; }

private:
    int wordBytes_;
    int capacity_;
    std::vector<QByteArray> words_;  // as stored
};

}  // namespace qz
