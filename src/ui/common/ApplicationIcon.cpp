/*
 * Gathers the bundled PNG resources, 16 to 256 pixels square, into one QIcon keyed by size.
 */
#include "ui/common/ApplicationIcon.h"

#include <QSize>

namespace qz::ui {

QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/quarnzorvel-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace qz::ui
