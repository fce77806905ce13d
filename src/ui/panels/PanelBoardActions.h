#pragma once

// A control panel's items that talk to the board beyond live control: the
// stored settings (store, retrieve, auto start, status LED) and the clock
// ("Set Time", "Get Time"). Each starts an operation the panel observes;
// nothing waits. "Set Time" shows its wait for the next minute with a
// Cancel button, "Get Time" tells the board's time in a box, and every
// failure is told in an error box. A panel that closes ends what it started.

#include "core/panels/PanelProfile.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

class QProgressDialog;
class QWidget;

namespace qz {
class BoardOperation;
class ControlPanel;
class SetTimeOperation;
}  // namespace qz

namespace qz::ui {

struct WindowContext;

class PanelBoardActions : public QObject {
    Q_OBJECT
public:
    PanelBoardActions(WindowContext& context, ControlPanel& logic, QWidget* window);
    ~PanelBoardActions() override;

    void SetTime();
    void GetTime();
    // A stored-settings item; `checked` is a check item's new mark.
    void StoredItem(PanelMenuItem item, bool checked);

    // The running "Set Time", if any.
    SetTimeOperation* RunningSetTime() const;
    int Running() const;
    QStringList RunningNames() const;
    void EndForClosedWindow();

private:
    void Start(BoardOperation* operation, bool tellSuccess = false);

    WindowContext& context_;
    ControlPanel& logic_;
    QPointer<QWidget> window_;
    QList<QPointer<BoardOperation>> running_;
    QPointer<SetTimeOperation> setTime_;
    QPointer<QProgressDialog> wait_;
};

}  // namespace qz::ui
