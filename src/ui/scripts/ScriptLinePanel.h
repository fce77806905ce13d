#pragma once

// panelButtons of a script editor: the instruction and wait-event lists, the
// time field, the line buttons and the line, total and memory labels.

#include "core/scripts/ScriptEditorProfile.h"

#include <QWidget>

#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qz::ui {

class MnemonicGroup;
class RadioGroup;
struct ScriptEditorLayout;

class ScriptLinePanel : public QWidget {
    Q_OBJECT
public:
    ScriptLinePanel(const ScriptEditorProfile& profile, const ScriptEditorLayout& layout, QWidget* parent = nullptr);

    // The code of the chosen instruction; "Stop Script" when none is chosen.
    std::uint8_t Instruction() const;
    // Chooses the entry of a code (none for a code the list does not offer); emits nothing.
    void ShowInstruction(std::optional<std::uint8_t> code);
    // The chosen wait event (position + 1), 0 for none or one the editor does not count.
    std::uint8_t WaitEvent() const;
    void ShowWaitEvent(std::uint8_t event);
    void SetWaitEventsEnabled(bool enabled);

    QString TimeText() const;
    void ShowTime(const QString& text);

    // The labels and the buttons they go with.
    void ShowCounts(int lineIndex, int totalLines, int memoryLeft);
    void EnableButtons(bool previous, bool next, bool insert, bool remove);

    // Alt letters for the time field and the line buttons.
    void AddMnemonics(MnemonicGroup& group);

    QPushButton* NextButton() const { return next_; }
    QPushButton* PreviousButton() const { return previous_; }
    QPushButton* InsertButton() const { return insert_; }
    QPushButton* DeleteButton() const { return delete_; }

signals:
    // The user chose an instruction.
    void instructionClicked(std::uint8_t code);

private:
    QPushButton* AddButton(const char* name, const QString& text);

    const ScriptEditorProfile& profile_;
    RadioGroup* instruction_ = nullptr;
    RadioGroup* waitEvent_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    QLineEdit* time_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* insert_ = nullptr;
    QPushButton* delete_ = nullptr;
    QLabel* lineNumber_ = nullptr;
    QLabel* totalLines_ = nullptr;
    QLabel* memoryLeft_ = nullptr;
};

}  // namespace qz::ui
