#pragma once

// Every message box the windows show goes through here, so offscreen tests
// can answer them. The default shows real modal QMessageBoxes.

#include <QString>

#include <functional>

class QWidget;

namespace qz::ui {

enum class BoxKind { Information, Error, Confirmation, Question };
// Discard: the third answer of AskToSave (Ok there means "Save").
enum class BoxAnswer { Ok, Cancel, Discard };

class MessageBoxes {
public:
    using Handler = std::function<BoxAnswer(BoxKind kind, const QString& title, const QString& text, bool withCancel)>;

    // Shows a box (modal) and returns the answer. The title is the
    // application's unless given.
    static BoxAnswer Show(QWidget* parent, BoxKind kind, const QString& text, bool withCancel = false,
                          const QString& title = QString());

    // "Save", "Discard" or "Cancel" for work that would be lost: Ok is
    // Save. A test handler gets BoxKind::Question.
    static BoxAnswer AskToSave(QWidget* parent, const QString& text, const QString& title = QString());

    // Shows a box without waiting for it (a warning while a board is
    // answering must not stall the handshake behind it).
    static void Notify(QWidget* parent, BoxKind kind, const QString& text, const QString& title = QString());

    // Replaces the real boxes (tests); an empty handler restores them.
    static void SetHandler(Handler handler);

private:
    static Handler& Current();
};

}  // namespace qz::ui
