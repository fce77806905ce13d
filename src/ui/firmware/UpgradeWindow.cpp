/*
 * Builds a modal window whose only content is a read-only console in a bold fixed-pitch font, and
 * gives plain access to its text: append a line, read all lines, clear.
 */
#include "firmware/UpgradeWindow.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qz::ui {

TformPICUpgrade::TformPICUpgrade(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Firmware Upgrade"));
    setObjectName(QStringLiteral("formPICUpgrade"));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    memoUpgradeConsole_ = new QPlainTextEdit(this);
    memoUpgradeConsole_->setObjectName(QStringLiteral("memoUpgradeConsole"));
    memoUpgradeConsole_->setReadOnly(true);
    // Courier New is preferred; the system's fixed font is the fallback.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({QStringLiteral("Courier New"), font.family()});
    font.setBold(true);
    memoUpgradeConsole_->setFont(font);
    layout->addWidget(memoUpgradeConsole_);
    resize(560, 420);
}

void TformPICUpgrade::AddConsoleLine(const QString& text)
{
    memoUpgradeConsole_->appendPlainText(text);
}

QStringList TformPICUpgrade::ConsoleLines() const
{
    const QString all = memoUpgradeConsole_->toPlainText();
    // An empty console gives no lines rather than the single empty line that splitting an empty
    // string yields.
    return all.isEmpty() ? QStringList() : all.split(QLatin1Char('\n'));
}

void TformPICUpgrade::ClearConsole()
{
    memoUpgradeConsole_->clear();
}

}  // namespace qz::ui
