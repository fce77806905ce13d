#pragma once

// "Store Script": the reset request, then every word of the script, each
// awaiting the board's ACK or NAK (up to four attempts of 2000 ms). A NAK is
// a refused word. The result is honest about what the board holds:
//
// The store command carries no word index and a board appends every word it
// receives, so a word sent again after a time-out (its ACK was lost or late)
// may be held twice, and a late ACK would be taken for the next word's. After
// such a resend the pass stops, late answers are awaited, and the whole
// script is stored once more from the reset. "Script stored" is reported
// only after a pass in which every word was acknowledged at its first
// attempt; a second pass that needs a resend fails the store.

#include "core/scripts/BoardOperation.h"
#include "core/scripts/ScriptBoardOps.h"

#include <QByteArray>
#include <QList>

#include <chrono>

namespace qz {

// How long a stored word waits for the board's ACK or NAK, and how often it
// is sent before it counts as unanswered.
struct ScriptStoreTimings {
    std::chrono::milliseconds attempt{2000};
    int attempts = 4;
};

class ScriptStoreOperation : public BoardOperation {
    Q_OBJECT
public:
    // `records` as a document's WordRecords(WordPlace::Store) gives them.
    ScriptStoreOperation(const BoardRequestContext& context, ScriptWordForm form, QList<QByteArray> records,
                         QObject* parent = nullptr);

    void SetTimings(const ScriptStoreTimings& timings) { timings_ = timings; }

    int Total() const { return static_cast<int>(records_.size()); }
    // Of the last pass.
    int Stored() const { return stored_; }
    int Refused() const { return refused_; }
    int Unanswered() const { return unanswered_; }
    // 1, or 2 when the store was restarted after a resent word.
    int Passes() const { return pass_; }

protected:
    void Begin() override;

private:
    void BeginPass();
    void SendWord();
    bool SendAttempt();
    void Answered();
    void AttemptTimedOut();
    void NextWord();
    void EndPass();
    void RestartAfterResend();
    void Report(const OperationResult& result);
    int Replies() const;

    ScriptBoardOps ops_;
    ScriptWordForm form_;
    QList<QByteArray> records_;
    ScriptStoreTimings timings_;
    int pass_ = 0;
    int index_ = 0;
    int attempt_ = 0;
    int stored_ = 0;
    int refused_ = 0;
    int unanswered_ = 0;
    bool resent_ = false;   // a word of this pass went out more than once
    int wordBaseline_ = 0;  // replies counted when the word's first attempt went out
    int nakBaseline_ = 0;
    int repliesAtStart_ = 0;
    int framesSent_ = 0;  // words sent, attempts included, over all passes
};

}  // namespace qz
