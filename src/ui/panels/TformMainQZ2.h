#pragma once

#include "ui/panels/ModelPanel.h"

namespace qz::ui {

// The control panel of the Quarn Controller II: its model's row and PanelProfile say
// what it holds; the class gives the window its documented name.
class TformMainQZ2 final : public ModelPanel {
    Q_OBJECT
public:
    using ModelPanel::ModelPanel;
};

}  // namespace qz::ui
