#include "ui/common/WindowPlaces.h"

#include "core/common/DesktopState.h"

#include <QEvent>
#include <QWidget>

namespace qz::ui {

WindowPlaces::WindowPlaces(DesktopState& state, QObject* parent) : QObject(parent), state_(state) {}

QString WindowPlaces::Key(const QWidget* window)
{
    return QStringLiteral("window/") + window->objectName();
}

void WindowPlaces::Track(QWidget* window)
{
    const QByteArray place = state_.Bytes(Key(window));
    // Qt keeps a restored window on a screen and at least as large as its
    // content needs at today's font.
    if (!place.isEmpty())
        window->restoreGeometry(place);
    window->installEventFilter(this);
}

bool WindowPlaces::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        const QByteArray place = window->saveGeometry();
        if (window->isWindow() && place != state_.Bytes(Key(window)))
            state_.SetBytes(Key(window), place);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace qz::ui
