#pragma once

// Intel HEX text for the benchmarks: 16 data bytes a record, CR LF line
// ends, an extended linear address record at every 64 KiB, and in every
// 64 KiB block a blank gap, so that the image has 0xFF holes to fill.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace qz::bench {

struct HexLayout {
    std::uint32_t start = 0x1000;
    std::uint32_t end = 0x4C1000;  // 4.75 MiB of address space
    std::uint32_t gapEvery = 0x10000;
    std::uint32_t gapLength = 0x1000;
};

inline bool InGap(const HexLayout& layout, std::uint32_t address)
{
    return (address % layout.gapEvery) >= layout.gapEvery - layout.gapLength;
}

// The address span, in whole 64 KiB blocks, whose text is about `textBytes`:
// 45 characters per 16 data bytes, none for the gaps.
inline std::uint32_t AddressSpanForText(const HexLayout& layout, double textBytes)
{
    const double perAddress = 45.0 / 16.0 * (layout.gapEvery - layout.gapLength) / layout.gapEvery;
    const auto blocks = static_cast<std::uint32_t>(textBytes / perAddress / layout.gapEvery + 0.5);
    return std::max<std::uint32_t>(blocks, 1) * layout.gapEvery;
}

// Returns the text and, through `dataBytes`, how many data bytes it holds.
inline std::string MakeHexText(const HexLayout& layout, std::uint64_t* dataBytes)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(layout.end - layout.start) * 3);
    std::uint32_t state = 0x12345678;
    std::uint32_t upper = 0xFFFFFFFF;
    *dataBytes = 0;
    char line[64];
    auto put = [&text, &line](std::uint8_t count, std::uint16_t offset, std::uint8_t type, const std::uint8_t* data) {
        unsigned sum = count + (offset >> 8) + (offset & 0xFF) + type;
        int n = std::snprintf(line, sizeof line, ":%02X%04X%02X", count, offset, type);
        for (int i = 0; i < count; ++i) {
            n += std::snprintf(line + n, sizeof line - n, "%02X", data[i]);
            sum += data[i];
        }
        std::snprintf(line + n, sizeof line - n, "%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
        text += line;
    };
    for (std::uint32_t a = layout.start; a < layout.end; a += 16) {
        if (InGap(layout, a))
            continue;
        if ((a >> 16) != upper) {
            upper = a >> 16;
            const std::uint8_t ext[2] = {static_cast<std::uint8_t>(upper >> 8), static_cast<std::uint8_t>(upper)};
            put(2, 0, 4, ext);
        }
        std::uint8_t data[16];
        for (std::uint8_t& b : data) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            b = static_cast<std::uint8_t>(state);
        }
        put(16, static_cast<std::uint16_t>(a & 0xFFFF), 0, data);
        *dataBytes += 16;
    }
    put(0, 0, 1, nullptr);
    return text;
}

}  // namespace qz::bench
