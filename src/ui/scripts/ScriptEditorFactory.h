#pragma once

#include "core/common/DeviceStatus.h"

namespace qz::ui {

class ScriptEditorWindow;
struct WindowContext;

// The script editor of a model (the class its model row names), or nullptr.
ScriptEditorWindow* CreateScriptEditor(FixtureType type, WindowContext& context);

}  // namespace qz::ui
