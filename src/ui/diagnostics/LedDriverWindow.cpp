/*
 * Builds the bare LED driver status window: its own top-level window, bold Arial-first font, fixed
 * starting size.
 */
#include "diagnostics/LedDriverWindow.h"

namespace qz::ui {

TformLP55xx::TformLP55xx(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("LP5569 Status"));
    setObjectName(QStringLiteral("formLP55xx"));
    QFont f = font();
    f.setFamilies({QStringLiteral("Arial"), f.family()});
    f.setBold(true);
    setFont(f);
    resize(520, 420);
}

}  // namespace qz::ui
