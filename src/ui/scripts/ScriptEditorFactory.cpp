#include "ui/scripts/ScriptEditorFactory.h"

#include "ui/common/WindowContext.h"
#include "ui/scripts/ScriptEditorForms.h"

namespace qz::ui {

ScriptEditorWindow* CreateScriptEditor(TFixtureType type, WindowContext& context)
{
    switch (type) {
    case TFixtureType::ftyQuarn1: return new TformScriptQZ1(context);
    case TFixtureType::ftyQuarn2: return new TformScriptQZ2(context);
    case TFixtureType::ftyQuarn3: return new TformScriptQZ3(context);
    case TFixtureType::ftyGlenk1: return new TformScriptGZ(context);
    case TFixtureType::ftyGlenk2: return new TformScriptGZ2(context);
    default: return nullptr;  // no board of this model has an editor
    }
}

}  // namespace qz::ui
