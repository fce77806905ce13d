#pragma once

// Where the user left the resizable windows (editors, command, upgrade and
// help windows) and how large: each is put back there when it is first
// tracked and remembered whenever it is hidden, in the user's desktop state.

#include <QObject>

class QWidget;

namespace qz {
class DesktopState;
}

namespace qz::ui {

class WindowPlaces : public QObject {
    Q_OBJECT
public:
    explicit WindowPlaces(DesktopState& state, QObject* parent = nullptr);

    // Puts `window` where it was last left (a window not shown yet) and
    // remembers it from now on, under its object name.
    void Track(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QString Key(const QWidget* window);

    DesktopState& state_;
};

}  // namespace qz::ui
