#pragma once

// `zorvel hex`: imports a HEX file with the given ranges as program memory,
// as the upgrade does, and writes the image from the lowest start to the
// highest end. Runs in the front program `zorvel` (no Qt) and, for the
// same words, in the Qt command program's command table.

#include <string>
#include <string_view>
#include <vector>

namespace qz {

class HexCommandOutput {
public:
    virtual ~HexCommandOutput() = default;
    virtual void Out(std::string_view utf8) = 0;
    virtual void Err(std::string_view utf8) = 0;
};

// The words after "hex"; returns the exit code.
int RunHexCommand(const std::vector<std::string>& args, HexCommandOutput& io);

}  // namespace qz
