#pragma once

// "Retrieve Script" on the board's side: the request, and a bound on the
// words that follow. The board sends one packet per stored word and nothing
// at the end but the end word; a board that stops early (or never answers)
// would leave the editor waiting without a word, so the retrieval ends when
// no word has arrived for a while and says so on the console.

#include <QObject>
#include <QTimer>

#include <chrono>

namespace qz {

class ReplySink;
class ScriptBoardOps;

class ScriptRetrieval : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DEFAULT_QUIET_BOUND{3000};

    ScriptRetrieval(ScriptBoardOps& ops, ReplySink& texts, QObject* parent = nullptr);

    // How long the retrieval waits for the first or the next word.
    void SetQuietBound(std::chrono::milliseconds bound) { quiet_.setInterval(bound); }

    // Sends the retrieve request; false when the link could not send it.
    bool Begin();
    // A retrieved word arrived; an end word completes the retrieval.
    void WordArrived(bool endWord);

    bool Active() const { return quiet_.isActive(); }
    int Words() const { return words_; }

signals:
    // The bound passed without the end word; `words` had arrived.
    void timedOut(int words);

private:
    void OnQuiet();

    ScriptBoardOps& ops_;
    ReplySink& texts_;
    QTimer quiet_;
    int words_ = 0;
};

}  // namespace qz
