#pragma once

#include "ui/panels/ModelPanel.h"

namespace qz::ui {

// The control panel of the Quarn Controller III.
class TformMainQZ3 : public ModelPanel {
    Q_OBJECT
public:
    TformMainQZ3(WindowContext& context, ScriptEditorWindow* editor)
        : ModelPanel(TFixtureType::ftyQuarn3, context, editor)
    {
    }
};

}  // namespace qz::ui
