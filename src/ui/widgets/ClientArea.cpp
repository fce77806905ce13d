/*
 * Keeps the documented size and reports it as the size hint, grown to the minimum size hint
 * wherever the content needs more room.
 */
#include "ui/widgets/ClientArea.h"

namespace qz::ui {

ClientArea::ClientArea(QSize documented, QWidget* parent) : QWidget(parent), documented_(documented) {}

void ClientArea::SetDocumentedSize(QSize size)
{
    if (size == documented_)
        return;
    documented_ = size;
    // Makes the layout ask for the new hint.
    updateGeometry();
}

QSize ClientArea::sizeHint() const
{
    return documented_.expandedTo(minimumSizeHint());
}

}  // namespace qz::ui
