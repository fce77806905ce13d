#pragma once

// The script document of the Quarn Controller II editor: one 64-bit word of
// its own layout per line, 100 line records held by the editor itself, a
// budget of 95 lines. It does not use ScriptState.

#include "core/scripts/ScriptDocument.h"
#include "core/scripts/ScriptLineList.h"

#include <cstdint>
#include <vector>

namespace qz {

class ScriptDocumentQZ2 : public ScriptDocument {
public:
    ScriptDocumentQZ2(const ScriptEditorProfile& profile, ProgramData& data, Console& console,
                      ScriptMessageSink& messages);

    int LineIndex() const override { return list_.LineIndex(); }
    int TotalLines() const override { return list_.TotalLines(); }
    // Times show in the locale's shortest form ("2.5").
    QString TimeText(int tenths) const override;

    ScriptLineView ShowEditor(int scriptMemory) override;
    ScriptLineView ClearScript() override;
    // An LED line takes the brightness of the changed LED groups (LEDs 1-4,
    // 5-8, 9-10): one line per group, or group 1 when none changed.
    ScriptEditOutcome InsertAfter(const ScriptControls& controls) override;

    bool SaveFile(const QString& path) override;
    ScriptEditOutcome LoadFile(const QString& path) override;

    void BeginRetrieve() override;
    bool AddReceivedWord(std::span<const std::uint8_t> payload) override;
    QList<QByteArray> WordRecords(WordPlace place) const override;

    ScriptLineInfo LineInfo(int i) const override;

    // A word from the board, added as a line at once; true on an end word.
    bool AddScriptCMD(std::uint64_t word);
    const Script64RecType& Line(int i) const { return list_.At(i); }

protected:
    void MarkLEDChange(int n) override;
    bool StoreCurrentLine(const ScriptControls& controls) override;
    void MoveLine(bool forward) override { list_.Move(forward); }
    bool DeleteLine() override { return list_.Delete(); }
    ScriptLineView ShowLine(int i) override;
    void AfterLinesChanged() override;
    ScriptLineOps& LineOps() override { return lineOps_; }

private:
    Script64RecType BuildLine(const ScriptControls& controls, int tenths, int group) const;
    int GroupToRebuild(const ScriptControls& controls) const;
    std::vector<int> ChangedGroups(std::uint16_t changes) const;

    std::vector<Script64RecType> records_;  // the editor's line records
    ScriptLineList<Script64RecType> list_;
    ScriptLineOpsOf<Script64RecType> lineOps_{list_};
    std::uint16_t ledChanges_ = 0;
    bool shown_ = false;
};

}  // namespace qz
