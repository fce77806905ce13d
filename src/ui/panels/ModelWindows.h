#pragma once

// The per-model windows: one control panel and one script editor for each
// board model, created when the board is recognised. Their captions and
// sizes are fixed per model; their controls arrive with the panels and the
// script editors.

#include "common/DeviceStatus.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

namespace qz::ui {

struct ModelWindowLook {
    const char* className;
    QString caption;
    QSize clientSize;
};

ModelWindowLook PanelLook(TFixtureType type);
ModelWindowLook ScriptEditorLook(TFixtureType type);

// A model's script editor.
class ScriptEditorWindow : public QWidget {
    Q_OBJECT
public:
    ScriptEditorWindow(TFixtureType type, QWidget* parent = nullptr);
    TFixtureType Model() const { return type_; }

private:
    TFixtureType type_;
};

// A model's control panel. Closing it closes its script editor (except on
// the first model) and then tells the main window to disconnect.
class ControlPanelWindow : public QWidget {
    Q_OBJECT
public:
    ControlPanelWindow(TFixtureType type, ScriptEditorWindow* editor, QWidget* parent = nullptr);
    TFixtureType Model() const { return type_; }
    ScriptEditorWindow* Editor() const { return editor_; }

signals:
    void panelClosed(qz::TFixtureType type);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TFixtureType type_;
    QPointer<ScriptEditorWindow> editor_;
};

}  // namespace qz::ui
