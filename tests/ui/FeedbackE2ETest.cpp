// What the user is told: a serial board's answers in the main status bar, a
// typed serial number that was written, a time out of range refused with
// the range, a retrieval with progress and Cancel that keeps the script
// until the board's has come, the status display when a board goes, and
// text from a board shown as it stands.

#include "EditorOnBoard.h"
#include "PanelDriver.h"

#include "core/link/CommandCodes.h"
#include "core/models/ModelTraits.h"
#include "ui/app/ElidedLabel.h"
#include "ui/app/HelpWindow.h"
#include "ui/diagnostics/LedDriverStatusWindow.h"
#include "ui/firmware/FirmwareUpgradeWindow.h"
#include "ui/panels/PanelFactory.h"
#include "ui/scripts/ScriptEditorFactory.h"

#include <gmock/gmock.h>

#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace qz::test {
namespace {

using ::testing::HasSubstr;

// ---- the status bar -----------------------------------------------------------------------------

TEST(StatusFeedback, ASerialBoardsAnswersAreShownInTheMainStatusBar)
{
    AppFixture f;
    SimBoard* board = f.AddSerial(DefaultSimConfig(FixtureType::Quarn3));
    f.Start();
    f.ChoosePort(f.serial.PortName(board));
    ASSERT_TRUE(f.WaitConnected());
    // With the bar in its one-panel layout, the board's answer is expected in the Main panel's
    // label.
    ASSERT_FALSE(f.Main()->StatusBarTwoPanels());
    PanelDriver d(f.app->Panel(FixtureType::Quarn3));
    // Triggering the menu item makes the board answer; FullText is compared so that an elided,
    // narrower display of the label does not matter.
    d.Menu("menuMotors_AutoStart")->trigger();
    ui::ElidedLabel* shown = f.Main()->StatusLabel(StatusPanel::Main);
    ASSERT_TRUE(f.WaitFor([shown] { return shown->FullText() == QStringLiteral("Motor Auto Start is ENABLED"); }));
    EXPECT_TRUE(shown->isVisible());
}

TEST(StatusFeedback, EverythingShownOfABoardGoesWithIt)
{
    AppFixture f;
    SimConfig config = DefaultSimConfig(FixtureType::Quarn2);
    config.identity.configTwo = 0x02;  // an MP3 player
    SimBoard* board = f.PlugUsb(config);
    f.Start();
    ASSERT_TRUE(f.WaitConnected());
    ASSERT_TRUE(f.Main()->MP3Checked());
    // The model item index checked while connected; it is compared again after the unplug, where
    // -1 means no item is checked, and after the replug.
    ASSERT_EQ(f.Main()->CheckedModelItem(), 1);

    board->Unplug();
    // The unplug counts as seen once the status reports no fixture; the checks below then require
    // the options and the serial-number label to be cleared.
    ASSERT_TRUE(f.WaitFor([&f] { return f.Status().Fixture() == FixtureType::None; }));
    EXPECT_FALSE(f.Main()->MP3Checked());
    EXPECT_FALSE(f.Main()->FlashDriveChecked());
    EXPECT_EQ(f.Main()->CheckedModelItem(), -1);
    // Label 5 falls back to the bare prefix with no number after it.
    EXPECT_EQ(f.Main()->DeviceLabel(5), QStringLiteral("S/N:"));

    // The same board back: its options are shown again.
    board->Plug();
    ASSERT_TRUE(f.WaitConnected());
    // WaitFor rather than a direct check, so the option may come back after WaitConnected has
    // returned.
    EXPECT_TRUE(f.WaitFor([&f] { return f.Main()->MP3Checked(); }));
    EXPECT_EQ(f.Main()->CheckedModelItem(), 1);
}

TEST(StatusFeedback, ATypedSerialNumberSaysItWasWrittenAndTheLabelFollows)
{
    AppFixture f;
    SimBoard* board = f.PlugUsb(DefaultSimConfig(FixtureType::Quarn2));
    f.Start();
    ASSERT_TRUE(f.WaitConnected());
    ui::CommandWindow* window = f.app->FormDebug();
    auto* edit = window->findChild<QLineEdit*>(QStringLiteral("editSetSN"));
    QTest::keyClicks(edit, QStringLiteral("QC3"));  // a user's edit: the format is checked on Return
    // setText then replaces the typed part with the full number, so the format check on Return
    // sees QC300042.
    edit->setText(QStringLiteral("QC300042"));
    QTest::keyClick(edit, Qt::Key_Return);
    auto* setSN = window->findChild<QPushButton*>(QStringLiteral("btnSetSN"));
    // The button must be enabled before it is clicked; the test then waits for the simulated
    // board's model to hold the number.
    ASSERT_TRUE(setSN->isEnabled());
    setSN->click();

    ASSERT_TRUE(f.WaitFor([board] { return board->Model().SerialNumber() == "QC300042"; }));
    // After the board, the device label, the console and the main status panel must each report
    // the number; boxes.value(0) gives an empty box when none was recorded, so the failure message
    // can be printed even when the list is empty.
    EXPECT_TRUE(f.WaitFor([&f] { return f.Main()->DeviceLabel(5) == QStringLiteral("S/N: QC300042"); }));
    EXPECT_TRUE(f.Console().contains(QStringLiteral("Serial number QC300042 sent to the board")));
    EXPECT_EQ(f.Main()->StatusText(StatusPanel::Main), QStringLiteral("Serial number QC300042 sent to the board"));
    EXPECT_TRUE(f.boxes.isEmpty()) << f.boxes.value(0).text.toStdString();
}

TEST(PlainText, ABoardsSerialNumberWithMarkupIsShownAsItStands)
{
    AppFixture f;
    SimConfig config = DefaultSimConfig(FixtureType::Quarn2);
    config.identity.serialNumber = QStringLiteral("<b>BIG</b>Q3");
    f.PlugUsb(config);
    f.Start();
    ASSERT_TRUE(f.WaitConnected());
    // The reply's filter drops the slash and keeps the brackets.
    const QString sent = QStringLiteral("S/N: <b>BIG<b>Q3");
    // Both the device label and the second status panel carry the angle brackets as characters.
    EXPECT_EQ(f.Main()->DeviceLabel(5), sent);
    EXPECT_EQ(f.Main()->StatusText(StatusPanel::Second), sent);
    // Every label showing that text must use Qt::PlainText; with automatic detection Qt could
    // render the brackets as bold markup instead.
    for (QLabel* label : f.Main()->findChildren<QLabel*>()) {
        if (label->text() == sent) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
            // Drawn as the characters: as wide as the whole text, markup and all.
            EXPECT_GE(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(sent));
        }
    }
}

