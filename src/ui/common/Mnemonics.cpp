/*
 * Gives captions Alt letters by inserting "&": a MnemonicGroup remembers the lower-case letters
 * taken, and Assign keeps an existing mark or picks a free letter that starts a word, then any
 * free letter or digit. The menu bar shares a group with the window's buttons and labels, while
 * each menu and, recursively, each submenu starts a group of its own. PlainCaption strips the
 * marking for display.
 */
#include "ui/common/Mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace qz::ui {

namespace {

// The position of the letter after a single "&", or -1.
qsizetype MarkedLetter(const QString& caption)
{
    // Stops one short of the end, so a trailing "&" marks nothing.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return i + 1;
        ++i;  // "&&" is an ampersand shown as it is
    }
    return -1;
}

}  // namespace

QString MnemonicGroup::Assign(const QString& caption)
{
    // A menu item's key text after the tab takes no letter.
    const qsizetype tab = caption.indexOf(QLatin1Char('\t'));
    const qsizetype end = tab < 0 ? caption.size() : tab;
    // Only the text before a tab is searched, so an "&" in the key text is not taken as a mark.
    const qsizetype marked = MarkedLetter(caption.left(end));
    if (marked >= 0) {
        // An existing mark is kept as written and its letter recorded as taken.
        used_ += caption[marked].toLower();
        return caption;
    }
    const auto free = [this, &caption](qsizetype i) {
        return caption[i].isLetterOrNumber() && !used_.contains(caption[i].toLower());
    };
    qsizetype chosen = -1;
    // First pass, letters that start a word: "Save As" with s taken becomes "Save &As".
    for (qsizetype i = 0; i < end && chosen < 0; ++i) {
        const bool wordStart = i == 0 || !caption[i - 1].isLetterOrNumber();
        if (wordStart && free(i))
            chosen = i;
    }
    // Second pass, any free letter or digit: "Save" with s taken becomes "S&ave".
    for (qsizetype i = 0; i < end && chosen < 0; ++i) {
        if (free(i))
            chosen = i;
    }
    // Every letter and digit is taken: the caption stays unmarked.
    if (chosen < 0)
        return caption;
    used_ += caption[chosen].toLower();
    QString withLetter = caption;
    withLetter.insert(chosen, QLatin1Char('&'));
    return withLetter;
}

void AddMnemonics(QMenu* menu)
{
    MnemonicGroup items;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        action->setText(items.Assign(action->text()));
        if (QMenu* sub = action->menu())
            AddMnemonics(sub);
    }
}

void AddMnemonics(QMenuBar* bar, MnemonicGroup& group)
{
    for (QAction* action : bar->actions()) {
        if (action->isSeparator())
            continue;
        action->setText(group.Assign(action->text()));
        if (QMenu* menu = action->menu())
            AddMnemonics(menu);
    }
}

void AddMnemonics(const QList<QAbstractButton*>& buttons, MnemonicGroup& group)
{
    for (QAbstractButton* button : buttons)
        button->setText(group.Assign(button->text()));
}

void AddMnemonic(QLabel* label, MnemonicGroup& group)
{
    label->setText(group.Assign(label->text()));
}

QString PlainCaption(const QString& text)
{
    QString plain = text.left(text.indexOf(QLatin1Char('\t')) < 0 ? text.size() : text.indexOf(QLatin1Char('\t')));
    const qsizetype marked = MarkedLetter(plain);
    // The mark's "&" goes first, then each "&&" collapses to one: "Fish &&&Chips" reads "Fish
    // &Chips".
    if (marked > 0)
        plain.remove(marked - 1, 1);
    return plain.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

}  // namespace qz::ui
