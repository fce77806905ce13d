#include "ui/app/ApplicationSetup.h"

#include "core/common/Version.h"

#include <QApplication>

namespace qz::ui {

void SetUpApplication(QApplication& app)
{
    (void)app;
    QApplication::setApplicationName(QStringLiteral("QuarnZorvel"));
    QApplication::setApplicationVersion(ProgramVersion());
    // The desktop entry's name: Wayland shells find the icon and group the
    // windows by it. The look is the desktop's own (style and palette).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quarnzorvel.QuarnZorvel"));
}

}  // namespace qz::ui
