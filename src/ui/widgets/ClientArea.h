#pragma once

// A window's client area, laid out like any widget, that asks for the size
// the window is documented at, or more where the desktop's font or scale
// needs more room for what it holds. A window with a fixed border fixes its
// size to this hint (QLayout::SetFixedSize on the window's layout); a
// resizable one opens at it and can shrink only to what its content needs.

#include <QSize>
#include <QWidget>

namespace qz::ui {

class ClientArea : public QWidget {
    Q_OBJECT
public:
    explicit ClientArea(QSize documented, QWidget* parent = nullptr);

    QSize DocumentedSize() const { return documented_; }
    void SetDocumentedSize(QSize size);

    QSize sizeHint() const override;

private:
    QSize documented_;
};

}  // namespace qz::ui
