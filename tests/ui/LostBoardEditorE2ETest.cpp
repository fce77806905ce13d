// A board that goes away (unplugged, its serial port lost, also in the
// middle of Store Script) never takes a script the user has not saved: the
// editor stays with its words and its board items off, closing it asks
// Save / Discard / Cancel, and the model's next board gets it back in use.
#include "EditorOnBoard.h"

#include "core/scripts/ScriptWord.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QTimer>

using namespace qz;
using namespace qz::test;
using ::testing::HasSubstr;

namespace {

constexpr const char* kBoardItems[] = {"menuScript_StoreScript", "menuScript_RetrieveScript", "menuScript_ResetScript",
                                       "menuScript_StartScript", "menuScript_StopScript",     "menuScript_AutoStart"};

struct LossCase {
    const char* name;
    FixtureType model;
    bool duringStore;
};

void PrintTo(const LossCase& c, std::ostream* os)
{
    *os << c.name;
}

class LostBoardEditor : public EditorOnBoard {
protected:
    // One line of the model's editor and the stop.
    void Compose(FixtureType model)
    {
        d.Instruction(model == FixtureType::Quarn1 ? QStringLiteral("Motor/LED") : QStringLiteral("LED"));
        d.LedStyle(QStringLiteral("1"), 1);
        d.InsertAfter();
        d.StopAt(QStringLiteral("2.0"));
    }
    QList<QByteArray> Words() const { return editor->Document().WordRecords(WordPlace::File); }
    bool BoardItemsEnabled() const
    {
        for (const char* item : kBoardItems) {
            if (!d.Item(item)->isEnabled())
                return false;
        }
        return true;
    }
    bool BoardItemsOff() const
    {
        for (const char* item : kBoardItems) {
            if (d.Item(item)->isEnabled() || !d.Item(item)->toolTip().contains(QStringLiteral("not connected")))
                return false;
        }
        return true;
    }
    // The board back: plugged in (USB) or its port chosen again (serial).
    bool Reconnect(FixtureType model)
    {
        board->Plug();
        if (!f.WaitFor([this] { return board->IsAttached(); }))
            return false;
        if (Ord(model) > MaxHidFixtureType)
            f.ChoosePort(f.serial.PortName(board));
        return f.WaitConnected();
    }
};

class LostBoardKeepsTheScript : public LostBoardEditor, public ::testing::WithParamInterface<LossCase> {};

}  // namespace

