// Writes the benchmark's HEX file: make_bench_hex OUT.hex
// Prints the range to give `zorvel hex` and `srec_cat` and the data size.
#include "HexGenerator.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_bench_hex OUT.hex\n");
        return 2;
    }
    const qz::bench::HexLayout layout;
    std::uint64_t dataBytes = 0;
    const std::string text = qz::bench::MakeHexText(layout, &dataBytes);
    std::FILE* f = std::fopen(argv[1], "wb");
    if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("%X %X %llu %zu\n", layout.start, layout.end, static_cast<unsigned long long>(dataBytes), text.size());
    return 0;
}
