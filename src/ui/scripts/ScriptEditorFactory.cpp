/*
 * Creates a model's script editor. ModelTraits gives the editor class for the fixture type, and
 * EditorClasses lists the ScriptEditorForm classes that WindowClasses::Create receives it with.
 */
#include "ui/scripts/ScriptEditorFactory.h"

#include "core/models/ModelTraits.h"
#include "ui/common/WindowClasses.h"
#include "ui/common/WindowContext.h"
#include "ui/scripts/TformScriptGZ.h"
#include "ui/scripts/TformScriptGZ2.h"
#include "ui/scripts/TformScriptQZ1.h"
#include "ui/scripts/TformScriptQZ2.h"
#include "ui/scripts/TformScriptQZ3.h"

namespace qz::ui {

namespace {

using EditorClasses =
    WindowClasses<ScriptEditorForm, TformScriptQZ1, TformScriptQZ2, TformScriptQZ3, TformScriptGZ, TformScriptGZ2>;

}  // namespace

ScriptEditorWindow* CreateScriptEditor(FixtureType type, WindowContext& context)
{
    // The header allows a nullptr result; the type and context are passed on to the class created.
    return EditorClasses::Create(ModelTraits::Of(type).editorClass, type, context);
}

}  // namespace qz::ui
