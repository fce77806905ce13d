/*
 * Routes every box through one process-wide handler slot: when a handler is set, Show, AskToSave
 * and Notify pass it the kind, caption, text and whether Cancel is offered; otherwise they build a
 * QMessageBox with plain text, titled with the application's name unless a title is given.
 */
#include "ui/common/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace qz::ui {

MessageBoxes::Handler& MessageBoxes::Current()
{
    // A function-local static made on first use and shared by all callers; empty until SetHandler
    // stores one.
    static Handler handler;
    return handler;
}

void MessageBoxes::SetHandler(Handler handler)
{
    Current() = std::move(handler);
}

BoxAnswer MessageBoxes::Show(QWidget* parent, BoxKind kind, const QString& text, bool withCancel, const QString& title)
{
    const QString caption = title.isEmpty() ? QApplication::applicationName() : title;
    if (Current())
        return Current()(kind, caption, text, withCancel);

    QMessageBox::Icon icon = QMessageBox::Information;
    if (kind == BoxKind::Error)
        icon = QMessageBox::Critical;
    else if (kind == BoxKind::Confirmation)
        icon = QMessageBox::Question;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    // Texts carry file names and what boards send: never markup.
    box.setTextFormat(Qt::PlainText);
    if (withCancel)
        box.addButton(QMessageBox::Cancel);
    // Any result other than Ok, such as the Cancel button, reads as Cancel.
    return box.exec() == QMessageBox::Ok ? BoxAnswer::Ok : BoxAnswer::Cancel;
}

BoxAnswer MessageBoxes::AskToSave(QWidget* parent, const QString& text, const QString& title)
{
    const QString caption = title.isEmpty() ? QApplication::applicationName() : title;
    if (Current())
        return Current()(BoxKind::Question, caption, text, true);
    // Save is the default, so Enter keeps the work; any answer other than Save or Discard lands on
    // Cancel below.
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save: return BoxAnswer::Ok;
    case QMessageBox::Discard: return BoxAnswer::Discard;
    default: return BoxAnswer::Cancel;
    }
}

void MessageBoxes::Notify(QWidget* parent, BoxKind kind, const QString& text, const QString& title)
{
    const QString caption = title.isEmpty() ? QApplication::applicationName() : title;
    if (Current()) {
        // The handler's answer is dropped: Notify reports none.
        Current()(kind, caption, text, false);
        return;
    }
    QMessageBox::Icon icon = QMessageBox::Information;
    if (kind == BoxKind::Error)
        icon = QMessageBox::Critical;
    else if (kind == BoxKind::Confirmation)
        icon = QMessageBox::Question;
    // Made on the heap and opened without a nested event loop, so Notify returns at once;
    // WA_DeleteOnClose frees the box when the user closes it.
    auto* box = new QMessageBox(icon, caption, text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace qz::ui
