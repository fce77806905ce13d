#pragma once

// Where a script document reports a problem: the editor shows each as an
// error box with an OK button; the command line prints it.

#include <QString>

namespace qz {

inline const QString SCRIPT_NO_MEMORY_TEXT = QStringLiteral("No memory left, you must delete commands!");

class ScriptMessageSink {
public:
    virtual ~ScriptMessageSink() = default;
    virtual void ShowScriptError(const QString& text) = 0;
};

}  // namespace qz
