#pragma once

// Where status lines, echoes and plain board text are shown: the command
// window's console in the program, a list in tests, stderr in the CLI.

#include <QString>

namespace qz {

enum class ConsoleColour { Black, Blue, Red };

class Console {
public:
    virtual ~Console() = default;
    virtual void AddConsoleLine(const QString& text, ConsoleColour colour) = 0;
    // False for a console that drops its lines unread (the command line's
    // quiet ones): callers with many lines to echo may skip composing them.
    virtual bool Shows() const { return true; }
};

// A console whose lines nobody reads (file commands, dumps, fuzzing).
class DroppedConsole : public Console {
public:
    void AddConsoleLine(const QString&, ConsoleColour) override {}
    bool Shows() const override { return false; }
};

// Adds a line in blue: text a board printed between its frames.
inline void WriteConsoleLine(Console& console, const QString& text)
{
    console.AddConsoleLine(text, ConsoleColour::Blue);
}

}  // namespace qz
