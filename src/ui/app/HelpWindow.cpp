/*
 * Shows a local HTML help page in its own top-level window, with a Close button and the Cancel key
 * both closing it. The page path joins the folder (the application directory unless SetHelpFolder
 * changed it) with Help.html. Every show event loads the page again, so edits to the file or a
 * changed folder take effect. A missing file gets a message naming the path instead.
 */
#include "ui/app/HelpWindow.h"

#include "ui/common/Mnemonics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace qz::ui {

namespace {

constexpr QSize kHelpWindowSize(720, 560);

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), folder_(QCoreApplication::applicationDirPath())
{
    setWindowTitle(tr("Quarn Controller Help"));
    setObjectName(QStringLiteral("formHelp"));
    auto* layout = new QVBoxLayout(this);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("browserHelp"));
    // Links to web pages open in the user's browser, never inside this window.
    browser_->setOpenExternalLinks(true);
    layout->addWidget(browser_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(close);
    MnemonicGroup keys;
    AddMnemonics({close}, keys);
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this, &QWidget::close);
    layout->addLayout(buttons);
    // expandedTo keeps 720 by 560 unless the layout's minimum hint is larger in a dimension; a
    // hint of 800x400 gives 800x560.
    resize(kHelpWindowSize.expandedTo(minimumSizeHint()));
}

QString HelpWindow::HelpFile() const
{
    return QDir(folder_).filePath(QStringLiteral("Help.html"));
}

QString HelpWindow::ShownText() const
{
    return browser_->toPlainText();
}

void HelpWindow::showEvent(QShowEvent* event)
{
    // Loading before the base show event means the page is current when the window appears.
    LoadPage();
    QWidget::showEvent(event);
}

void HelpWindow::LoadPage()
{
    const QString file = HelpFile();
    if (QFileInfo::exists(file)) {
        browser_->setSource(QUrl::fromLocalFile(file));
        // reload rereads the file even when the source URL is the same as at the last showing, so
        // an edited page is not left stale.
        browser_->reload();
    } else {
        browser_->setHtml(tr("<h2>Help is not available</h2><p>The help page <code>%1</code> was not "
                             "found. Reinstall the program to restore it.</p>")
                              .arg(file.toHtmlEscaped()));
    }
}

}  // namespace qz::ui
