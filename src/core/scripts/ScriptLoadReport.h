#pragma once

// What loading a script file could not keep. A file carries no word form,
// so a file of another model loads as lines that mean nothing, and words the
// editor cannot show as lines would be gone at the next save: both are
// counted here, with the places of the words (counted from 1), so they are
// told to the user instead of disappearing.

#include <QString>
#include <QStringList>

#include <vector>

namespace qz {

struct ScriptEditorProfile;

struct ScriptLoadReport {
    qint64 fileWords = 0;      // whole words in the file
    int trailingBytes = 0;     // bytes after the last whole word
    std::vector<int> foreign;  // words whose instruction code the model does not use
    std::vector<int> notKept;  // words the loaded lines do not hold as they are
    int afterEnd = 0;          // words after the script's end line, not loaded
    int firstAfterEnd = 0;

    // The file is of the model's word form: whole words, codes the model uses.
    bool FitsModel() const { return trailingBytes == 0 && foreign.empty(); }
    // Saving writes back every word of the file (an added stop word aside).
    bool KeepsEverything() const { return FitsModel() && notKept.empty() && afterEnd == 0; }

    // "not a <board> script file: <why>"; empty when the file fits.
    QString Misfit(const ScriptEditorProfile& profile) const;
    // What was not kept, one sentence each; empty when everything was.
    QStringList Losses() const;
    // The editor's one message for the file; empty when everything was kept.
    QString Text(const QString& shownPath, const ScriptEditorProfile& profile) const;
};

// "word 3", or "words 3, 7, 9" with at most a few places and "…".
QString WordPlaces(const std::vector<int>& places);

}  // namespace qz
