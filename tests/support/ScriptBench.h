#pragma once

// A script document of one model with everything around it, driven the way
// an editor window drives it: its controls follow every line shown.

#include "support/FakeConsole.h"
#include "support/FakeScriptMessages.h"

#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptDocumentFactory.h"

#include <QLocale>
#include <QString>

#include <memory>

namespace qz::test {

struct ScriptBench {
    explicit ScriptBench(const char* model, int scriptMemory = 64)
        : doc(CreateScriptDocument(*ScriptProfileByName(QString::fromLatin1(model)), data, console, messages))
    {
        doc->SetLocale(QLocale::c());
        Follow(doc->ShowEditor(scriptMemory));
    }

    // The controls take what a shown line says.
    void Follow(const ScriptLineView& view) { ApplyLineView(controls, view, doc->DefaultControls()); }
    void Follow(const ScriptEditOutcome& outcome)
    {
        if (outcome.shown)
            Follow(*outcome.shown);
        if (outcome.timeText)
            controls.timeText = *outcome.timeText;
    }

    // Sets the instruction and time and presses "Insert After".
    ScriptEditOutcome Insert(std::uint8_t instruction, const QString& time)
    {
        controls.instruction = instruction;
        controls.timeText = time;
        const ScriptEditOutcome outcome = doc->InsertAfter(controls);
        Follow(outcome);
        return outcome;
    }
    ScriptEditOutcome Insert(std::uint8_t instruction, int tenths)
    {
        return Insert(instruction, doc->TimeText(tenths));
    }
    ScriptEditOutcome Next()
    {
        const ScriptEditOutcome outcome = doc->Next(controls);
        Follow(outcome);
        return outcome;
    }
    ScriptEditOutcome Previous()
    {
        const ScriptEditOutcome outcome = doc->Previous(controls);
        Follow(outcome);
        return outcome;
    }
    ScriptEditOutcome Delete()
    {
        const ScriptEditOutcome outcome = doc->Delete();
        Follow(outcome);
        return outcome;
    }

    ProgramData data;
    FakeConsole console;
    FakeScriptMessages messages;
    std::unique_ptr<ScriptDocument> doc;
    ScriptControls controls;
};

}  // namespace qz::test
