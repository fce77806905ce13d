#pragma once

#include "ui/panels/ModelPanel.h"

namespace qz::ui {

// The control panel of the Quarn Controller II.
class TformMainQZ2 : public ModelPanel {
    Q_OBJECT
public:
    TformMainQZ2(WindowContext& context, ScriptEditorWindow* editor)
        : ModelPanel(TFixtureType::ftyQuarn2, context, editor)
    {
    }
};

}  // namespace qz::ui
