#pragma once

#include "core/common/DeviceStatus.h"

namespace qz::ui {

class ControlPanelWindow;
class ScriptEditorWindow;
struct WindowContext;

// The control panel of a model (the class its model row names; its editor is
// the model's script editor), or nullptr.
ControlPanelWindow* CreateControlPanel(FixtureType type, WindowContext& context, ScriptEditorWindow* editor);

}  // namespace qz::ui
