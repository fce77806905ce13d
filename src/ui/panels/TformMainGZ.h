#pragma once

#include "ui/panels/ModelPanel.h"

namespace qz::ui {

// The control panel of the Glenk Controller I.
class TformMainGZ : public ModelPanel {
    Q_OBJECT
public:
    TformMainGZ(WindowContext& context, ScriptEditorWindow* editor)
        : ModelPanel(TFixtureType::ftyGlenk1, context, editor)
    {
    }
};

}  // namespace qz::ui
