// The libFuzzer program: one binary for every entry; QZ_FUZZ_TARGET names
// the one to run (fuzz/run.sh sets it).

#include "FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

namespace {

const qz::fuzz::Target* g_target = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    const char* name = std::getenv("QZ_FUZZ_TARGET");
    g_target = name != nullptr ? qz::fuzz::FindTarget(name) : nullptr;
    if (g_target == nullptr) {
        std::fprintf(stderr, "Set QZ_FUZZ_TARGET to one of:");
        for (const qz::fuzz::Target& t : qz::fuzz::Targets())
            std::fprintf(stderr, " %.*s", static_cast<int>(t.name.size()), t.name.data());
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    g_target->run(qz::fuzz::Input(data, size));
    return 0;
}
