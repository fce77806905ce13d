#pragma once

// Intel HEX lines for tests, with correct checksums.

#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace qz::test {

inline QByteArray HexRecord(std::uint8_t type, std::uint16_t offset, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(offset >> 8),
                                    static_cast<std::uint8_t>(offset), type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (const std::uint8_t b : bytes)
        sum += b;
    bytes.push_back(static_cast<std::uint8_t>(0x100 - (sum & 0xFF)));
    // One line in one allocation: fixtures build thousands of them.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    QByteArray line(static_cast<qsizetype>(1 + 2 * bytes.size()), ':');
    char* at = line.data() + 1;
    for (const std::uint8_t b : bytes) {
        *at++ = kDigits[b >> 4];
        *at++ = kDigits[b & 0xF];
    }
    return line;
}

inline QByteArray DataRecord(std::uint16_t offset, const std::vector<std::uint8_t>& data)
{
    return HexRecord(0, offset, data);
}

inline QByteArray LinearAddressRecord(std::uint16_t upper)
{
    return HexRecord(4, 0, {static_cast<std::uint8_t>(upper >> 8), static_cast<std::uint8_t>(upper)});
}

inline QByteArray EndOfFileRecord()
{
    return HexRecord(1, 0, {});
}

// Data records of 16 bytes for [from, to), each byte the low byte of its
// address, one line each.
inline QByteArray CountingDataRecords(std::uint16_t from, std::uint16_t to)
{
    QByteArray text;
    for (std::uint32_t a = from; a < to; a += 16) {
        std::vector<std::uint8_t> bytes(16);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(a + i);
        text += DataRecord(static_cast<std::uint16_t>(a), bytes) + "\n";
    }
    return text;
}

// Lines joined with the given line end (also after the last line).
inline QByteArray HexFile(std::initializer_list<QByteArray> lines, const QByteArray& eol = "\n")
{
    QByteArray out;
    for (const QByteArray& l : lines)
        out += l + eol;
    return out;
}

}  // namespace qz::test
