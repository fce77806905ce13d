#pragma once

// An LED's read-only feature field ("None", "Always Sawtooth " …); a click
// on it opens the feature check list where the window offers one.

#include <QLineEdit>

namespace qz::ui {

class FeatureField : public QLineEdit {
    Q_OBJECT
public:
    explicit FeatureField(QWidget* parent);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace qz::ui
