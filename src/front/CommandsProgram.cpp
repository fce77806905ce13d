/*
 * Finds and starts the Qt command program. OwnPath names the running executable,
 * CommandsProgramPlaces turns its folder into candidate paths, and RunCommandsProgram starts the
 * first candidate that is a regular file, passing the front's argv unchanged.
 */
#include "front/CommandsProgram.h"

#include "hex/ExitCodes.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif
#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

#ifndef QZ_COMMANDS_FROM_FRONT
#define QZ_COMMANDS_FROM_FRONT "../libexec/quarnzorvel"
#endif

namespace qz::front {

namespace {

#if defined(_WIN32)
constexpr const char* kCommandsName = "zorvel-commands.exe";
#else
constexpr const char* kCommandsName = "zorvel-commands";
#endif

}  // namespace

std::string OwnPath(const char* argv0)
{
#if defined(__linux__)
    std::error_code error;
    // The link resolves to the real executable, so a start through a symlink on PATH still finds
    // the folder that holds the command program.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return self.string();
#elif defined(__APPLE__)
    char path[4096];
    std::uint32_t size = sizeof path;
    if (_NSGetExecutablePath(path, &size) == 0)
        return path;
#elif defined(_WIN32)
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // An n equal to MAX_PATH means the name was cut short, so the argv[0] fallback is used
    // instead.
    if (n > 0 && n < MAX_PATH)
        return std::string(path, n);
#endif
    return argv0 != nullptr ? argv0 : "";
}

std::vector<std::string> CommandsProgramPlaces(const std::string& ownPath)
{
    const std::filesystem::path folder = std::filesystem::path(ownPath).parent_path();
    // The second place is the installed one: /usr/bin/zorvel gives
    // /usr/libexec/quarnzorvel/zorvel-commands. With a bare argv[0] the folder is empty, and both
    // places are relative to the working directory.
    return {(folder / kCommandsName).string(),
            (folder / QZ_COMMANDS_FROM_FRONT / kCommandsName).lexically_normal().string()};
}

int RunCommandsProgram(const std::vector<std::string>& places, char** argv)
{
    for (const std::string& place : places) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(place, error))
            continue;
#if defined(_WIN32)
        const intptr_t code = _spawnv(_P_WAIT, place.c_str(), argv);
        if (code >= 0)
            return static_cast<int>(code);
#else
        execv(place.c_str(), argv);
#endif
        // Only the first place that exists is tried; a failed start there ends the run without
        // trying later places.
        std::fprintf(stderr, "zorvel: cannot run %s: %s\n", place.c_str(), std::strerror(errno));
        return cli::EXIT_FAILED;
    }
    std::string looked;
    for (const std::string& place : places)
        looked += "\n  " + place;
    std::fprintf(stderr, "zorvel: the command program %s is missing; this installation is incomplete. Looked for:%s\n",
                 kCommandsName, looked.c_str());
    return cli::EXIT_FAILED;
}

}  // namespace qz::front
