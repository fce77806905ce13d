#include "diagnostics/CommandWindow.h"

#include <QEvent>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace qz::ui {

namespace {
// Enough for a long service session; older lines scroll away.
constexpr int kConsoleLineLimit = 20000;
}  // namespace

TformDebug::TformDebug(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Command Window"));
    setObjectName(QStringLiteral("formDebug"));
    auto* layout = new QVBoxLayout(this);
    memoConsole_ = new QPlainTextEdit(this);
    memoConsole_->setObjectName(QStringLiteral("memoConsole"));
    memoConsole_->setReadOnly(true);
    memoConsole_->setMaximumBlockCount(kConsoleLineLimit);
    memoConsole_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({QStringLiteral("Courier New"), font.family()});
    font.setBold(true);
    memoConsole_->setFont(font);
    memoConsole_->viewport()->installEventFilter(this);
    layout->addWidget(memoConsole_);
    resize(640, 480);
}

void TformDebug::AddConsoleLine(const QString& text, ConsoleColour colour)
{
    QTextCharFormat format;
    switch (colour) {
    case ConsoleColour::Black: format.setForeground(Qt::black); break;
    case ConsoleColour::Blue: format.setForeground(Qt::blue); break;
    case ConsoleColour::Red: format.setForeground(Qt::red); break;
    }
    QTextCursor cursor(memoConsole_->document());
    cursor.movePosition(QTextCursor::End);
    if (!memoConsole_->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text, format);
    memoConsole_->ensureCursorVisible();
}

QStringList TformDebug::ConsoleLines() const
{
    if (memoConsole_->document()->isEmpty())
        return {};
    return memoConsole_->toPlainText().split(QLatin1Char('\n'));
}

bool TformDebug::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == memoConsole_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        memoConsole_->clear();
        if (clearHandler_)
            clearHandler_();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qz::ui
