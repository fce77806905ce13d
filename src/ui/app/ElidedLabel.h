#pragma once

// A one-line label that never cuts a text off silently: a text wider than
// the label ends in "…" and the whole text is its tooltip. It asks for the
// width of its text but can be squeezed, so a long text cannot widen a
// fixed-size window.

#include <QLabel>

namespace qz::ui {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The whole text (QLabel::text() holds what is drawn).
    void SetFullText(const QString& text);
    QString FullText() const { return full_; }
    bool Elided() const { return QLabel::text() != full_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Refresh();

    QString full_;
};

}  // namespace qz::ui
