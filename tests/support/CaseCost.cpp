/*
 * Times each test case with a gtest listener that reads wall-clock and CPU time when a case starts
 * and again when it ends, then appends one line per case to the file named by QZ_CASE_COST.
 * Nothing is installed when the variable is unset or empty, or when the file cannot be opened for
 * appending.
 */
#include "support/CaseCost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace qz::test {
namespace {

// Adds user and system time, in ms, for this process and for its reaped children together.
double CpuMs()
{
    double ms = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        for (const timeval& t : {usage.ru_utime, usage.ru_stime})
            ms += t.tv_sec * 1000.0 + t.tv_usec / 1000.0;
    }
    return ms;
}

class CaseCost : public ::testing::EmptyTestEventListener {
public:
    explicit CaseCost(std::FILE* out) : out_(out) {}
    // gtest deletes the listeners appended to it, so this destructor is where the file gets
    // closed.
    ~CaseCost() override { std::fclose(out_); }

    void OnTestStart(const ::testing::TestInfo&) override
    {
        wall_ = std::chrono::steady_clock::now();
        cpu_ = CpuMs();
    }
    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_).count();
        // The CPU figure is a difference of two process-wide totals, so work done by other threads
        // during the case is counted too.
        std::fprintf(out_, "%8.1f %8.1f %s.%s\n", wall, CpuMs() - cpu_, info.test_suite_name(), info.name());
        std::fflush(out_);
    }

private:
    std::FILE* out_;
    std::chrono::steady_clock::time_point wall_;
    double cpu_ = 0;
};

}  // namespace

void InstallCaseCost()
{
    const char* path = std::getenv("QZ_CASE_COST");
    if (path == nullptr || *path == '\0')
        return;
    if (std::FILE* out = std::fopen(path, "a"))
        ::testing::UnitTest::GetInstance()->listeners().Append(new CaseCost(out));
}

}  // namespace qz::test
