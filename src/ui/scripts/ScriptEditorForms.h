#pragma once

// The five script editors: one family, each built from its model's profile
// and layout by ScriptEditorForm.

#include "ui/scripts/ScriptEditorForm.h"

namespace qz::ui {

template <TFixtureType M>
class TformScript : public ScriptEditorForm {
public:
    explicit TformScript(WindowContext& context) : ScriptEditorForm(M, context) {}
};

using TformScriptQZ1 = TformScript<TFixtureType::ftyQuarn1>;
using TformScriptQZ2 = TformScript<TFixtureType::ftyQuarn2>;
using TformScriptQZ3 = TformScript<TFixtureType::ftyQuarn3>;
using TformScriptGZ = TformScript<TFixtureType::ftyGlenk1>;
using TformScriptGZ2 = TformScript<TFixtureType::ftyGlenk2>;

}  // namespace qz::ui
