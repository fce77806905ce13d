#include "scripts/ScriptEditorFactory.h"

#include "app/WindowContext.h"
#include "panels/ModelWindows.h"

namespace qz::ui {

namespace {

// An editor whose controls are not built yet: caption and size.
class BareScriptEditor : public ScriptEditorWindow {
public:
    explicit BareScriptEditor(TFixtureType type) : ScriptEditorWindow(type) { AddPlaceholderLabel(); }
};

}  // namespace

ScriptEditorWindow* CreateScriptEditor(TFixtureType type, WindowContext& /*context*/)
{
    return new BareScriptEditor(type);
}

}  // namespace qz::ui
