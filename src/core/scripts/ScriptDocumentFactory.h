#pragma once

// The script document of a board model's editor.

#include "core/scripts/ScriptDocument.h"

#include <memory>

namespace qz {

std::unique_ptr<ScriptDocument> CreateScriptDocument(const ScriptEditorProfile& profile, ProgramData& data,
                                                     Console& console, ScriptMessageSink& messages);

}  // namespace qz
