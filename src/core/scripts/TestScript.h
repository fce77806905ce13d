#pragma once

// The fixed three-word test script of the Quarn Controller III editor
// (`GenerateScript`), which the command window writes for service work.

#include "core/common/Console.h"
#include "core/common/ProgramData.h"
#include "core/scripts/ScriptMessages.h"

#include <QString>

namespace qz {

// Motor 1 forward at full speed and motor 2 off at 0.0 s, motor 1's sensor
// in use at 0.1 s, a restart at 60.0 s; each word echoed with "SAVE". The
// file is written whole or not at all; a failure is reported.
bool GenerateScript(const QString& path, ProgramData& data, Console& console, ScriptMessageSink& messages);

}  // namespace qz
