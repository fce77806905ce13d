#include "ui/common/ModelWindows.h"

#include "core/models/ModelTraits.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace qz::ui {

ModelWindowLook PanelLook(FixtureType type)
{
    const ModelTraits& row = ModelTraits::Of(type);
    return {row.panelClass, row.panelCaption, row.panelSize};
}

ModelWindowLook ScriptEditorLook(FixtureType type)
{
    const ModelTraits& row = ModelTraits::Of(type);
    return {row.editorClass, QCoreApplication::translate("qz::ui::ModelWindows", "Script"), row.editorSize};
}

namespace {

// The size comes from the window's layout: its client area asks for the
// documented size (see ClientArea).
void ApplyLook(QWidget* window, const ModelWindowLook& look)
{
    window->setObjectName(QString::fromLatin1(look.className));
    window->setWindowTitle(look.caption);
}

void AddNameLabel(QWidget* window, FixtureType type)
{
    auto* layout = new QVBoxLayout(window);
    auto* name = new QLabel(BoardTypeText(type), window);
    name->setTextFormat(Qt::PlainText);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
}

}  // namespace

GuardedWindow::DialogScope::DialogScope(GuardedWindow& window) : window_(window)
{
    ++window_.dialogs_;
}

GuardedWindow::DialogScope::~DialogScope()
{
    if (--window_.dialogs_ == 0 && window_.deletePending_) {
        window_.deletePending_ = false;
        // Asked for again from the event loop that runs next: a deletion
        // asked for here, deep in the nested loops a dialog ran, could wait
        // for a loop that has already returned.
        QTimer::singleShot(0, &window_, [&window = window_] { window.deleteLater(); });
    }
}

bool GuardedWindow::event(QEvent* event)
{
    // A deletion asked for while a dialog runs (a nested event loop) waits
    // for the dialog's caller to return.
    if (event->type() == QEvent::DeferredDelete && dialogs_ > 0) {
        deletePending_ = true;
        return true;
    }
    return QWidget::event(event);
}

ScriptEditorWindow::ScriptEditorWindow(FixtureType type, QWidget* parent)
    : GuardedWindow(parent, Qt::Window), type_(type)
{
    ApplyLook(this, ScriptEditorLook(type));
}

void ScriptEditorWindow::AddPlaceholderLabel()
{
    AddNameLabel(this, type_);
}

ControlPanelWindow::ControlPanelWindow(FixtureType type, ScriptEditorWindow* editor, QWidget* parent)
    : GuardedWindow(parent, Qt::Window), type_(type), editor_(editor)
{
    ApplyLook(this, PanelLook(type));
    setAttribute(Qt::WA_DeleteOnClose);
}

void ControlPanelWindow::AddPlaceholderLabel()
{
    AddNameLabel(this, type_);
}

void ControlPanelWindow::closeEvent(QCloseEvent* event)
{
    if (editor_ != nullptr) {
        // The editor goes with the panel: it asks about an unsaved script,
        // and the panel stays open when the user keeps it. The board may go
        // while the question is up, and the editor be released meanwhile.
        const DialogScope scope(*this);
        const QPointer<ScriptEditorWindow> editor = editor_;
        if (!editor->ConfirmDiscard(tr("closing the editor")) ||
            (ModelTraits::Of(type_).editorClosesWithPanel && editor != nullptr && editor->isVisible() &&
             !editor->close())) {
            event->ignore();
            return;
        }
    }
    OnClosing();
    emit panelClosed(type_);
    QWidget::closeEvent(event);
}

}  // namespace qz::ui
