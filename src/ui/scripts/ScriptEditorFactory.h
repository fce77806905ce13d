#pragma once

#include "core/common/DeviceStatus.h"

namespace qz::ui {

class ScriptEditorWindow;
struct WindowContext;

// The script editor of a model.
ScriptEditorWindow* CreateScriptEditor(TFixtureType type, WindowContext& context);

}  // namespace qz::ui
