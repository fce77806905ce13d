#pragma once

// A promise the code under fuzzing must keep; when it does not, the input is
// a finding: the failure is printed and the process aborts, which libFuzzer
// records as a crash and the corpus replay as a failed test.

#include <QString>

namespace qz::fuzz {

[[noreturn]] void CheckFailed(const char* condition, const char* file, int line, const QString& detail);

}  // namespace qz::fuzz

#define QZ_FUZZ_CHECK(condition, detail)                                                                               \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::qz::fuzz::CheckFailed(#condition, __FILE__, __LINE__, QString(detail));                                  \
    } while (false)
