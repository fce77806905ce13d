/*
 * Creates the script document that matches a profile's word form. The QZ2 form gets its own
 * document, and the 32-, 64- and 40-bit forms share the WordFormDocument template.
 */
#include "core/scripts/ScriptDocumentFactory.h"

#include "core/scripts/ScriptDocumentQZ2.h"
#include "core/scripts/ScriptForm32.h"
#include "core/scripts/ScriptWideForm.h"
#include "core/scripts/WordFormDocument.h"

namespace qz {

std::unique_ptr<ScriptDocument> CreateScriptDocument(const ScriptEditorProfile& profile, ProgramData& data,
                                                     Console& console, ScriptMessageSink& messages)
{
    switch (profile.form) {
    case ScriptWordForm::Word32:
        return std::make_unique<WordFormDocument<ScriptForm32>>(profile, data, console, messages);
    case ScriptWordForm::Word64:
        return std::make_unique<WordFormDocument<ScriptForm64>>(profile, data, console, messages);
    case ScriptWordForm::WordQZ2: return std::make_unique<ScriptDocumentQZ2>(profile, data, console, messages);
    // Word40, like any form value not listed in the switch, falls through to the 40-bit document
    // below.
    case ScriptWordForm::Word40: break;
    }
    return std::make_unique<WordFormDocument<ScriptForm40>>(profile, data, console, messages);
}

}  // namespace qz
