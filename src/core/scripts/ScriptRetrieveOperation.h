#pragma once

// "Retrieve Script" on the board's side: the request, then the words, one
// packet each, up to the end word. The board sends nothing to say it has no
// script or has stopped early, so the retrieval ends when no word has come
// for a while (3 s) and says how far it got. Whoever receives the words (the
// editor, the command-line tool) reports each with WordArrived.

#include "core/scripts/BoardOperation.h"

#include <chrono>

namespace qz {

class ScriptRetrieveOperation : public BoardOperation {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DEFAULT_QUIET_BOUND{3000};

    explicit ScriptRetrieveOperation(const BoardRequestContext& context, QObject* parent = nullptr);

    // How long the retrieval waits for the first or the next word.
    void SetQuietBound(std::chrono::milliseconds bound) { quiet_ = bound; }

    // A retrieved word arrived; an end word completes the retrieval.
    void WordArrived(bool endWord);
    int Words() const { return words_; }

protected:
    void Begin() override;

private:
    void AwaitWord();
    void Quiet();

    std::chrono::milliseconds quiet_ = DEFAULT_QUIET_BOUND;
    int words_ = 0;
    int awaited_ = 0;  // the word count the running wait started from
};

}  // namespace qz
