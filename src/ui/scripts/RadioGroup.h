#pragma once

// A titled group of radio items with an item index, as the editors'
// instruction, wait-event and motor action lists are: -1 means no item is
// chosen, and setting the index from the program emits nothing.

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

namespace qz::ui {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr);

    int ItemIndex() const;
    // -1 clears the choice.
    void SetItemIndex(int index);
    int Count() const { return static_cast<int>(group_.buttons().size()); }

signals:
    // The user chose an item.
    void itemClicked(int index);

private:
    QButtonGroup group_;
};

}  // namespace qz::ui
