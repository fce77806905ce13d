#pragma once

#include "ui/panels/ModelPanel.h"

namespace qz::ui {

// The control panel of the Glenk Controller II.
class TformMainGZ2 : public ModelPanel {
    Q_OBJECT
public:
    TformMainGZ2(WindowContext& context, ScriptEditorWindow* editor)
        : ModelPanel(TFixtureType::ftyGlenk2, context, editor)
    {
    }
};

}  // namespace qz::ui