// Covers the windows the app builds plus a control panel and a script editor for every model type;
// every QLabel in them except Qt's own must be plain text.
TEST(PlainText, EveryLabelOfEveryWindowTakesNoMarkup)
{
    AppFixture f;
    f.Start();
    QList<QWidget*> windows{f.Main(),
                            f.app->FormDebug(),
                            f.app->FormHelp(),
                            f.app->FormLP55xx(),
                            f.app->FormPICUpgrade(),
                            f.app->DlgComSetup()};
    // made owns the per-model widgets, so they are deleted when the test ends; each panel is
    // created with the editor it belongs to.
    std::vector<std::unique_ptr<QWidget>> made;
    for (const ModelTraits& row : ModelTraits::All()) {
        auto* editor = ui::CreateScriptEditor(row.type, f.app->Context());
        made.emplace_back(ui::CreateControlPanel(row.type, f.app->Context(), editor));
        made.emplace_back(editor);
        // made[size - 2] is the panel just stored, the last element being its editor.
        windows << made[made.size() - 2].get() << editor;
    }
    int labels = 0;
    for (QWidget* window : windows) {
        for (QLabel* label : window->findChildren<QLabel*>()) {
            // Qt's own labels of a status bar, a progress or a message box are not ours.
            if (label->objectName().startsWith(QLatin1String("qt_")))
                continue;
            EXPECT_EQ(label->textFormat(), Qt::PlainText)
                << window->objectName().toStdString() << " \"" << label->text().toStdString() << "\"";
            ++labels;
        }
    }
    // More than 100 labels must have been checked, so a search that finds few or no labels fails
    // instead of passing with nothing tested.
    EXPECT_GT(labels, 100);
}

// ---- the script editor --------------------------------------------------------------------------

using EditorFeedback = EditorOnBoard;

