// The board operations as a user meets them, offscreen against simulated
// boards: a serial port lost in the middle of a store, a board unplugged
// while a question or file dialog is up, the question before an unsaved
// script is replaced or closed, results that reach the user without the
// command window, and retrieved scripts that do not fit.

#include "AppFixture.h"
#include "EditorOnBoard.h"

#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptWord40.h"
#include "core/scripts/ScriptWord64.h"
#include "ui/diagnostics/LedDriverStatusWindow.h"
#include "ui/panels/ModelPanel.h"
#include "ui/scripts/ScriptLedPanel.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTimer>

using namespace qz;
using namespace qz::test;
using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

class BoardOperationsE2E : public EditorOnBoard {
protected:
    ui::ModelPanel* Panel(FixtureType model) const { return qobject_cast<ui::ModelPanel*>(f.app->Panel(model)); }
    // An LED line, a motor line and the stop: three lines of the Quarn Controller III editor.
    void ComposeThreeLines()
    {
        d.Instruction(QStringLiteral("LED"));
        d.LedStyle(QStringLiteral("1"), 1);
        d.InsertAfter();
        d.Instruction(QStringLiteral("Motor"));
        d.Motor(1, 1, 50, false);
        d.Time(QStringLiteral("1.0"));
        d.InsertAfter();
        d.StopAt(QStringLiteral("2.0"));
    }
    // One LED line of any LED editor.
    void ComposeOneLine()
    {
        d.Instruction(QStringLiteral("LED"));
        d.LedStyle(QStringLiteral("1"), 1);
        d.InsertAfter();
    }
    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const RecordedBox& box : f.boxes)
            texts << box.text;
        return texts;
    }
};

// ---- the port lost during a store -------------------------------------------------------

TEST_F(BoardOperationsE2E, SerialPortLostWhileAWordAwaitsItsAckFailsTheStoreSaysWhyAndAllowsReconnecting)
{
    SimConfig config = DefaultSimConfig(FixtureType::Quarn3);
    config.faults.loseAtStore = 2;  // the second word is never answered: the port goes while it waits
    config.faults.loseAfterMs = 250;
    ASSERT_TRUE(Open(config));
    ComposeThreeLines();
    QPointer<ui::ScriptEditorForm> watched(editor);

    d.Menu("menuScript_StoreScript");

    // The panel closes; the editor keeps the script nobody saved.
    ASSERT_TRUE(f.WaitFor([this] { return f.app->Panel(FixtureType::Quarn3) == nullptr; }));
    ASSERT_TRUE(f.WaitFor([this] { return !f.boxes.isEmpty(); }));
    ASSERT_NE(watched, nullptr);
    EXPECT_FALSE(editor->Board().Running());
    EXPECT_EQ(f.boxes.last().kind, ui::BoxKind::Error);
    EXPECT_EQ(f.boxes.last().text,
              QStringLiteral("Store Script failed: the serial port was lost (SIM:quarn3: the device was unplugged)."));
    EXPECT_EQ(f.Main()->StatusText(StatusPanel::Main),
              QStringLiteral("Serial port lost: SIM:quarn3: the device was unplugged"));
    EXPECT_FALSE(f.Status().FixtureConnected());
    EXPECT_EQ(f.Received("23"), 2);

    // The adapter goes back in: the board connects again and takes a script.
    board->Plug();
    ASSERT_TRUE(f.WaitFor([this] { return board->IsAttached(); }));
    f.ChoosePort(f.serial.PortName(board));
    ASSERT_TRUE(f.WaitConnected());
    ASSERT_TRUE(f.WaitFor([this] { return f.app->Editor(FixtureType::Quarn3) != nullptr; }));
    editor = qobject_cast<ui::ScriptEditorForm*>(f.app->Editor(FixtureType::Quarn3));
    editor->show();
    d = ScriptEditorDriver(editor);
    ComposeThreeLines();
    d.Menu("menuScript_StoreScript");
    ASSERT_TRUE(
        f.WaitFor([this] { return f.Main()->StatusText(StatusPanel::Second) == QStringLiteral("Script stored"); }));
    EXPECT_EQ(board->Model().Script().Count(), editor->Document().WordRecords(WordPlace::Store).size());
}

// ---- a board that goes away while a dialog is up ------------------------------------------

// The user closes the editor, or its panel (which closes the editor), and
// is asked about the unsaved script; the board leaves meanwhile.
class UnpluggedWhileAsked : public BoardOperationsE2E, public ::testing::WithParamInterface<bool> {};

