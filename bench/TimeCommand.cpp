// time_command RUNS PROGRAM [ARGS...]
// Runs the program RUNS times (output discarded) and prints, over the runs,
//     MIN_WALL_US MEDIAN_WALL_US MIN_CPU_US MEDIAN_CPU_US MAX_RSS_KB
// Wall time is from just before the process is started to just after it has
// ended: the whole process, without a shell's own costs. CPU time is the
// process's user + system time; on a shared machine it varies much less
// than wall time. Exits 1 when the program fails.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

long long Micros(const timeval& t)
{
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec;
}

long long Median(std::vector<long long> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: time_command RUNS PROGRAM [ARGS...]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<long long> wall;
    std::vector<long long> cpu;
    long maxRss = 0;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[2], &actions, nullptr, argv + 2, environ) != 0) {
            std::perror(argv[2]);
            return 1;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        wall.push_back(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "%s failed\n", argv[2]);
            return 1;
        }
        cpu.push_back(Micros(usage.ru_utime) + Micros(usage.ru_stime));
        maxRss = std::max(maxRss, usage.ru_maxrss);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::printf("%lld %lld %lld %lld %ld\n", *std::min_element(wall.begin(), wall.end()), Median(wall),
                *std::min_element(cpu.begin(), cpu.end()), Median(cpu), maxRss);
    return 0;
}
