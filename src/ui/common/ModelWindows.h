#pragma once

// The per-model windows: one control panel and one script editor for each
// board model, created when the board is recognised (see PanelFactory and
// ScriptEditorFactory). These base classes carry what every model shares:
// caption, the hooks through which the board's replies and the
// board's flags reach the open window, and the closing rule.

#include "core/common/DeviceStatus.h"
#include "core/common/LedScriptInfo.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>

namespace qz::ui {

struct ModelWindowLook {
    const char* className;
    QString caption;
    QSize clientSize;
};

ModelWindowLook PanelLook(FixtureType type);
ModelWindowLook ScriptEditorLook(FixtureType type);

// A window that may run modal dialogs (question boxes, file dialogs) while
// its board can go away: a disconnect that closes it meanwhile must not free
// it under the dialog's caller, so its deletion waits until the last dialog
// has returned.
class GuardedWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Held around every modal dialog run on the window's behalf.
    class DialogScope {
    public:
        explicit DialogScope(GuardedWindow& window);
        ~DialogScope();
        DialogScope(const DialogScope&) = delete;
        DialogScope& operator=(const DialogScope&) = delete;

    private:
        GuardedWindow& window_;
    };

    bool DialogOpen() const { return dialogs_ > 0; }
    // The names of the board jobs this window started that still run
    // ("Store Script", "Set Time"), so quitting can ask before it stops them.
    virtual QStringList RunningJobs() const { return {}; }

protected:
    bool event(QEvent* event) override;

private:
    int dialogs_ = 0;
    bool deletePending_ = false;
};

// A model's script editor.
class ScriptEditorWindow : public GuardedWindow {
    Q_OBJECT
public:
    explicit ScriptEditorWindow(FixtureType type, QWidget* parent = nullptr);
    FixtureType Model() const { return type_; }

    // The board went away: what the editor started on the board ends with
    // the reason, and its board items wait for a board of its model.
    virtual void BoardGone() {}
    // A board of its model is in service again.
    virtual void BoardBack() {}
    // A script the user has not saved, which closing would lose.
    virtual bool HoldsUnsavedScript() const { return false; }
    // The editor is about to be closed for good (its panel closes, or the
    // program ends): asks about an unsaved script, naming `what` would lose
    // it; false when the user keeps it.
    virtual bool ConfirmDiscard(const QString& what)
    {
        (void)what;
        return true;
    }

    // Words of a script retrieved from the board.
    virtual void AddScriptWord32(std::uint32_t word) { (void)word; }
    virtual void AddScriptWord40(const Uint40& word) { (void)word; }
    virtual void AddScriptWord64(std::uint64_t word) { (void)word; }
    // A flag of the board that one of this window's menu items shows.
    virtual void SetMenuCheck(MenuMark mark, bool checked) { (void)mark, (void)checked; }

protected:
    // A line naming the board, for a window whose controls are not built.
    void AddPlaceholderLabel();

private:
    FixtureType type_;
};

// A model's control panel. Closing it closes its script editor (except on
// the first model) and then tells the main window to disconnect.
class ControlPanelWindow : public GuardedWindow {
    Q_OBJECT
public:
    ControlPanelWindow(FixtureType type, ScriptEditorWindow* editor, QWidget* parent = nullptr);
    FixtureType Model() const { return type_; }
    ScriptEditorWindow* Editor() const { return editor_; }
    // The editor stays when the panel goes (it holds a script the board's
    // loss must not take); the panel no longer closes it.
    void ReleaseEditor() { editor_ = nullptr; }

    // The board went away (see ScriptEditorWindow::BoardGone).
    virtual void BoardGone() {}

    // An LED report from the board, on the panels that show them.
    virtual void UpdateLEDDisplay(const LedState& led) { (void)led; }
    // A flag of the board that one of this panel's menu items shows.
    virtual void SetMenuCheck(MenuMark mark, bool checked) { (void)mark, (void)checked; }

signals:
    void panelClosed(qz::FixtureType type);

protected:
    void closeEvent(QCloseEvent* event) override;
    // The panel closes (its editor agreed): what it started ends before
    // the main window disconnects.
    virtual void OnClosing() {}
    void AddPlaceholderLabel();

private:
    FixtureType type_;
    QPointer<ScriptEditorWindow> editor_;
};

}  // namespace qz::ui
