#pragma once

// What the desktop program sets on its application object before any window
// exists: its name and version and the desktop entry it belongs to.

class QApplication;

namespace qz::ui {

// The application's title is "QuarnZorvel". No display name is set: Qt
// would append it to every window's caption, and the captions are the
// windows' own ("Quarn Control Center", "Script", …).
void SetUpApplication(QApplication& app);

}  // namespace qz::ui
