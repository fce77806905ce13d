#pragma once

// The board items of a script editor's "Script Action" menu: store,
// retrieve, reset, start, stop and auto start. Each starts an operation and
// observes it; nothing here waits. One runs at a time. A store and a
// retrieval show their progress with a Cancel button; a failure is told in an error box, also
// when the editor has closed meanwhile (its board went away). The
// operations belong to the session, so they end and announce their result
// even after the editor is gone.

#include "core/scripts/ScriptRequestOperation.h"
#include "core/scripts/ScriptStoreOperation.h"

#include <QObject>
#include <QPointer>

#include <chrono>

class QProgressDialog;
class QWidget;

namespace qz {
class ScriptDocument;
class ScriptRetrieveOperation;
}  // namespace qz

namespace qz::ui {

struct WindowContext;

class ScriptBoardActions : public QObject {
    Q_OBJECT
public:
    ScriptBoardActions(WindowContext& context, ScriptDocument& document, QWidget* window);
    ~ScriptBoardActions() override;

    void SetStoreTimings(const ScriptStoreTimings& timings) { storeTimings_ = timings; }
    void SetQuietBound(std::chrono::milliseconds bound) { quietBound_ = bound; }
    std::chrono::milliseconds QuietBound() const { return quietBound_; }

    // False (and nothing sent) while another board item runs.
    bool Store();
    bool Retrieve();
    bool Request(ScriptRequest request, bool enable = false);

    bool Running() const;
    // The running operation, if any.
    BoardOperation* Current() const { return current_; }
    bool Retrieving() const;
    // A word of a retrieved script reached the editor.
    void WordArrived(bool endWord);
    // The editor closes: what runs ends (with the board's loss as the
    // reason when the board went away, else cancelled).
    void EndForClosedWindow();

signals:
    void runningChanged(bool running);
    // A retrieval ended (the editor rebuilds or keeps what arrived).
    void retrievalEnded(const qz::OperationResult& result);
    // The board holds exactly the editor's script.
    void scriptStored();

private:
    bool Start(BoardOperation* operation);
    // A window-modal progress window with Cancel; `total` 0: the count of
    // what arrived, without a bar's end.
    void ShowProgress(BoardOperation* operation, const QString& name, const QString& text, int total);
    void Finished(BoardOperation* operation, const OperationResult& result);

    WindowContext& context_;
    ScriptDocument& document_;
    QPointer<QWidget> window_;
    QPointer<BoardOperation> current_;
    QPointer<QProgressDialog> progress_;
    ScriptStoreTimings storeTimings_;
    std::chrono::milliseconds quietBound_{3000};
};

}  // namespace qz::ui