TEST_P(UnpluggedWhileAsked, FreesNothingUnderTheQuestion)
{
    const bool closePanel = GetParam();
    ASSERT_TRUE(Open(DefaultSimConfig(FixtureType::Glenk1)));
    ComposeOneLine();
    QPointer<ui::ControlPanelWindow> panel(f.app->Panel(FixtureType::Glenk1));
    QPointer<ui::ScriptEditorForm> watched(editor);
    bool asked = false;
    ui::MessageBoxes::SetHandler([&](ui::BoxKind kind, const QString&, const QString&, bool) {
        if (kind != ui::BoxKind::Question)
            return ui::BoxAnswer::Ok;
        asked = true;
        // The disconnect runs in the question's own event loop.
        board->Unplug();
        EXPECT_TRUE(f.WaitFor([this] { return f.app->session().hid.HidDevices(3) == nullptr; }));
        QTest::qWait(50);
        EXPECT_NE(watched, nullptr);
        return ui::BoxAnswer::Discard;
    });

    // Closed by the user, from the event loop.
    QWidget* closed = closePanel ? static_cast<QWidget*>(panel.data()) : editor;
    QTimer::singleShot(0, closed, [closed] { closed->close(); });

    // Nothing here waits out a bound: a generous one only keeps a loaded
    // machine (six shards on two cores) from failing it.
    ASSERT_TRUE(f.WaitFor([&asked] { return asked; }, 20000));
    ASSERT_TRUE(f.WaitFor([&] { return panel == nullptr && watched == nullptr; }, 20000));
    EXPECT_EQ(f.app->Editor(FixtureType::Glenk1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Closing, UnpluggedWhileAsked, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ThePanel" : "TheEditor");
                         });

// An answer covers the script the user was asked about, nothing composed
// after it: an empty editor asked (a quit another window then cancelled)
// and a discarded script both ask again once lines are added.
TEST_F(BoardOperationsE2E, WhatIsComposedAfterAnAnswerIsAskedAboutAgain)
{
    ASSERT_TRUE(Open(DefaultSimConfig(FixtureType::Glenk1)));
    EXPECT_TRUE(editor->ConfirmDiscard(QStringLiteral("quitting")));
    EXPECT_TRUE(f.boxes.isEmpty()) << "nothing to lose, nothing asked";

    ComposeOneLine();
    f.answers << ui::BoxAnswer::Cancel;
    EXPECT_FALSE(editor->close());
    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.boxes.last().kind, ui::BoxKind::Question);
    EXPECT_TRUE(editor->isVisible());

    f.answers << ui::BoxAnswer::Discard;
    EXPECT_TRUE(editor->ConfirmDiscard(QStringLiteral("quitting")));
    ASSERT_EQ(f.boxes.size(), 2);
    d.StopAt(QStringLiteral("1.0"));
    f.answers << ui::BoxAnswer::Cancel;
    EXPECT_FALSE(editor->close());
    ASSERT_EQ(f.boxes.size(), 3);
    EXPECT_EQ(f.boxes.last().kind, ui::BoxKind::Question);
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(BoardOperationsE2E, UnpluggedWhileTheSaveFileDialogIsUpStillSavesTheScript)
{
    ASSERT_TRUE(Open(DefaultSimConfig(FixtureType::Glenk1)));
    ComposeOneLine();
    const QString path = f.dir.filePath(QStringLiteral("kept.spt"));
    QPointer<ui::ScriptEditorForm> watched(editor);
    editor->SetFileDialog([&](QWidget*, const ui::FileDialogRequest&) {
        board->Unplug();
        EXPECT_TRUE(f.WaitFor([this] { return f.app->session().hid.HidDevices(3) == nullptr; }));
        QTest::qWait(50);
        EXPECT_NE(watched, nullptr);
        return path;
    });

    d.Menu("menuScript_SaveScript");

    EXPECT_TRUE(QFile::exists(path));
    // Kept while the dialog was up (the script was not saved yet), it has
    // nothing left to ask about and goes when closed.
    ASSERT_NE(watched, nullptr);
    QTimer::singleShot(0, editor, [this] { editor->close(); });
    ASSERT_TRUE(f.WaitFor([&watched] { return watched == nullptr; }));
    EXPECT_TRUE(f.boxes.isEmpty());
}

// ---- nothing unsaved is lost without a question ------------------------------------------------

struct CloseCase {
    const char* name;
    ui::BoxAnswer answer;
    bool fileChosen;
    bool staysOpen;
    bool saved;
};

void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnsavedScriptOnClose : public BoardOperationsE2E, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(UnsavedScriptOnClose, AsksSaveDiscardOrCancel)
{
    const CloseCase& c = GetParam();
    ASSERT_TRUE(Open(DefaultSimConfig(FixtureType::Quarn3)));
    ComposeThreeLines();
    const QString path = f.dir.filePath(QStringLiteral("closing.spt"));
    editor->SetFileDialog(
        [&c, path](QWidget*, const ui::FileDialogRequest&) { return c.fileChosen ? path : QString(); });
    f.answers << c.answer;

    editor->close();

    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.boxes[0].kind, ui::BoxKind::Question);
    EXPECT_THAT(f.boxes[0].text.toStdString(), HasSubstr("not saved"));
    EXPECT_EQ(editor->isVisible(), c.staysOpen);
    EXPECT_EQ(QFile::exists(path), c.saved);
    if (!c.staysOpen) {
        // Nothing is left to ask about when it is shown again.
        editor->show();
        editor->close();
        EXPECT_EQ(f.boxes.size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, UnsavedScriptOnClose,
                         ::testing::Values(CloseCase{"Cancel", ui::BoxAnswer::Cancel, false, true, false},
                                           CloseCase{"Discard", ui::BoxAnswer::Discard, false, false, false},
                                           CloseCase{"Save", ui::BoxAnswer::Ok, true, false, true},
                                           CloseCase{"SaveButNoFile", ui::BoxAnswer::Ok, false, true, false}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(BoardOperationsE2E, EditorThatKeepsItsLinesAsksOnlyWhenItsPanelCloses)
{
    ASSERT_TRUE(Open(DefaultSimConfig(FixtureType::Quarn1)));
    d.Instruction(QStringLiteral("Motor/LED"));
    d.LedStyle(QStringLiteral("1"), 1);
    d.InsertAfter();
    const std::vector<ScriptLineInfo> composed = editor->Document().Lines();

    // Hidden and shown again, the Quarn Controller I editor still holds the script.
    editor->close();
    editor->show();
    EXPECT_TRUE(f.boxes.isEmpty());
    EXPECT_EQ(editor->Document().Lines(), composed);

    // Its panel's closing would free it: the user is asked, and keeps both.
    QPointer<ui::ControlPanelWindow> panel(f.app->Panel(FixtureType::Quarn1));
    f.answers << ui::BoxAnswer::Cancel;
    QTimer::singleShot(0, panel, [&panel] { panel->close(); });
    ASSERT_TRUE(f.WaitFor([this] { return !f.boxes.isEmpty(); }));
    EXPECT_EQ(f.boxes[0].kind, ui::BoxKind::Question);
    QTest::qWait(20);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(f.Status().FixtureConnected());
}

TEST_F(BoardOperationsE2E, RetrieveOverAnUnsavedScriptAsksAndCancelKeepsItWithoutAsking)
{
    ASSERT_TRUE(Open(DefaultSimConfig(FixtureType::Quarn3)));
    ComposeThreeLines();
    const std::vector<ScriptLineInfo> composed = editor->Document().Lines();
    f.answers << ui::BoxAnswer::Cancel;

    d.Menu("menuScript_RetrieveScript");

    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.boxes[0].kind, ui::BoxKind::Question);
    EXPECT_EQ(editor->Document().Lines(), composed);
    // Answered in order: had the retrieval been asked for, it would come first.
    f.app->session().board.SendToBoard(CMD_GET_TIME, {0});
    ASSERT_TRUE(f.WaitFor([this] { return f.Received("EA") == 1; }));
    EXPECT_EQ(f.Received("22"), 0);
}

TEST_F(BoardOperationsE2E, RetrievalThatBringsNothingSaysSoInTheEditor)
{
    ASSERT_TRUE(Open(DefaultSimConfig(FixtureType::Quarn3)));
    editor->Board().SetQuietBound(std::chrono::milliseconds(50));

    d.Menu("menuScript_RetrieveScript");

    EXPECT_FALSE(d.Item("menuScript_StoreScript")->isEnabled());
    ASSERT_TRUE(f.WaitFor([this] { return !f.boxes.isEmpty(); }));
    EXPECT_EQ(f.boxes.last().kind, ui::BoxKind::Error);
    EXPECT_EQ(f.boxes.last().text,
              QStringLiteral("Retrieve Script ended: the board sent no script word within 0.05 s"));
    EXPECT_TRUE(d.Item("menuScript_StoreScript")->isEnabled());
}

// ---- the Quarn Controller II editor is honest -----------------------------------------------

TEST_F(BoardOperationsE2E, QuarnControllerTwoEditorOffersNoLedStyleItCannotKeep)
{
    ASSERT_TRUE(Open(DefaultSimConfig(FixtureType::Quarn2)));
    d.Instruction(QStringLiteral("LED"));
    for (const QString& mark : {QStringLiteral("1"), QStringLiteral("10")}) {
        auto* style = d.Find<QComboBox>(QStringLiteral("rzcboxLED_") + mark);
        EXPECT_FALSE(style->isEnabled());
        EXPECT_EQ(style->toolTip(), ui::ScriptNoLedStyleText());
    }
    EXPECT_TRUE(d.Find<QSpinBox>(QStringLiteral("rzspinboxLED_1"))->isEnabled());
}

// ---- results that reach the user without the command window -----------------------------

TEST_F(BoardOperationsE2E, GetTimeShowsTheBoardsTimeInABox)
{
    SimConfig config = DefaultSimConfig(FixtureType::Glenk1);
    config.clock = [] { return QDateTime(QDate(2025, 6, 18), QTime(7, 5, 9)); };
    ASSERT_TRUE(Open(config));

    Panel(FixtureType::Glenk1)->findChild<QAction*>(QStringLiteral("menuOptions_GetTime"))->trigger();

    ASSERT_TRUE(f.WaitFor([this] { return !f.boxes.isEmpty(); }));
    EXPECT_EQ(f.boxes.last().kind, ui::BoxKind::Information);
    EXPECT_THAT(f.boxes.last().text.toStdString(), HasSubstr("Board time: 07:05:09, date: "));
    EXPECT_THAT(f.Main()->StatusText(StatusPanel::Main).toStdString(), HasSubstr("Board time: 07:05:09"));
}

// The console shows the board's time in the PC's short time format (a locale
// whose short format has no seconds shows none).
TEST_F(BoardOperationsE2E, GetTimePutsTheBoardsTimeOnTheConsoleInTheShortFormat)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    SimConfig config = DefaultSimConfig(FixtureType::Glenk1);
    config.clock = [] { return QDateTime(QDate(2025, 6, 18), QTime(7, 5, 9)); };
    ASSERT_TRUE(Open(config));

    Panel(FixtureType::Glenk1)->findChild<QAction*>(QStringLiteral("menuOptions_GetTime"))->trigger();

    ASSERT_TRUE(f.WaitFor([this] { return !f.Console().filter(QStringLiteral("Device Time-> ")).isEmpty(); }));
    EXPECT_THAT(f.Console(), Contains(QStringLiteral("Device Time-> 07:05")));
    const QStringList current = f.Console().filter(QStringLiteral("Current Time-> "));
    ASSERT_EQ(current.size(), 1);
    EXPECT_EQ(current.first().size(), QStringLiteral("Current Time-> 00:00").size()) << current.first().toStdString();
}

TEST_F(BoardOperationsE2E, SetTimeShowsItsMinuteWaitWithCancelAndThenItsCompletion)
{
    ASSERT_TRUE(Open(DefaultSimConfig(FixtureType::Quarn3)));
    auto now = std::make_shared<QDateTime>(QDate(2025, 6, 18), QTime(12, 34, 30));
    f.app->SetClock([now] { return *now; });
    ui::ModelPanel* panel = Panel(FixtureType::Quarn3);
    QAction* setTime = panel->findChild<QAction*>(QStringLiteral("menuOptions_SetTime"));
    ASSERT_NE(setTime, nullptr);

    // Cancelled while it waits: nothing is sent.
    setTime->trigger();
    auto* wait = panel->findChild<QProgressDialog*>(QStringLiteral("dlgSetTimeWait"));
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->isVisible());
    ASSERT_NE(panel->Board().RunningSetTime(), nullptr);
    wait->findChild<QPushButton*>()->click();
    ASSERT_TRUE(f.WaitFor([panel] { return panel->Board().RunningSetTime() == nullptr; }));
    EXPECT_TRUE(f.boxes.isEmpty());

    // Waited out: the minute's time goes to the board and the user is told.
    setTime->trigger();
    *now = QDateTime(QDate(2025, 6, 18), QTime(12, 35, 0));
    ASSERT_TRUE(f.WaitFor([this] { return f.Received("F8") == 1; }));
    ASSERT_TRUE(f.WaitFor(
        [this] { return f.Main()->StatusText(StatusPanel::Main) == QStringLiteral("Board time set to 12:35:00"); }));
    EXPECT_EQ(f.trace.filter(QStringLiteral(" RX F8")).join(QString()).section(QStringLiteral(": "), 1),
              QStringLiteral("FF FF F8 03 00 23 0C FE"));
    EXPECT_TRUE(f.boxes.isEmpty());
}

TEST_F(BoardOperationsE2E, UpdateStatusOnASerialBoardSaysWhyNothingHappens)
{
    ASSERT_TRUE(Open(DefaultSimConfig(FixtureType::Quarn3)));
    ui::LedDriverStatusWindow* window = f.app->FormLP55xx();

    window->findChild<QPushButton*>(QStringLiteral("btnUpdateLP55xxStatus"))->click();

    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.boxes[0].kind, ui::BoxKind::Error);
    EXPECT_THAT(f.boxes[0].text.toStdString(), HasSubstr("USB boards only"));
    EXPECT_EQ(f.Received("41"), 0);
}

