#pragma once

// The Qt command program (`zorvel-commands`) that the front program `zorvel`
// hands every command but `hex` to: beside the front in a build tree or a
// portable folder, under libexec/quarnzorvel/ when installed.

#include <string>
#include <vector>

namespace qz::front {

// This program's own file (argv[0] where the platform cannot say).
std::string OwnPath(const char* argv0);

// The places the command program is looked for, in order.
std::vector<std::string> CommandsProgramPlaces(const std::string& ownPath);

// Runs the command program found first with `argv` as it stands; returns
// only when that fails (after a message on stderr), or, where a process
// cannot be replaced, with the program's exit code.
int RunCommandsProgram(const std::vector<std::string>& places, char** argv);

}  // namespace qz::front
