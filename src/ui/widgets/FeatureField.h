#pragma once

// An LED's read-only feature field ("None", "Always Sawtooth " …); a click
// on it opens the feature check list where the window offers one. It asks
// for the room of the longest text the list can give it, so no choice of
// features is cut off at any font.

#include <QLineEdit>

namespace qz::ui {

class FeatureField : public QLineEdit {
    Q_OBJECT
public:
    explicit FeatureField(QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace qz::ui
