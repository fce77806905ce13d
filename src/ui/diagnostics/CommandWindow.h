#pragma once

// The command window ("Command Window"): its console shows every status
// line and the text boards print. Double-clicking the console empties it and
// the receive ring.

#include "common/Console.h"

#include <QWidget>

#include <functional>

class QPlainTextEdit;

namespace qz::ui {

class TformDebug : public QWidget, public Console {
    Q_OBJECT
public:
    explicit TformDebug(QWidget* parent = nullptr);

    void AddConsoleLine(const QString& text, ConsoleColour colour) override;
    // Plain black line.
    void AddLine(const QString& text) { AddConsoleLine(text, ConsoleColour::Black); }
    QStringList ConsoleLines() const;
    // Called on a double-click of the console, after it was cleared.
    void SetClearHandler(std::function<void()> handler) { clearHandler_ = std::move(handler); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* memoConsole_ = nullptr;
    std::function<void()> clearHandler_;
};

}  // namespace qz::ui
