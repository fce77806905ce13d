#pragma once

// What every window does with an operation it started: the operation is
// deleted once it has announced its result, and a failure is told in an
// error box (a success too, in an information box, where the result is what
// the user asked for). The box stands over the window while it is shown,
// else over the main window: the window may have closed meanwhile.

#include <QPointer>
#include <QWidget>

namespace qz {
class Operation;
}

namespace qz::ui {

enum class NoticeOn { Failure, Always };

void WatchOperation(Operation* operation, QWidget* window, QWidget* mainWindow, NoticeOn notice = NoticeOn::Failure);

}  // namespace qz::ui
