#include "ui/widgets/ConsoleEdit.h"

#include "ui/common/ConsoleColours.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>

namespace qz::ui {

namespace {

// Ordinary lines keep the console's own text colour, so they follow the
// desktop's palette; blue and red are picked to read on its background.
QTextCharFormat FormatOf(ConsoleColour colour, const QPalette& palette)
{
    QTextCharFormat format;
    if (colour != ConsoleColour::Black)
        format.setForeground(ConsoleTextColour(colour, palette));
    return format;
}

}  // namespace

void ConsoleEdit::UseConsoleFont()
{
    QFont consoleFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    consoleFont.setFamilies({QStringLiteral("Courier New"), consoleFont.family()});
    consoleFont.setBold(true);
    consoleFont.setPointSizeF(font().pointSizeF());
    setFont(consoleFont);
}

ConsoleEdit::ConsoleEdit(QWidget* parent, int lineLimit) : QPlainTextEdit(parent), lineLimit_(std::max(lineLimit, 0))
{
    setReadOnly(true);
    // Nobody undoes console lines; the undo stack would copy every batch.
    setUndoRedoEnabled(false);
    if (lineLimit_ > 0)
        setMaximumBlockCount(lineLimit_);
    timer_.setSingleShot(true);
    timer_.setInterval(kFlushPeriod);
    connect(&timer_, &QTimer::timeout, this, &ConsoleEdit::OnTimer);

    QScrollBar* bar = verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { followEnd_ = value >= bar->maximum(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (followEnd_)
            bar->setValue(maximum);
    });
}

void ConsoleEdit::AddLine(const QString& text, ConsoleColour colour)
{
    queue_.push_back({text, colour});
    if (lineLimit_ > 0 && static_cast<int>(queue_.size()) > lineLimit_)
        queue_.pop_front();
    if (!timer_.isActive() && isVisible())
        timer_.start();
}

void ConsoleEdit::OnTimer()
{
    // A hidden console keeps its queue until it is shown.
    if (isVisible())
        Flush();
}

void ConsoleEdit::showEvent(QShowEvent* event)
{
    QPlainTextEdit::showEvent(event);
    Flush();
}

void ConsoleEdit::Flush()
{
    timer_.stop();
    if (queue_.empty())
        return;
    const bool follow = followEnd_;
    // Lines that would scroll away at once are not inserted at all.
    if (lineLimit_ > 0 && static_cast<int>(queue_.size()) >= lineLimit_)
        clear();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    bool newBlock = !document()->isEmpty();
    // Lines of one colour go in as one text; a line break in it starts a block.
    QString run;
    auto line = queue_.cbegin();
    while (line != queue_.cend()) {
        const ConsoleColour colour = line->colour;
        run.clear();
        for (; line != queue_.cend() && line->colour == colour; ++line) {
            if (!run.isEmpty() || newBlock)
                run += QLatin1Char('\n');
            run += line->text;
            newBlock = true;
        }
        cursor.insertText(run, FormatOf(colour, palette()));
    }
    cursor.endEditBlock();
    queue_.clear();
    if (follow)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void ConsoleEdit::ClearLines()
{
    timer_.stop();
    queue_.clear();
    clear();
    followEnd_ = true;
}

QStringList ConsoleEdit::Lines() const
{
    QStringList lines;
    if (!document()->isEmpty())
        lines = toPlainText().split(QLatin1Char('\n'));
    for (const Line& line : queue_)
        lines << line.text;
    if (lineLimit_ > 0 && lines.size() > lineLimit_)
        lines = lines.mid(lines.size() - lineLimit_);
    return lines;
}

}  // namespace qz::ui
