#pragma once

// Keyboard access by Alt letters: every menu title, menu item, button and
// labelled field of a window gets a letter no other in its group uses (the
// menu bar's titles and the window's controls are one group, each menu's
// items another). The captions read as before; only a letter is underlined.

#include <QList>
#include <QString>

class QAbstractButton;
class QLabel;
class QMenu;
class QMenuBar;
class QWidget;

namespace qz::ui {

// The letters used so far in one group, lower case.
class MnemonicGroup {
public:
    // `caption` with "&" before a letter of its own: the first letter of a
    // word not taken yet, else any letter not taken; as it stands when it
    // already has one or none is free.
    QString Assign(const QString& caption);

private:
    QString used_;
};

// The titles of `bar` (in `group`, shared with the window's controls) and
// the items of each of its menus and their submenus.
void AddMnemonics(QMenuBar* bar, MnemonicGroup& group);
void AddMnemonics(QMenu* menu);
void AddMnemonics(const QList<QAbstractButton*>& buttons, MnemonicGroup& group);
// A label that names a field (its buddy).
void AddMnemonic(QLabel* label, MnemonicGroup& group);

// A caption without its Alt letter's "&" (and without a menu item's key
// text after a tab), as the user reads it.
QString PlainCaption(const QString& text);

}  // namespace qz::ui
