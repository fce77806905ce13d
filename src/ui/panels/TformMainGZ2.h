#pragma once

#include "ui/panels/ModelPanel.h"

namespace qz::ui {

// The control panel of the Glenk Controller II: its model's row and PanelProfile say
// what it holds; the class gives the window its documented name.
class TformMainGZ2 final : public ModelPanel {
    Q_OBJECT
public:
    using ModelPanel::ModelPanel;
};

}  // namespace qz::ui
