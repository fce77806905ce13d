#pragma once

// The LED feature check list: "Always ON", "Repeat ON", "Sawtooth",
// "Triangle". A window opens it over an LED's group with the items that
// LED's style allows; ticking an item unticks its partner and reports the
// four ticks. It hides itself when it loses the focus or the pointer leaves
// it. The control panels and the script editors use the same list.

#include "core/panels/FeatureListOpening.h"

#include <QListWidget>
#include <QPoint>

namespace qz::ui {

class FeatureCheckList : public QListWidget {
    Q_OBJECT
public:
    // Hidden until opened; `parent` is the area the positions refer to.
    explicit FeatureCheckList(QWidget* parent);

    // Where the list opens to cover `anchor` (an LED's brightness control
    // and its label): the anchor's top left corner in `area`.
    static QPoint PlaceOver(const QWidget* anchor, const QWidget* area);
    // Every item whole, without scroll bars.
    QSize sizeHint() const override;

    // Every item unticked, disabled and deselected, then enabled and ticked
    // as `items` says; the list moves to `place` and shows.
    void Open(const FeatureListItems& items, QPoint place);
    // Opens as `opening` says, or hides the list when it says so.
    void Apply(const FeatureListOpening& opening, QPoint place);

    FeatureChecks Checks() const;
    bool ItemEnabled(int item) const;

signals:
    // The user ticked or unticked `item`; `checks` are the four ticks after
    // its partner was unticked.
    void featuresClicked(const qz::FeatureChecks& checks, int item);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void SetChecks(const FeatureChecks& checks);
    void OnItemChanged(QListWidgetItem* item);

    bool updating_ = false;
};

}  // namespace qz::ui
