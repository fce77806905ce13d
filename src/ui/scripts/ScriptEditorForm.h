#pragma once

// The script editor of one board model, built from the model's profile and
// layout: the motor, LED and line panels under the "Script Action" menu. It
// is a thin skin on a ScriptDocument: it hands over what its controls hold,
// shows the line views it gets back, shows the document's problems in error
// boxes, and runs the board items through ScriptBoardActions (operations it
// starts and observes; it never waits). Before a script the user has not
// saved is replaced or closed, it asks Save / Discard / Cancel. Its dialogs
// run under a DialogScope, so a board going away meanwhile never frees it
// under them.

#include "core/panels/FeatureListOpening.h"
#include "core/scripts/ScriptControls.h"
#include "core/scripts/ScriptDocument.h"
#include "core/scripts/ScriptMessages.h"
#include "core/scripts/SinkConsole.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/ModelWindows.h"
#include "ui/scripts/ScriptBoardActions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QTableView;
class QUndoStack;
class QMimeData;
class QMenuBar;
class QTimer;

namespace qz::ui {

class ClientArea;
class FeatureCheckList;
class ScriptLedPanel;
class ScriptLinePanel;
class ScriptMotorPanel;
class ScriptOverviewModel;
class TimelineView;
struct ScriptEditorLayout;
struct WindowContext;

class ScriptEditorForm : public ScriptEditorWindow, public ScriptMessageSink {
    Q_OBJECT
public:
    ScriptEditorForm(FixtureType type, WindowContext& context);
    ~ScriptEditorForm() override;

    ScriptDocument& Document() { return *document_; }
    ScriptBoardActions& Board() { return *board_; }
    // The script differs from what was last saved, loaded, stored on the
    // board or retrieved from it (an empty script has nothing to lose).
    bool HasUnsavedScript() const;
    // The save and open dialogs (tests answer them).
    void SetFileDialog(FileDialogFunction dialog) { fileDialog_ = std::move(dialog); }

    // ---- what the board sends to the open editor
    void AddScriptWord32(std::uint32_t word) override;
    void AddScriptWord40(const Uint40& word) override;
    void AddScriptWord64(std::uint64_t word) override;
    void SetMenuCheck(MenuMark mark, bool checked) override;
    void BoardGone() override;
    void BoardBack() override;
    bool HoldsUnsavedScript() const override;
    bool ConfirmDiscard(const QString& what) override;
    QStringList RunningJobs() const override;

    // ---- ScriptMessageSink: the document's problems as error boxes
    void ShowScriptError(const QString& text) override;

    // ---- "Script Action"
    void StoreScript();
    void RetrieveScript();
    // True when the script was written.
    bool SaveScript();
    void LoadScript();
    // A file named without the dialog (a recent file, one dropped on the
    // editor): asks about an unsaved script first, says when it is gone.
    void LoadScriptFile(const QString& path);
    void ClearScript();
    // Most recent first, as remembered for this editor's model.
    QStringList RecentFiles() const;

    // ---- the line overview and "Edit"
    QTableView* LineTable() const { return table_; }
    QUndoStack* UndoStack() const { return undo_; }
    TimelineView* Timeline() const { return timeline_; }
    // The lines selected in the table, in order.
    std::vector<int> SelectedLines() const;
    void CopyLines();
    void CutLines();
    void PasteLines();
    void DeleteSelectedLines();
    void MoveSelectedLines(bool up);
    // The first line at or after the time typed (seconds); false when it is no time.
    bool GoToTime(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    void BuildEditMenu();
    QWidget* BuildOverview();
    // An edit of the lines: done, shown, and kept as an undo step when it
    // changed any line.
    void RunEdit(const QString& what, const std::function<ScriptEditOutcome()>& edit);
    void PushChange(const QString& what, std::unique_ptr<ScriptLinesChange> change);
    // A row chosen in the table becomes the working line.
    void ChooseLine(int line);
    // The table follows the document: its rows, and the current line selected.
    void FollowLines();
    void EnableEditItems();
    QAction* AddAction(QMenu* menu, const char* name, const QString& text);
    void FillFeaturePlaces();

    ScriptControls ReadControls() const;
    void ShowView(const ScriptLineView& view);
    void ShowOutcome(const ScriptEditOutcome& outcome);
    // Labels, buttons and caption follow the document; `checkUnsaved`: the
    // caption's mark too (it compares every word).
    void ShowState(bool checkUnsaved = true);
    void EnablePanelsFor(std::uint8_t code);

    void OnLEDStyle(int n, LedStyle style);
    void OnLEDBrightness(int n, int percent);
    // The feature list: opened, moved or closed by a click on LED n's
    // feature field; its ticks applied to the focused LED.
    void OnFeatureField(int n);
    void OnFeaturesClicked(const FeatureChecks& checks, int item);
    void HideFeatureList();
    void TakeRetrievedWord(std::span<const std::uint8_t> payload);
    void RetrievalEnded(const OperationResult& result);
    // Words the editor did not ask for are taken as one batch, its problems
    // told once when the words stop coming.
    void EndUnaskedWords();
    // The board items act only where the model's editor has them working.
    bool BoardMenuActs() const;
    void EnableBoardItems(bool running);
    // Asks before an unsaved script is replaced or closed; false: keep it.
    // `keptOnDiscard`: a discarded script counts as saved from now on
    // (false where it may yet survive, as a failed retrieval leaves it).
    bool MayDiscardScript(const QString& what, bool keptOnDiscard = true);
    // What "unsaved" is measured against from now on.
    void MarkScriptKept();
    QString ChooseFile(FileDialogRequest::Kind kind);
    void LoadChosenFile(const QString& path);
    QString RecentFilesKey() const;
    void AddRecentFile(const QString& path);
    void FillRecentMenu();
    // The one local .spt file a drag carries, or empty.
    static QString DroppedScript(const QMimeData* mime);

    WindowContext& context_;
    const ScriptEditorLayout& layout_;
    SinkConsole console_;
    std::unique_ptr<ScriptDocument> document_;
    ScriptBoardActions* board_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    ClientArea* area_ = nullptr;
    QAction* autoStart_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QList<QAction*> boardItems_;
    QList<QByteArray> keptWords_;
    QTimer* unaskedQuiet_ = nullptr;
    bool boardLost_ = false;  // until a board of its model is in service again
    bool shownBefore_ = false;
    ScriptMotorPanel* motors_ = nullptr;
    ScriptLedPanel* leds_ = nullptr;
    ScriptLinePanel* lines_ = nullptr;
    FeatureCheckList* featureList_ = nullptr;  // none in the editors without LED features
    FileDialogFunction fileDialog_ = ShowFileDialog;
    QUndoStack* undo_ = nullptr;
    ScriptOverviewModel* overview_ = nullptr;
    QTableView* table_ = nullptr;
    QLineEdit* findTime_ = nullptr;
    TimelineView* timeline_ = nullptr;
    bool timelineStale_ = true;  // the lines changed since the timeline was built
    QAction* cut_ = nullptr;
    QAction* copy_ = nullptr;
    QAction* paste_ = nullptr;
    QAction* deleteLines_ = nullptr;
    QAction* moveUp_ = nullptr;
    QAction* moveDown_ = nullptr;
    bool following_ = false;  // the table is being set to the document
    // The lines before words from the board began to replace them.
    std::unique_ptr<ScriptLinesSnapshot> beforeReceiving_;
};

}  // namespace qz::ui