TEST_F(EditorFeedback, ATimeBeyondAWordsRangeIsRefusedWithTheRange)
{
    ASSERT_TRUE(Open(DefaultSimConfig(FixtureType::Quarn3)));
    d.Instruction(QStringLiteral("LED"));
    const struct {
        const char* time;
        bool taken;
    } cases[] = {{"409.5", true}, {"409.6", false}, {"500", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // Boxes are cleared for each case, so the count of one belongs to this case only.
        f.boxes.clear();
        // The line count before the insert: a taken time adds exactly one line, and a refused one
        // adds none.
        const int before = editor->Document().TotalLines();
        d.Time(QString::fromLatin1(c.time));
        d.InsertAfter();
        if (c.taken) {
            EXPECT_EQ(editor->Document().TotalLines(), before + 1);
            EXPECT_TRUE(f.boxes.isEmpty());
            continue;
        }
        EXPECT_EQ(editor->Document().TotalLines(), before) << "nothing is clamped and stored";
        ASSERT_EQ(f.boxes.size(), 1);
        EXPECT_EQ(f.boxes[0].kind, ui::BoxKind::Error);
        EXPECT_THAT(f.boxes[0].text.toStdString(), HasSubstr("0.0 to 409.5 seconds"));
    }
}

// The board holds a script of two words; the editor shows one of its own.
class RetrieveFeedback : public EditorOnBoard {
protected:
    // `answers`: false, the board never answers the retrieval (a slow or
    // silent link), so it runs until cancelled.
    void Prepare(bool answers)
    {
        SimConfig config = DefaultSimConfig(FixtureType::Quarn3);
        // The simulated board then ignores CMD_RETRIEVE_SCRIPT, so the retrieval keeps running
        // until Cancel.
        if (!answers)
            config.faults.ignoredCodes = {CMD_RETRIEVE_SCRIPT};
        ASSERT_TRUE(Open(config));
        // Two five-byte words, an LED word and then a stop, are stored on the board straight
        // through the session, without going through the editor.
        for (const std::uint8_t code : {SCRIPT_CMD_LED, SCRIPT_CMD_STOP}) {
            const std::array<std::uint8_t, 5> word{code, 0, 0, 0, 0};
            ASSERT_TRUE(f.app->session().board.SendToBoard(CMD_STORE_SCRIPT_WORD, word));
        }
        // Waiting for the second acknowledgement makes sure both words are on the board before the
        // editor's own script is built.
        ASSERT_TRUE(f.WaitFor([this] { return f.app->session().flags.AckCount == 2; }));
        // The editor then gets a different script: an LED line of style 4 and a stop at 3.0, left
        // unsaved.
        d.Instruction(QStringLiteral("LED"));
        d.LedStyle(QStringLiteral("4"), 1);
        d.InsertAfter();
        d.StopAt(QStringLiteral("3.0"));
        mine = editor->Document().Lines();
        ASSERT_TRUE(editor->HasUnsavedScript());
        f.answers << ui::BoxAnswer::Discard;  // "save first?" before the retrieval
    }
    QProgressDialog* Progress() const
    {
        // Looked up by object name on each call; null while no such dialog exists.
        return editor->findChild<QProgressDialog*>(QStringLiteral("dlgRetrieveProgress"));
    }

    std::vector<ScriptLineInfo> mine;
};

TEST_F(RetrieveFeedback, CancelledRetrievalKeepsTheScriptAndItsUnsavedMark)
{
    // Prepare's ASSERTs return only from Prepare, so this wrapper stops the test when one of them
    // fails.
    ASSERT_NO_FATAL_FAILURE(Prepare(false));
    d.Menu("menuScript_RetrieveScript");
    // The retrieval has started by the time the menu call returns; the dialog exists at once, but
    // the wait below allows it to become visible later.
    ASSERT_TRUE(editor->Board().Retrieving());
    ASSERT_NE(Progress(), nullptr);
    EXPECT_EQ(editor->Document().Lines(), mine) << "shown until the board's script is in";
    ASSERT_TRUE(f.WaitFor([this] { return Progress() != nullptr && Progress()->isVisible(); }));
    // The push button inside the progress dialog is clicked as its Cancel.
    Progress()->findChild<QPushButton*>()->click();

    // Once the run ends, the script, its unsaved mark and the starred caption must all be as they
    // were before.
    ASSERT_TRUE(f.WaitFor([this] { return !editor->Board().Running(); }));
    EXPECT_EQ(editor->Document().Lines(), mine);
    EXPECT_TRUE(editor->HasUnsavedScript()) << "a cancelled retrieval replaced nothing";
    EXPECT_EQ(ShownCaption(editor), QStringLiteral("Script*"));
}

TEST_F(RetrieveFeedback, ASuccessfulRetrievalReplacesTheScript)
{
    ASSERT_NO_FATAL_FAILURE(Prepare(true));
    d.Menu("menuScript_RetrieveScript");
    ASSERT_NE(Progress(), nullptr);
    // With the board answering, the run ends with the board's two words as the script: different
    // from mine, marked saved, captioned without a star, and with no error box on the way.
    ASSERT_TRUE(f.WaitFor([this] { return !editor->Board().Running(); }));
    const std::vector<ScriptLineInfo> lines = editor->Document().Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines, mine);
    EXPECT_FALSE(editor->HasUnsavedScript());
    EXPECT_EQ(ShownCaption(editor), QStringLiteral("Script"));
    EXPECT_TRUE(std::none_of(f.boxes.begin(), f.boxes.end(),
                             [](const RecordedBox& b) { return b.kind == ui::BoxKind::Error; }));
}

}  // namespace
}  // namespace qz::test
