#pragma once

// A read-only console that takes lines in batches. Adding a line only queues
// it; the queue is shown at most every 50 ms, and not at all while the
// console is hidden (it is shown when the console is). Inserting and painting
// line by line cost about 0.1 ms a line, so a board or a script load writing
// thousands of lines froze the window; a batch costs about as much as one
// line. With a line limit, the newest lines are kept, queued ones too. The
// view follows the newest line unless the user has scrolled up to read.

#include "core/common/Console.h"

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <deque>

namespace qz::ui {

class ConsoleEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFlushPeriod{50};

    // `lineLimit` 0: no limit.
    explicit ConsoleEdit(QWidget* parent = nullptr, int lineLimit = 0);
    ~ConsoleEdit() override = default;

    // How long lines wait to be shown (tests make it 0: the next turn of the loop).
    void SetFlushPeriod(std::chrono::milliseconds period) { timer_.setInterval(period); }

    void AddLine(const QString& text, ConsoleColour colour = ConsoleColour::Black);
    // The consoles' face: a bold fixed-pitch font ("Courier New" where
    // installed) at the size of the desktop's font.
    void UseConsoleFont();
    // Shows every queued line now (also while hidden).
    virtual void Flush();
    // Empties the console and the queue.
    void ClearLines();
    // The lines shown and queued, oldest first.
    QStringList Lines() const;
    int QueuedLines() const { return static_cast<int>(queue_.size()); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Line {
        QString text;
        ConsoleColour colour;
    };

    void OnTimer();

    int lineLimit_;
    std::deque<Line> queue_;
    QTimer timer_;
    // Cleared when the user scrolls away from the end, set again when they
    // scroll back to it; decided by where the user leaves the view, not
    // re-guessed after a change of layout (a line wrap switched on changes
    // the range under it).
    bool followEnd_ = true;
};

}  // namespace qz::ui
