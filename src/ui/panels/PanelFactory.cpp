/*
 * Creates a model's control panel. ModelTraits gives the panel class for the fixture type, and
 * PanelClasses lists the ModelPanel classes that WindowClasses::Create receives it with.
 */
#include "ui/panels/PanelFactory.h"

#include "core/models/ModelTraits.h"
#include "ui/common/WindowClasses.h"
#include "ui/panels/TformMainGZ.h"
#include "ui/panels/TformMainGZ2.h"
#include "ui/panels/TformMainQZ.h"
#include "ui/panels/TformMainQZ2.h"
#include "ui/panels/TformMainQZ3.h"

namespace qz::ui {

namespace {

using PanelClasses = WindowClasses<ModelPanel, TformMainQZ, TformMainQZ2, TformMainQZ3, TformMainGZ, TformMainGZ2>;

}  // namespace

ControlPanelWindow* CreateControlPanel(FixtureType type, WindowContext& context, ScriptEditorWindow* editor)
{
    // The type, context and editor are passed along to Create; the header allows a nullptr result.
    return PanelClasses::Create(ModelTraits::Of(type).panelClass, type, context, editor);
}

}  // namespace qz::ui