// ---- scripts from the board that do not fit -----------------------------------------------------

TEST_F(BoardOperationsE2E, QuarnControllerTwoRetrievalThatDoesNotFitIsToldOnce)
{
    SimConfig config = DefaultSimConfig(FixtureType::Quarn2);
    config.identity.scriptMemoryWords = 200;
    ASSERT_TRUE(Open(config));
    // 120 LED words and the stop, stored on the board directly: more than the editor's 99 lines.
    Session& session = f.app->session();
    const int words = 121;
    for (int i = 0; i < words; ++i) {
        const std::uint64_t word = MakeWord64(i + 1 < words ? SCRIPT_CMD_LED : SCRIPT_CMD_STOP, i);
        std::array<std::uint8_t, 8> bytes{};
        for (int b = 0; b < 8; ++b)
            bytes[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(word >> (8 * b));
        ASSERT_TRUE(session.board.SendToBoard(CMD_STORE_SCRIPT_WORD, bytes));
    }
    ASSERT_TRUE(f.WaitFor([&session] { return session.flags.AckCount >= words; }));
    ASSERT_EQ(board->Model().Script().Count(), words);
    // The QZ2 editor's board items do nothing; the words come as a board may send them unasked.
    session.board.SendToBoard(CMD_RETRIEVE_SCRIPT, {0});

    ASSERT_TRUE(f.WaitFor([this] { return !f.boxes.isEmpty(); }));
    EXPECT_EQ(editor->Document().TotalLines(), 99);
    ASSERT_TRUE(f.WaitFor([this] { return f.Console().filter(QStringLiteral("Add ScriptCMD:")).size() == 121; }));
    ASSERT_EQ(f.boxes.size(), 1) << BoxTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_THAT(f.boxes[0].text.toStdString(), HasSubstr("does not fit this editor (99 lines): 22 of its words"));
}

TEST_F(BoardOperationsE2E, RetrievedWordsBeyondTheBoardsMemoryAreDroppedAndToldOnce)
{
    SimConfig config = DefaultSimConfig(FixtureType::Quarn3);
    config.identity.scriptMemoryWords = 64;
    ASSERT_TRUE(Open(config));
    editor->Board().SetQuietBound(std::chrono::milliseconds(200));
    d.Menu("menuScript_RetrieveScript");
    ASSERT_TRUE(editor->Board().Retrieving());

    // A board that floods: far more words than its memory, then the end.
    for (int i = 0; i < 500; ++i)
        f.app->AddScriptWord40(FixtureType::Quarn3, MakeWord40(SCRIPT_CMD_LED, i % 4000));
    f.app->AddScriptWord40(FixtureType::Quarn3, MakeWord40(SCRIPT_CMD_STOP, 4000));

    ASSERT_TRUE(f.WaitFor([this] { return !editor->Document().Receiving(); }));
    EXPECT_LE(f.app->session().data.ScriptWords40.size(), 65u);
    ASSERT_EQ(f.boxes.size(), 1) << BoxTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_THAT(f.boxes[0].text.toStdString(), HasSubstr("437 of its words were dropped"));

    // Unasked words later: dropped too, and told once more when they stop, not once per word.
    for (int i = 0; i < 200; ++i)
        f.app->AddScriptWord40(FixtureType::Quarn3, MakeWord40(SCRIPT_CMD_LED, i));
    EXPECT_LE(f.app->session().data.ScriptWords40.size(), 65u);
    EXPECT_EQ(f.boxes.size(), 1);
    ASSERT_TRUE(f.WaitFor([this] { return !editor->Document().Receiving(); }));
    EXPECT_EQ(f.boxes.size(), 2);
}

}  // namespace
