#pragma once

// `--lock-wait SECONDS`: how long a station waits for the shared
// serial-number list while another station holds it (`serial-number draw`,
// `provision`). A production line with many stations sets it to what a
// draw may take there.

#include <QString>

#include <chrono>
#include <optional>

namespace qz::cli {

class CommandLine;

inline constexpr double MAX_LOCK_WAIT_SECONDS = 3600;

void AddLockWaitOption(CommandLine& line);
// An empty text when the value is good or not given, else the problem.
QString CheckLockWait(const CommandLine& line);
// The wait asked for, else `fallback`.
std::chrono::milliseconds LockWait(const CommandLine& line, std::chrono::milliseconds fallback);

}  // namespace qz::cli
