/*
 * Shows four checkable items that a window moves over an LED. Open and Apply set which items are
 * enabled and ticked, then size the list to its items and keep it inside its parent. A user's tick
 * reaches OnItemChanged, which reads the four ticks, lets FeatureBitsFromList adjust them, writes
 * them back and emits featuresClicked. updating_ is set around every tick the code writes itself,
 * so those writes do not re-enter OnItemChanged.
 */
#include "ui/widgets/FeatureCheckList.h"

#include <QFocusEvent>

#include <algorithm>

namespace qz::ui {

namespace {

// QT_TRANSLATE_NOOP only marks these texts for translation in the class's context; tr() translates
// them when the items are made. Their order gives the item indexes: 0 is "Always ON" and 3 is
// "Triangle", the indexes Checks and SetChecks use.
constexpr const char* ITEMS[] = {QT_TRANSLATE_NOOP("qz::ui::FeatureCheckList", "Always ON"),
                                 QT_TRANSLATE_NOOP("qz::ui::FeatureCheckList", "Repeat ON"),
                                 QT_TRANSLATE_NOOP("qz::ui::FeatureCheckList", "Sawtooth"),
                                 QT_TRANSLATE_NOOP("qz::ui::FeatureCheckList", "Triangle")};

}  // namespace

FeatureCheckList::FeatureCheckList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("chkboxFeatureList"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    for (const char* text : ITEMS) {
        auto* item = new QListWidgetItem(tr(text), this);
        // Without ItemIsEnabled the items stay disabled until Open enables them.
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    connect(this, &QListWidget::itemChanged, this, &FeatureCheckList::OnItemChanged);
    hide();
}

void FeatureCheckList::Open(const FeatureListItems& items, QPoint place)
{
    // setCheckState below emits itemChanged, and updating_ makes OnItemChanged ignore it.
    updating_ = true;
    clearSelection();
    // No current row, so no item keeps the focus mark from an earlier opening.
    setCurrentRow(-1);
    for (int k = 0; k < count(); ++k) {
        QListWidgetItem* it = item(k);
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
        if (items.enabled[static_cast<std::size_t>(k)])
            flags |= Qt::ItemIsEnabled;
        it->setFlags(flags);
        it->setCheckState(items.checked[static_cast<std::size_t>(k)] ? Qt::Checked : Qt::Unchecked);
    }
    updating_ = false;
    // Sized for its items at the font of the moment; kept inside its area.
    resize(sizeHint());
    QPoint inside = place;
    if (const QWidget* area = parentWidget()) {
        // Example: an area 300 wide, a list 120 wide and place.x 250 give min(250, 180) = 180. If
        // the list is wider than the area, max puts it at 0 so its left edge stays visible.
        inside.setX(std::max(0, std::min(place.x(), area->width() - width())));
        inside.setY(std::max(0, std::min(place.y(), area->height() - height())));
    }
    move(inside);
    show();
    raise();
}

QPoint FeatureCheckList::PlaceOver(const QWidget* anchor, const QWidget* area)
{
    // mapTo needs area to be an ancestor of anchor. If either is null, the result is the origin.
    return anchor != nullptr && area != nullptr ? anchor->mapTo(area, QPoint(0, 0)) : QPoint();
}

QSize FeatureCheckList::sizeHint() const
{
    int height = 0;
    for (int k = 0; k < count(); ++k)
        height += sizeHintForRow(k);
    // frameWidth is one side's width, so it is doubled. Column 0's hint covers the widest item
    // with its check box.
    const int frame = 2 * frameWidth();
    return {sizeHintForColumn(0) + frame, height + frame};
}

void FeatureCheckList::Apply(const FeatureListOpening& opening, QPoint place)
{
    if (opening.show)
        Open(opening.items, place);
    else
        hide();
}

FeatureChecks FeatureCheckList::Checks() const
{
    FeatureChecks checks{};
    // The loop is bounded by both the item count and the array size; ticks with no item stay
    // false.
    for (int k = 0; k < count() && k < static_cast<int>(checks.size()); ++k)
        checks[static_cast<std::size_t>(k)] = item(k)->checkState() == Qt::Checked;
    return checks;
}

bool FeatureCheckList::ItemEnabled(int k) const
{
    // An index out of range gives false without touching item().
    return k >= 0 && k < count() && (item(k)->flags() & Qt::ItemIsEnabled);
}

void FeatureCheckList::SetChecks(const FeatureChecks& checks)
{
    updating_ = true;
    for (int k = 0; k < count() && k < static_cast<int>(checks.size()); ++k)
        item(k)->setCheckState(checks[static_cast<std::size_t>(k)] ? Qt::Checked : Qt::Unchecked);
    updating_ = false;
}

void FeatureCheckList::OnItemChanged(QListWidgetItem* changed)
{
    // Ignores the changes that Open and SetChecks make.
    if (updating_)
        return;
    const int clicked = row(changed);
    FeatureChecks checks = Checks();
    FeatureBitsFromList(checks, clicked);  // unticks the clicked item's partner
    // The write-back runs under updating_, so unticking the partner does not call this again.
    SetChecks(checks);
    emit featuresClicked(checks, clicked);
}

void FeatureCheckList::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    hide();
}

void FeatureCheckList::leaveEvent(QEvent* event)
{
    QListWidget::leaveEvent(event);
    hide();
}

}  // namespace qz::ui
