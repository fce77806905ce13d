#pragma once

// Exit codes of every `zorvel` command.

namespace qz::cli {

inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_FAILED = 1;    // the operation ran and failed
inline constexpr int EXIT_USAGE = 2;     // the command line was wrong
inline constexpr int EXIT_NO_BOARD = 3;  // no board, or not the one selected

}  // namespace qz::cli
