#pragma once

// Where a script document reports a problem: the editor shows each as an
// error box with an OK button; the command line prints it.

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace qz {

inline QString ScriptNoMemoryText()
{
    return QCoreApplication::translate("qz::ScriptMessages", "No memory left, you must delete commands!");
}
inline QString ScriptNothingToDeleteText()
{
    return QCoreApplication::translate("qz::ScriptMessages",
                                       "There is no line to delete: the script holds only its working line.");
}
// The line list is full: %1 the lines it holds.
inline QString ScriptListFullText()
{
    return QCoreApplication::translate(
        "qz::ScriptMessages", "The script already holds the %1 lines this editor can take; delete lines first.");
}

class ScriptMessageSink {
public:
    virtual ~ScriptMessageSink() = default;
    virtual void ShowScriptError(const QString& text) = 0;
};

// Keeps the problems for whoever prints them afterwards (the command line).
class CollectedScriptMessages : public ScriptMessageSink {
public:
    void ShowScriptError(const QString& text) override { texts << text; }
    QStringList texts;
};

}  // namespace qz
