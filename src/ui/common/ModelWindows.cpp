#include "ui/common/ModelWindows.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace qz::ui {

ModelWindowLook PanelLook(TFixtureType type)
{
    switch (type) {
    case TFixtureType::ftyQuarn1: return {"TformMainQZ", QStringLiteral("Quarn Controller ONE"), {500, 328}};
    case TFixtureType::ftyQuarn2:
        return {"TformMainQZ2", QStringLiteral("Quarn Controller TWO USB Control"), {548, 555}};
    case TFixtureType::ftyQuarn3: return {"TformMainQZ3", QStringLiteral("Quarn Controller THREE"), {548, 575}};
    case TFixtureType::ftyGlenk1: return {"TformMainGZ", QStringLiteral("Glenk Zorvel"), {553, 528}};
    case TFixtureType::ftyGlenk2: return {"TformMainGZ2", QStringLiteral("Glenk Zorvel 2"), {445, 361}};
    default: return {"", QString(), {}};
    }
}

ModelWindowLook ScriptEditorLook(TFixtureType type)
{
    const QString caption = QStringLiteral("Script");
    switch (type) {
    case TFixtureType::ftyQuarn1: return {"TformScriptQZ1", caption, {482, 556}};
    case TFixtureType::ftyQuarn2: return {"TformScriptQZ2", caption, {453, 718}};
    case TFixtureType::ftyQuarn3: return {"TformScriptQZ3", caption, {560, 665}};
    case TFixtureType::ftyGlenk1: return {"TformScriptGZ", caption, {546, 718}};
    case TFixtureType::ftyGlenk2: return {"TformScriptGZ2", caption, {460, 521}};
    default: return {"", caption, {}};
    }
}

namespace {

void ApplyLook(QWidget* window, const ModelWindowLook& look)
{
    window->setObjectName(QString::fromLatin1(look.className));
    window->setWindowTitle(look.caption);
    window->setFixedSize(look.clientSize);
}

void AddNameLabel(QWidget* window, TFixtureType type)
{
    auto* layout = new QVBoxLayout(window);
    auto* name = new QLabel(BoardTypeText(type), window);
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
        window_.deleteLater();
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

ScriptEditorWindow::ScriptEditorWindow(TFixtureType type, QWidget* parent)
    : GuardedWindow(parent, Qt::Window), type_(type)
{
    ApplyLook(this, ScriptEditorLook(type));
}

void ScriptEditorWindow::AddPlaceholderLabel()
{
    AddNameLabel(this, type_);
}

ControlPanelWindow::ControlPanelWindow(TFixtureType type, ScriptEditorWindow* editor, QWidget* parent)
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
        // and the panel stays open when the user keeps it.
        const DialogScope scope(*this);
        if (!editor_->ConfirmDiscard(QStringLiteral("closing the editor")) ||
            (type_ != TFixtureType::ftyQuarn1 && editor_->isVisible() && !editor_->close())) {
            event->ignore();
            return;
        }
    }
    OnClosing();
    emit panelClosed(type_);
    QWidget::closeEvent(event);
}

}  // namespace qz::ui
