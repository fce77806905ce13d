#pragma once

#include "ui/scripts/ScriptEditorForm.h"

namespace qz::ui {

// The script editor of the Glenk Controller II: its model's row, ScriptEditorProfile
// and ScriptEditorLayout say what it holds; the class gives the window its
// documented name.
class TformScriptGZ2 final : public ScriptEditorForm {
    Q_OBJECT
public:
    using ScriptEditorForm::ScriptEditorForm;
};

}  // namespace qz::ui
