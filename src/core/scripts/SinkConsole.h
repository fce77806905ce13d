#pragma once

// A console whose lines go to a reply sink's console (the command window in
// the program), so word echoes land where the status texts land.

#include "core/common/Console.h"
#include "core/link/ReplyInterpreter.h"

namespace qz {

class SinkConsole : public Console {
public:
    explicit SinkConsole(ReplySink& sink) : sink_(sink) {}
    void AddConsoleLine(const QString& text, ConsoleColour /*colour*/) override { sink_.AddConsoleLine(text); }

private:
    ReplySink& sink_;
};

}  // namespace qz
