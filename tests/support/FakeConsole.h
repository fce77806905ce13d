/*
 * A console double: each AddConsoleLine call appends its text and colour to the public lines list
 * in call order, duplicates included.
 */
#pragma once

#include "core/common/Console.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qz::test {

// Collects console lines with their colours.
class FakeConsole : public Console {
public:
    struct Line {
        QString text;
        ConsoleColour colour;
    };

    void AddConsoleLine(const QString& text, ConsoleColour colour) override { lines.append({text, colour}); }

    // Returns the texts in the same order with the colours dropped, for comparing against plain
    // expected lists.
    QStringList Texts() const
    {
        QStringList out;
        for (const Line& l : lines)
            out << l.text;
        return out;
    }

    QList<Line> lines;
};

}  // namespace qz::test
