/*
 * RadioGroup is a QGroupBox holding one radio button per item in a QButtonGroup, whose button ids
 * double as item indexes.
 */
#include "ui/scripts/RadioGroup.h"

#include "ui/common/CompactLayout.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace qz::ui {

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent) : QGroupBox(title, parent)
{
    auto* layout = Compact(new QVBoxLayout(this), 0);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // The id is the item's position, so checkedId() is that index, or -1 while nothing is
        // checked.
        group_.addButton(button, i);
        layout->addWidget(button);
    }
    layout->addStretch();
    // idClicked comes only from user clicks, not from setChecked, so SetItemIndex emits nothing.
    connect(&group_, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
}

int RadioGroup::ItemIndex() const
{
    return group_.checkedId();
}

void RadioGroup::SetItemIndex(int index)
{
    // button() is null for -1 or any index past the items; both cases clear the choice.
    if (QAbstractButton* button = group_.button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one item checked; clearing needs a moment without it.
    group_.setExclusive(false);
    if (QAbstractButton* checked = group_.checkedButton())
        checked->setChecked(false);
    group_.setExclusive(true);
}

}  // namespace qz::ui
