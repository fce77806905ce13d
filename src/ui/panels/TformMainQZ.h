#pragma once

#include "ui/panels/ModelPanel.h"

namespace qz::ui {

// The control panel of the Quarn Controller I.
class TformMainQZ : public ModelPanel {
    Q_OBJECT
public:
    TformMainQZ(WindowContext& context, ScriptEditorWindow* editor)
        : ModelPanel(TFixtureType::ftyQuarn1, context, editor)
    {
    }
};

}  // namespace qz::ui
