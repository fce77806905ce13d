#include "ui/panels/PanelFactory.h"

#include "ui/panels/TformMainGZ.h"
#include "ui/panels/TformMainGZ2.h"
#include "ui/panels/TformMainQZ.h"
#include "ui/panels/TformMainQZ2.h"
#include "ui/panels/TformMainQZ3.h"

namespace qz::ui {

ControlPanelWindow* CreateControlPanel(TFixtureType type, WindowContext& context, ScriptEditorWindow* editor)
{
    switch (type) {
    case TFixtureType::ftyQuarn1: return new TformMainQZ(context, editor);
    case TFixtureType::ftyQuarn2: return new TformMainQZ2(context, editor);
    case TFixtureType::ftyQuarn3: return new TformMainQZ3(context, editor);
    case TFixtureType::ftyGlenk1: return new TformMainGZ(context, editor);
    case TFixtureType::ftyGlenk2: return new TformMainGZ2(context, editor);
    default: return nullptr;
    }
}

}  // namespace qz::ui
