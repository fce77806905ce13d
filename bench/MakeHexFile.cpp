// Writes the benchmark's HEX file: make_bench_hex OUT.hex [TEXT_MB]
// TEXT_MB: about how many MiB of text (default: 4.75 MiB of address space,
// about 12 MiB of text). Prints the range to give `zorvel hex` and
// `srec_cat`, the data size and the text size.
#include "HexGenerator.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_bench_hex OUT.hex [TEXT_MB]\n");
        return 2;
    }
    qz::bench::HexLayout layout;
    if (argc == 3) {
        const double mb = std::atof(argv[2]);
        if (!(mb > 0 && mb <= 512)) {
            std::fprintf(stderr, "make_bench_hex: TEXT_MB from 0 to 512\n");
            return 2;
        }
        layout.end = layout.start + qz::bench::AddressSpanForText(layout, mb * 1024 * 1024);
    }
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
