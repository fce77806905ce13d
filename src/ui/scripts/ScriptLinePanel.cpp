/*
 * Builds panelButtons as a row holding three things: the instruction radio group made from the
 * profile's instruction entries, an optional wait-event group from the layout, and a grid with the
 * time field, four line buttons and three count labels. Instruction and ShowInstruction convert
 * between a radio position and an instruction code through the same profile list. The owner keeps
 * the labels and buttons current through ShowCounts and EnableButtons, and it reads the time as
 * raw text.
 */
#include "ui/scripts/ScriptLinePanel.h"

#include "core/link/CommandCodes.h"
#include "ui/common/CompactLayout.h"
#include "ui/common/Mnemonics.h"
#include "ui/common/PlainLabel.h"
#include "ui/scripts/RadioGroup.h"
#include "ui/scripts/ScriptEditorLayout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace qz::ui {

ScriptLinePanel::ScriptLinePanel(const ScriptEditorProfile& profile, const ScriptEditorLayout& layout, QWidget* parent)
    : QWidget(parent), profile_(profile)
{
    setObjectName(QStringLiteral("panelButtons"));
    auto* row = Compact(new QHBoxLayout(this));

    QStringList entries;
    for (const ScriptInstructionEntry& e : profile.instructions)
        entries << e.label;
    instruction_ = new RadioGroup(tr("Instruction"), entries, this);
    instruction_->setObjectName(QStringLiteral("rgrpInstruction"));
    row->addWidget(instruction_);
    // The radio position is turned into its instruction code before the signal goes out.
    connect(instruction_, &RadioGroup::itemClicked, this, [this](int) { emit instructionClicked(Instruction()); });

    if (!layout.waitEvents.isEmpty()) {
        waitEvent_ = new RadioGroup(tr("Wait Event"), layout.waitEvents, this);
        waitEvent_->setObjectName(QStringLiteral("rgrpWaitEvent"));
        // Wait events start disabled and become available only through SetWaitEventsEnabled.
        waitEvent_->setEnabled(false);
        row->addWidget(waitEvent_);
    }

    auto* grid = new QGridLayout;
    timeLabel_ = PlainLabel(tr("Time:"), this);
    auto* timeLabel = timeLabel_;
    time_ = new QLineEdit(QStringLiteral("0.0"), this);
    time_->setObjectName(QStringLiteral("editTimeStamp"));
    timeLabel->setBuddy(time_);
    grid->addWidget(timeLabel, 0, 0);
    grid->addWidget(time_, 0, 1);
    previous_ = AddButton("btnPrevious", tr("Previous"));
    next_ = AddButton("btnNext", tr("Next"));
    insert_ = AddButton("btnInsertAfter", tr("Insert After"));
    delete_ = AddButton("btnDelete", tr("Delete"));
    grid->addWidget(previous_, 1, 0);
    grid->addWidget(next_, 1, 1);
    grid->addWidget(insert_, 2, 0);
    grid->addWidget(delete_, 2, 1);
    lineNumber_ = PlainLabel(tr("Line Number: 1"), this);
    lineNumber_->setObjectName(QStringLiteral("lblLineNumber"));
    totalLines_ = PlainLabel(tr("Total Lines: 1"), this);
    totalLines_->setObjectName(QStringLiteral("lblTotalLines"));
    memoryLeft_ = PlainLabel(tr("Memory Left: 64"), this);
    memoryLeft_->setObjectName(QStringLiteral("lblMemoryLeft"));
    grid->addWidget(lineNumber_, 3, 0, 1, 2);
    grid->addWidget(totalLines_, 4, 0, 1, 2);
    grid->addWidget(memoryLeft_, 5, 0, 1, 2);
    grid->setRowStretch(6, 1);
    row->addLayout(grid);
    row->addStretch();
    // Only "Insert After" is enabled at first.
    EnableButtons(false, false, true, false);
}

void ScriptLinePanel::AddMnemonics(MnemonicGroup& group)
{
    AddMnemonic(timeLabel_, group);
    // The qualification reaches the free function, which this member's name would otherwise hide.
    ui::AddMnemonics({previous_, next_, insert_, delete_}, group);
}

QPushButton* ScriptLinePanel::AddButton(const char* name, const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

std::uint8_t ScriptLinePanel::Instruction() const
{
    const int index = instruction_->ItemIndex();
    // A cleared group (-1) or a position past the profile's list gives the stop code.
    if (index < 0 || index >= static_cast<int>(profile_.instructions.size()))
        return SCRIPT_CMD_STOP;
    return profile_.instructions[static_cast<std::size_t>(index)].code;
}

void ScriptLinePanel::ShowInstruction(std::optional<std::uint8_t> code)
{
    int index = -1;
    // A code listed twice chooses its last entry; a missing or unlisted code leaves index -1,
    // which clears the choice.
    for (std::size_t i = 0; code && i < profile_.instructions.size(); ++i) {
        if (profile_.instructions[i].code == *code)
            index = static_cast<int>(i);
    }
    instruction_->SetItemIndex(index);
}

std::uint8_t ScriptLinePanel::WaitEvent() const
{
    if (waitEvent_ == nullptr)
        return 0;
    // Entries past the events the editor counts (the Quarn Controller II's
    // "Sensor #4") give no event.
    const int event = waitEvent_->ItemIndex() + 1;
    return event <= profile_.waitEvents ? static_cast<std::uint8_t>(event) : 0;
}

void ScriptLinePanel::ShowWaitEvent(std::uint8_t event)
{
    if (waitEvent_ != nullptr)
        waitEvent_->SetItemIndex(static_cast<int>(event) - 1);
}

void ScriptLinePanel::SetWaitEventsEnabled(bool enabled)
{
    if (waitEvent_ != nullptr)
        waitEvent_->setEnabled(enabled);
}

QString ScriptLinePanel::TimeText() const
{
    return time_->text();
}

void ScriptLinePanel::ShowTime(const QString& text)
{
    const QSignalBlocker block(time_);
    time_->setText(text);
}

void ScriptLinePanel::ShowCounts(int lineIndex, int totalLines, int memoryLeft)
{
    // The three numbers are shown exactly as given, so the caller decides whether lines count from
    // 1.
    lineNumber_->setText(tr("Line Number: %1").arg(lineIndex));
    totalLines_->setText(tr("Total Lines: %1").arg(totalLines));
    memoryLeft_->setText(tr("Memory Left: %1").arg(memoryLeft));
}

void ScriptLinePanel::EnableButtons(bool previous, bool next, bool insert, bool remove)
{
    previous_->setEnabled(previous);
    next_->setEnabled(next);
    insert_->setEnabled(insert);
    delete_->setEnabled(remove);
}

}  // namespace qz::ui
