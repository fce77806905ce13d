#pragma once

// A script line in a few words, as the editors' line overview lists it:
// "LED 3 Pulse1 80 %", "Motor 1 forward 50 %", "Wait sensor 2", "Stop
// script". Made from what the line's words carry, in the model's terms.

#include "core/scripts/ScriptEditorProfile.h"
#include "core/scripts/ScriptLineInfo.h"

#include <QString>

namespace qz {

QString ScriptLineSummary(const ScriptLineInfo& line, const ScriptEditorProfile& profile);
// What a wait line waits for: "sensor 2", "blue LED".
QString WaitEventText(int event, const ScriptEditorProfile& profile);
// The name of a style ordinal in the model's style lists.
QString ScriptStyleName(int style, const ScriptEditorProfile& profile);

}  // namespace qz
