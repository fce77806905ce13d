#pragma once

#include "core/scripts/ScriptMessages.h"

#include <QStringList>

namespace qz::test {

// Collects the error texts a script document reports.
class FakeScriptMessages : public ScriptMessageSink {
public:
    void ShowScriptError(const QString& text) override { errors << text; }
    QStringList errors;
};

}  // namespace qz::test
