#include "panels/PanelFactory.h"

#include "app/WindowContext.h"
#include "panels/ModelWindows.h"

namespace qz::ui {

namespace {

// A panel whose controls are not built yet: caption, size and closing rule.
class BarePanel : public ControlPanelWindow {
public:
    BarePanel(TFixtureType type, ScriptEditorWindow* editor) : ControlPanelWindow(type, editor)
    {
        AddPlaceholderLabel();
    }
};

}  // namespace

ControlPanelWindow* CreateControlPanel(TFixtureType type, WindowContext& /*context*/, ScriptEditorWindow* editor)
{
    return new BarePanel(type, editor);
}

}  // namespace qz::ui
