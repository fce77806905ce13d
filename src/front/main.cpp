// `zorvel`: runs `hex` itself, without Qt (loading Qt alone costs more than
// importing a firmware file), and hands every other command line, as it
// stands, to the Qt command program.

#include "front/CommandsProgram.h"
#include "hex/HexImageCommand.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

class StdOutput : public qz::HexCommandOutput {
public:
    void Out(std::string_view utf8) override { std::fwrite(utf8.data(), 1, utf8.size(), stdout); }
    void Err(std::string_view utf8) override { std::fwrite(utf8.data(), 1, utf8.size(), stderr); }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "hex") == 0) {
        const std::vector<std::string> args(argv + 2, argv + argc);
        StdOutput output;
        const int code = qz::RunHexCommand(args, output);
        std::fflush(stdout);
        return code;
    }
    return qz::front::RunCommandsProgram(qz::front::CommandsProgramPlaces(qz::front::OwnPath(argv[0])), argv);
}