TEST_P(LostBoardKeepsTheScript, TheEditorStaysWithItsWordsUntilTheModelIsBack)
{
    const LossCase c = GetParam();
    SimConfig config = DefaultSimConfig(c.model);
    if (c.duringStore)
        config.faults.ignoredCodes = {0x23};  // the store waits for its first word's answer
    ASSERT_TRUE(Open(config));
    Compose(c.model);
    const QList<QByteArray> composed = Words();
    ASSERT_FALSE(composed.isEmpty());
    QPointer<ui::ScriptEditorForm> watched(editor);
    QPointer<ui::ControlPanelWindow> panel(f.app->Panel(c.model));
    if (c.duringStore) {
        editor->Board().SetStoreTimings({std::chrono::milliseconds(5000), 4});
        d.Menu("menuScript_StoreScript");
        ASSERT_TRUE(f.WaitFor([this] { return f.Received("23") == 1; }));
    }

    board->Unplug();

    ASSERT_TRUE(f.WaitFor([this] { return !f.Status().FixtureConnected(); }));
    ASSERT_TRUE(f.WaitFor([&panel] { return panel == nullptr; }));
    ASSERT_NE(watched, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(Words(), composed);
    EXPECT_TRUE(BoardItemsOff());
    if (c.duringStore) {
        ASSERT_TRUE(f.WaitFor([this] { return !f.boxes.isEmpty(); }));
        EXPECT_THAT(f.boxes.last().text.toStdString(), HasSubstr("Store Script failed"));
    }

    // Closing asks; Cancel keeps it.
    const qsizetype asked = f.boxes.size();
    f.answers << ui::BoxAnswer::Cancel;
    editor->close();
    ASSERT_EQ(f.boxes.size(), asked + 1);
    EXPECT_EQ(f.boxes.last().kind, ui::BoxKind::Question);
    EXPECT_TRUE(editor->isVisible());

    // The model's board again: the same editor, its script, its items.
    ASSERT_TRUE(Reconnect(c.model));
    ASSERT_TRUE(f.WaitFor([this, &c] { return f.app->Panel(c.model) != nullptr; }));
    EXPECT_EQ(f.app->Editor(c.model), watched.data());
    EXPECT_EQ(Words(), composed);
    EXPECT_TRUE(BoardItemsEnabled());
}

INSTANTIATE_TEST_SUITE_P(Losses, LostBoardKeepsTheScript,
                         ::testing::Values(LossCase{"UsbUnplugged", FixtureType::Glenk1, false},
                                           LossCase{"UsbUnpluggedDuringStore", FixtureType::Glenk1, true},
                                           LossCase{"LinesKeptWhileHidden", FixtureType::Quarn1, false},
                                           LossCase{"SerialPortLost", FixtureType::Quarn3, false},
                                           LossCase{"SerialPortLostDuringStore", FixtureType::Quarn3, true}),
                         [](const ::testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

// Once the user lets the script go, the editor goes; the next board of the
// model gets a fresh one. Nothing saved or empty is kept after its board.
TEST_F(LostBoardEditor, AKeptEditorClosedWithDiscardGoesAndASavedOneIsNotKept)
{
    ASSERT_TRUE(Open(DefaultSimConfig(FixtureType::Glenk1)));
    Compose(FixtureType::Glenk1);
    QPointer<ui::ScriptEditorForm> watched(editor);
    board->Unplug();
    ASSERT_TRUE(f.WaitFor([this] { return f.app->Panel(FixtureType::Glenk1) == nullptr; }));
    ASSERT_NE(watched, nullptr);

    f.answers << ui::BoxAnswer::Discard;
    // Closed by the user, from the event loop.
    QTimer::singleShot(0, editor, [this] { editor->close(); });
    ASSERT_TRUE(f.WaitFor([&watched] { return watched == nullptr; }));

    ASSERT_TRUE(Reconnect(FixtureType::Glenk1));
    ASSERT_TRUE(f.WaitFor([this] { return f.app->Editor(FixtureType::Glenk1) != nullptr; }));
    editor = qobject_cast<ui::ScriptEditorForm*>(f.app->Editor(FixtureType::Glenk1));
    editor->show();
    d = ScriptEditorDriver(editor);
    watched = editor;
    EXPECT_TRUE(Words().isEmpty());

    // Saved before the board goes: the editor goes with it, without a question.
    Compose(FixtureType::Glenk1);
    editor->SetFileDialog([this](QWidget*, const ui::FileDialogRequest&) { return f.dir.filePath("kept.spt"); });
    ASSERT_TRUE(editor->SaveScript());
    const qsizetype asked = f.boxes.size();
    board->Unplug();
    ASSERT_TRUE(f.WaitFor([&watched] { return watched == nullptr; }));
    EXPECT_EQ(f.boxes.size(), asked);
}

// Quitting asks about a script kept from a lost board.
TEST_F(LostBoardEditor, QuittingAsksAboutAKeptScript)
{
    ASSERT_TRUE(Open(DefaultSimConfig(FixtureType::Quarn3)));
    Compose(FixtureType::Quarn3);
    board->Unplug();
    ASSERT_TRUE(f.WaitFor([this] { return f.app->Panel(FixtureType::Quarn3) == nullptr; }));
    const qsizetype asked = f.boxes.size();

    f.answers << ui::BoxAnswer::Cancel;
    EXPECT_FALSE(f.Main()->close());
    EXPECT_TRUE(f.Main()->isVisible());
    ASSERT_EQ(f.boxes.size(), asked + 1);
    EXPECT_THAT(f.boxes.last().text.toStdString(), HasSubstr("quitting"));
    EXPECT_TRUE(editor->isVisible());
}
