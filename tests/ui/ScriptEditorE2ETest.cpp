// The script editors offscreen against simulated boards: composing lines
// with the real controls, storing them on the board and retrieving them,
// saving and loading through the file dialogs, running out of script memory,
// the board items of "Script Action", and each editor's look.

#include "AppFixture.h"
#include "EditorOnBoard.h"
#include "FeatureListChecks.h"
#include "ScriptEditorDriver.h"

#include "core/link/CommandCodes.h"

#include <gmock/gmock.h>

#include <QMenu>
#include <QMenuBar>

using namespace qz;
using namespace qz::test;
using ::testing::Contains;

namespace {

using Compose = std::function<void(const ScriptEditorDriver&)>;

// Sums the words of all lines, for example two lines of one word each give 2. The store and
// retrieve checks compare board counts and console lines against this total.
int WordCount(const std::vector<ScriptLineInfo>& lines)
{
    int words = 0;
    for (const ScriptLineInfo& line : lines)
        words += static_cast<int>(line.words.size());
    return words;
}

// ---- compose, store, retrieve -----------------------------------------------------

struct RoundTripCase {
    // Used as the printed parameter and as the generated test name suffix.
    const char* name;
    FixtureType model;
    // Builds the script with the driver on a freshly opened editor.
    Compose compose;
    // Number of lines expected in the document after compose, including the trailing working line.
    std::size_t lines;
};

// gtest calls this to print a parameter, so failures show the case name instead of raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScriptEditorRoundTrip : public EditorOnBoard, public ::testing::WithParamInterface<RoundTripCase> {};

// Composes a script, stores it on the simulated board, retrieves it, and expects the same lines,
// labels and word counts back.
TEST_P(ScriptEditorRoundTrip, StoredScriptIsRetrievedAsTheSameLines)
{
    const RoundTripCase& c = GetParam();
    ASSERT_TRUE(Open(DefaultSimConfig(c.model)));
    ScriptDocument& doc = editor->Document();

    c.compose(d);
    // Snapshot taken before the store, so the retrieved lines can be compared with it field by
    // field.
    const std::vector<ScriptLineInfo> composed = doc.Lines();
    ASSERT_EQ(composed.size(), c.lines);
    // No message box may have appeared while composing. On failure the first box's text is
    // printed.
    ASSERT_TRUE(f.boxes.isEmpty()) << f.boxes.first().text.toStdString();

    d.Menu("menuScript_StoreScript");

    ASSERT_TRUE(
        f.WaitFor([this] { return f.Main()->StatusText(StatusPanel::Second) == QStringLiteral("Script stored"); }));
    // The board must hold exactly one word per composed word, and the console logs one STORED line
    // for each.
    EXPECT_EQ(board->Model().Script().Count(), WordCount(composed));
    EXPECT_EQ(f.Console().filter(QStringLiteral("STORED")).size(), WordCount(composed));
    // The simulated board must have received command code 24 exactly once during the store.
    EXPECT_EQ(f.Received("24"), 1);

    // The status text comes with the store's last step; the board items are
    // given back when its result is announced, a turn of the loop later.
    ASSERT_TRUE(f.WaitFor([this] { return d.Item("menuScript_RetrieveScript")->isEnabled(); }));
    // Retrieve is triggered only after the item is re-enabled, because a disabled item would not
    // start it.
    d.Menu("menuScript_RetrieveScript");
    EXPECT_EQ(doc.Lines(), composed);  // kept until the board's script is in whole
    // The Quarn Controller I editor puts no text in the status bar here.
    EXPECT_EQ(f.Main()->StatusText(StatusPanel::Second),
              c.model == FixtureType::Quarn1 ? QStringLiteral("Script stored") : QStringLiteral("Script Retrieved"));
    // The retrieval's result is announced a turn after its last word; the
    // board items come back with it.
    ASSERT_TRUE(f.WaitFor([this] { return d.Item("menuScript_RetrieveScript")->isEnabled(); }));
    // Once retrieval has finished, the board is no longer running a script.
    EXPECT_FALSE(editor->Board().Running());
    EXPECT_EQ(doc.Lines(), composed);
    EXPECT_EQ(d.Label("lblLineNumber"), QStringLiteral("Line Number: 1"));
    EXPECT_EQ(d.Label("lblTotalLines"), QStringLiteral("Total Lines: %1").arg(c.lines));
    // A retrieved script counts as saved, so no unsaved mark remains.
    EXPECT_FALSE(editor->HasUnsavedScript());
    EXPECT_EQ(f.Console().filter(QStringLiteral("Add ScriptCMD->")).size(), WordCount(composed));
    EXPECT_TRUE(f.boxes.isEmpty());
}

// One case per model with its own instructions. Each script ends with a stop line, and the
// expected line count includes the working line after it.
const RoundTripCase ROUND_TRIP_CASES[] = {
    {"QuarnControllerThree", FixtureType::Quarn3,
     [](const ScriptEditorDriver& d) {
         d.Instruction(QStringLiteral("LED"));
         d.LedStyle(QStringLiteral("1"), 1);  // Steady
         d.LedStyle(QStringLiteral("2"), 3);  // Cycle1
         d.LedBrightness(QStringLiteral("2"), 50);
         d.InsertAfter();
         // After the first insert the time field holds the next line's time, formatted with a
         // leading space.
         EXPECT_EQ(d.TimeText(), QStringLiteral(" 0.1"));
         d.Instruction(QStringLiteral("Motor"));
         // Motor 1 uses state index 1 at half speed, with its sensor on and the Reverse action.
         d.Motor(1, 1, 50, true, QStringLiteral("Reverse"));
         // Motor 2 gets no sensor action. Its box is only unticked.
         d.Motor(2, 2, 100, false);
         d.Time(QStringLiteral("1.0"));
         d.InsertAfter();
         d.StopAt(QStringLiteral("2.0"));
     },
     3},
    {"GlenkControllerOne", FixtureType::Glenk1,
     [](const ScriptEditorDriver& d) {
         d.Instruction(QStringLiteral("LED"));
         d.LedStyle(QStringLiteral("1"), 1);
         d.LedStyle(QStringLiteral("A"), 2);  // LED 11, Burst1
         d.InsertAfter();
         d.Instruction(QStringLiteral("Wait Event"));
         d.Choose(QStringLiteral("rgrpWaitEvent"), QStringLiteral("Sensor #2"));
         d.Time(QStringLiteral("1.0"));
         d.InsertAfter();
         d.StopAt(QStringLiteral("2.0"));
     },
     3},
    {"QuarnControllerOne", FixtureType::Quarn1,
     [](const ScriptEditorDriver& d) {
         d.Instruction(QStringLiteral("Motor/LED"));
         // The speed value is ignored on this model because it has no spinMotor_1, as the look
         // cases also assert.
         d.Motor(1, 1, 0, true, QStringLiteral("Reverse"));
         d.LedStyle(QStringLiteral("3"), 4);  // Pulse
         d.LedBrightness(QStringLiteral("3"), 40);
         d.InsertAfter();
         d.StopAt(QStringLiteral("1.0"));
     },
     2},
};

// Names each instantiation after the case's name field, for example
// Models/ScriptEditorRoundTrip.QuarnControllerThree.
INSTANTIATE_TEST_SUITE_P(Models, ScriptEditorRoundTrip, ::testing::ValuesIn(ROUND_TRIP_CASES),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- files ----------------------------------------------------------------------------------

class ScriptEditorFiles : public EditorOnBoard {
protected:
    // Opens a Quarn3 editor and replaces its file dialog with a stub that logs each request and
    // returns answers in order. An empty answer list returns an empty string, which the editor
    // treats as a cancelled dialog.
    void SetUp() override
    {
        ASSERT_TRUE(Open(DefaultSimConfig(FixtureType::Quarn3)));
        editor->SetFileDialog([this](QWidget*, const ui::FileDialogRequest& request) {
            requests.append(request);
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }

    // Every dialog request, in the order the editor made them.
    QList<ui::FileDialogRequest> requests;
    // Paths handed back to successive dialogs. Tests fill this before they trigger a menu item.
    QStringList answers;
};

TEST_F(ScriptEditorFiles, SavedScriptLoadsAsTheSameLinesAndNamesTheCaption)
{
    d.Instruction(QStringLiteral("LED"));
    d.LedStyle(QStringLiteral("3"), 1);
    d.InsertAfter();
    d.StopAt(QStringLiteral("2.0"));
    const std::vector<ScriptLineInfo> composed = editor->Document().Lines();
    const QString path = f.dir.filePath(QStringLiteral("demo.spt"));
    // Two answers are queued, the first for the save dialog and the second for the load dialog.
    answers << path << path;
    EXPECT_EQ(ShownCaption(editor), QStringLiteral("Script*")) << "unsaved, marked the desktop's way";

    d.Menu("menuScript_SaveScript");
    EXPECT_EQ(ShownCaption(editor), QStringLiteral("Script - demo.spt"));
    // Clearing empties the document down to its single working line and drops the file name from
    // the caption.
    d.Menu("menuScript_ClearScript");
    EXPECT_EQ(ShownCaption(editor), QStringLiteral("Script"));
    EXPECT_EQ(editor->Document().TotalLines(), 1);
    // The load's dialog takes the second queued path, which is the file just saved.
    d.Menu("menuScript_LoadScript");

    EXPECT_EQ(editor->Document().Lines(), composed);
    EXPECT_EQ(ShownCaption(editor), QStringLiteral("Script - demo.spt"));
    EXPECT_EQ(d.Label("lblLineNumber"), QStringLiteral("Line Number: 1"));
    // Any edit after loading marks the caption as unsaved again, with the trailing asterisk.
    d.InsertAfter();
    EXPECT_EQ(ShownCaption(editor), QStringLiteral("Script - demo.spt*"));
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].kind, ui::FileDialogRequest::Kind::Save);
    EXPECT_EQ(requests[0].title, QStringLiteral("Save Script File"));
    EXPECT_EQ(requests[1].kind, ui::FileDialogRequest::Kind::Open);
    EXPECT_EQ(requests[1].title, QStringLiteral("Open Script File"));
    for (const ui::FileDialogRequest& r : requests) {
        EXPECT_EQ(r.filter, QStringLiteral("Script Files (*.spt)"));
        EXPECT_EQ(r.defaultSuffix, QStringLiteral("spt"));
    }
    // The user's documents at first, then the folder the script was saved in.
    EXPECT_EQ(requests[0].folder, f.options.documentsDir);
    EXPECT_EQ(requests[1].folder, f.dir.path());
    // The file is the words: LED 3 steady at 0.0 s and the stop at 2.0 s.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares the whole file's bytes, as hex, with the expected word records.
    EXPECT_EQ(file.readAll().toHex(), QByteArray("e1ff0103007000004001"));
}

// Cancelling the open dialog must leave the composed script untouched.
TEST_F(ScriptEditorFiles, CancelledOpenKeepsTheScript)
{
    d.Instruction(QStringLiteral("Stop Script"));
    d.InsertAfter();
    const std::vector<ScriptLineInfo> composed = editor->Document().Lines();
    // A stop line on its own is a single word.
    ASSERT_EQ(composed.front().words.size(), 1);
    // Answers the editor's question about the unsaved script, so the open dialog is reached.
    f.answers << ui::BoxAnswer::Discard;

    // The answers list is empty, so the stub returns an empty path.
    d.Menu("menuScript_LoadScript");  // no file chosen: cancelled

    // Only the open dialog was requested. No save was attempted before it.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, ui::FileDialogRequest::Kind::Open);
    EXPECT_EQ(editor->Document().Lines(), composed);
}

// ---- memory --------------------------------------------------------------------------------

using ScriptEditorMemory = EditorOnBoard;

// A board with room for two words allows two one-word lines. The box appears once the last word is
// used, and Insert stays disabled until a delete frees a word.
TEST_F(ScriptEditorMemory, ExhaustedMemoryShowsTheBoxAndDisablesInsertUntilALineIsDeleted)
{
    SimConfig config = DefaultSimConfig(FixtureType::Glenk1);
    // Script memory is cut to two words so that it runs out after two inserts.
    config.identity.scriptMemoryWords = 2;
    ASSERT_TRUE(Open(config));
    EXPECT_EQ(d.Label("lblMemoryLeft"), QStringLiteral("Memory Left: 2"));

    d.Instruction(QStringLiteral("LED"));
    d.LedStyle(QStringLiteral("1"), 1);
    d.InsertAfter();
    EXPECT_EQ(d.Label("lblMemoryLeft"), QStringLiteral("Memory Left: 1"));
    EXPECT_TRUE(f.boxes.isEmpty());
    d.LedStyle(QStringLiteral("2"), 1);
    // This second one-word line uses the last free word, bringing Memory Left to 0.
    d.InsertAfter();

    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.boxes[0].kind, ui::BoxKind::Error);
    EXPECT_EQ(f.boxes[0].text, QStringLiteral("No memory left, you must delete commands!"));
    EXPECT_FALSE(d.Button("btnInsertAfter")->isEnabled());
    EXPECT_EQ(d.Label("lblMemoryLeft"), QStringLiteral("Memory Left: 0"));

    d.Press("btnPrevious");  // to line 2, which holds a word
    // Deleting the one-word line returns one word and re-enables Insert. Three lines become two.
    d.Press("btnDelete");
    EXPECT_TRUE(d.Button("btnInsertAfter")->isEnabled());
    EXPECT_EQ(d.Label("lblMemoryLeft"), QStringLiteral("Memory Left: 1"));
    EXPECT_EQ(d.Label("lblTotalLines"), QStringLiteral("Total Lines: 2"));
}

// ---- the board items -------------------------------------------------------------------------

using ScriptEditorBoardItems = EditorOnBoard;

// Start, two toggles of Auto Start and Stop must reach the board as exactly these five frames, in
// this order. Auto Start ends checked again after its two toggles.
TEST_F(ScriptEditorBoardItems, StartSendsResetThenStartAndAutoStartFollowsTheBoardThenToggles)
{
    SimConfig config = DefaultSimConfig(FixtureType::Glenk1);
    config.identity.configOne = 0x06;  // status LED, script auto start
    ASSERT_TRUE(Open(config));
    QAction* autoStart = d.Item("menuScript_AutoStart");
    // The item's initial check state is read from the board's configuration.
    EXPECT_TRUE(autoStart->isChecked());

    d.Menu("menuScript_StartScript");
    autoStart->trigger();
    autoStart->trigger();
    d.Menu("menuScript_StopScript");

    // Stop's frame is the last one sent, so waiting for it means all five have arrived.
    ASSERT_TRUE(f.WaitFor([this] { return f.Received("2A") == 1; }));
    QStringList frames;
    // Keeps only received frames, as the text after the first ": " of each trace line.
    for (const QString& line : f.trace) {
        if (line.contains(QStringLiteral(" RX ")))
            frames << line.section(QStringLiteral(": "), 1);
    }
    // Only the last five frames are compared, so frames sent while opening are ignored. The two
    // Auto Start frames differ only in their flag byte, 00 and then 01.
    EXPECT_EQ(frames.mid(frames.size() - 5), (QStringList{"FF FF 24 01 00 FE", "FF FF 25 01 00 FE", "FF FF 2E 01 00 FE",
                                                          "FF FF 2E 01 01 FE", "FF FF 2A 01 00 FE"}));
    EXPECT_TRUE(autoStart->isChecked());
    EXPECT_EQ(f.Main()->StatusText(StatusPanel::Second), QStringLiteral("Script Stopped"));
    // The first toggle, which turned Auto Start off, is logged on the console.
    EXPECT_THAT(f.Console(), Contains(QStringLiteral("Auto Start is DISABLED")));
}

// The board ignores code 23, so the store stalls on its first word. Unplugging during that wait
// must end the store with an error box while the editor and its words stay intact.
TEST_F(ScriptEditorBoardItems, BoardUnpluggedWhileStoringEndsTheStoreAndKeepsTheScript)
{
    SimConfig config = DefaultSimConfig(FixtureType::Glenk1);
    // The simulated board never answers code 23 frames.
    config.faults.ignoredCodes = {0x23};
    ASSERT_TRUE(Open(config));
    d.Instruction(QStringLiteral("LED"));
    d.LedStyle(QStringLiteral("1"), 1);
    d.InsertAfter();
    d.StopAt(QStringLiteral("1.0"));
    const QList<QByteArray> composed = editor->Document().WordRecords(WordPlace::File);
    // A 5000 ms answer wait keeps the store waiting at the moment of the unplug.
    editor->Board().SetStoreTimings({std::chrono::milliseconds(5000), 4});
    // Becomes null if the editor is deleted, which the check below rules out.
    QPointer<ui::ScriptEditorForm> watched(editor);

    d.Menu("menuScript_StoreScript");
    // Unplugged once the store waits for the board's answer to its first word.
    ASSERT_TRUE(f.WaitFor([this] { return f.Received("23") == 1; }));
    board->Unplug();

    // The session first sees the connection drop, and the store's failure follows.
    ASSERT_TRUE(f.WaitFor([this] { return !f.Status().FixtureConnected(); }));
    // The store ends in the middle of its wait for the board; the editor
    // keeps the script nobody saved.
    ASSERT_TRUE(f.WaitFor([this] { return !f.boxes.isEmpty(); }));
    EXPECT_EQ(f.boxes.last().text, QStringLiteral("Store Script failed: the board was unplugged."));
    EXPECT_EQ(f.Received("23"), 1);
    EXPECT_NE(f.Main()->StatusText(StatusPanel::Second), QStringLiteral("Script stored"));
    ASSERT_NE(watched, nullptr);
    EXPECT_FALSE(editor->Board().Running());
    // The document's file-form words are unchanged from before the store.
    EXPECT_EQ(editor->Document().WordRecords(WordPlace::File), composed);
}

// On Quarn2, every board item is disabled, explains why in its tooltip, and sends nothing even
// when triggered directly.
TEST_F(ScriptEditorBoardItems, QuarnControllerTwoEditorsBoardItemsAreDisabledAndSayWhy)
{
    ASSERT_TRUE(Open(DefaultSimConfig(FixtureType::Quarn2)));
    for (const char* item : {"menuScript_StoreScript", "menuScript_RetrieveScript", "menuScript_ResetScript",
                             "menuScript_StartScript", "menuScript_StopScript", "menuScript_AutoStart"}) {
        EXPECT_FALSE(d.Item(item)->isEnabled()) << item;
        EXPECT_THAT(d.Item(item)->toolTip().toStdString(), ::testing::HasSubstr("keeps its scripts in files")) << item;
        // Triggered anyway to check that disabled items send no command.
        d.Menu(item);
    }
    // Answered in order: had any item sent something, it would be in the trace before this.
    f.app->session().board.SendToBoard(qz::CMD_GET_TIME, {0});
    ASSERT_TRUE(f.WaitFor([this] { return f.Received("EA") == 1; }));
    for (const char* code : {"22", "23", "24", "25", "2A", "2E"})
        EXPECT_EQ(f.Received(code), 0) << code;
}

// ---- LED features ------------------------------------------------------------------------------

using ScriptEditorFeatures = EditorOnBoard;

// Clicking an LED's feature field opens the shared feature list over that LED. Ticks written to
// the field disable the brightness spinner and go into the inserted line, and changes to the LED
// controls close the list.
TEST_F(ScriptEditorFeatures, FeatureListOpensOverTheLedAndItsTicksGoIntoTheLine)
{
    ASSERT_TRUE(Open(DefaultSimConfig(FixtureType::Quarn3)));
    d.Instruction(QStringLiteral("LED"));
    d.LedStyle(QStringLiteral("2"), 3);  // Cycle1: all four features allowed
    ui::FeatureCheckList* list = d.FeatureList();
    EXPECT_FALSE(list->isVisible());

    d.ClickFeatureField(QStringLiteral("2"));
    ASSERT_TRUE(list->isVisible());
    // Helper check that the list's geometry sits over LED 2's brightness spinner.
    EXPECT_TRUE(OpenOverBrightness(list, editor, QStringLiteral("2")));
    for (int item = 0; item < 4; ++item)
        EXPECT_TRUE(list->ItemEnabled(item)) << item;
    d.TickFeature(2);  // Sawtooth
    d.TickFeature(3);  // Triangle, which unticks Sawtooth

    // The field lists the ticked feature names, each followed by a space.
    EXPECT_EQ(d.Find<QLineEdit>(QStringLiteral("editFeature_2"))->text(), QStringLiteral("Triangle "));
    // While a feature is ticked, the brightness spinner cannot be edited.
    EXPECT_FALSE(d.Find<QSpinBox>(QStringLiteral("rzspinboxLED_2"))->isEnabled());
    d.ClickFeatureField(QStringLiteral("2"));  // the same field again closes it
    EXPECT_FALSE(list->isVisible());
    d.InsertAfter();
    const std::vector<ScriptLineInfo> lines = editor->Document().Lines();
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(lines[0].leds.size(), 1u);
    EXPECT_EQ(lines[0].leds[0], (ScriptLedInfo{2, 3, 94, 8}));  // a ramp runs at 94

    // Steady offers only the ramps; another LED's field moves the list at once.
    d.LedStyle(QStringLiteral("7"), 1);
    // The list was closed above, so this click reopens it on LED 2 before LED 7's click moves it.
    d.ClickFeatureField(QStringLiteral("2"));
    d.ClickFeatureField(QStringLiteral("7"));
    ASSERT_TRUE(list->isVisible());
    EXPECT_TRUE(OpenOverBrightness(list, editor, QStringLiteral("7")));
    // With Steady, item 0 is disabled and item 2, a ramp, stays enabled.
    EXPECT_FALSE(list->ItemEnabled(0));
    EXPECT_TRUE(list->ItemEnabled(2));
    d.LedBrightness(QStringLiteral("7"), 60);  // a change in the LED controls closes the list
    EXPECT_FALSE(list->isVisible());
}

// ---- the panels' clock items --------------------------------------------------------------------

TEST_F(ScriptEditorBoardItems, PanelTimeItemsSetTheClockAtTheNextMinuteAndAskForIt)
{
    ASSERT_TRUE(Open(DefaultSimConfig(FixtureType::Glenk1)));
    // Each read of this clock returns its time and then advances one second. Starting at 12:34:58,
    // the third read is the first one in minute 35, so the wait for the minute passes without real
    // delay.
    auto moment = std::make_shared<QDateTime>(QDate(2025, 6, 18), QTime(12, 34, 58));
    f.app->SetClock([moment] {
        const QDateTime now = *moment;
        *moment = moment->addSecs(1);
        return now;
    });
    // The main control panel window for this model, where the Options menu's time items live.
    ui::ControlPanelWindow* panel = f.app->Panel(FixtureType::Glenk1);
    ASSERT_NE(panel, nullptr);

    panel->findChild<QAction*>(QStringLiteral("menuOptions_SetTime"))->trigger();
    panel->findChild<QAction*>(QStringLiteral("menuOptions_GetTime"))->trigger();

    // Neither waits for the other: the clock goes out at the minute.
    ASSERT_TRUE(f.WaitFor([this] { return f.Received("EA") == 1 && f.Received("F8") == 1; }));
    // Joins the received F8 frames and compares the bytes after the first ": " with the single
    // expected frame.
    EXPECT_EQ(f.trace.filter(QStringLiteral(" RX F8")).join(QString()).section(QStringLiteral(": "), 1),
              QStringLiteral("FF FF F8 07 00 23 0C 03 12 06 19 FE"));
    // Both console lines appear because Get Time was not held back by Set Time's wait.
    EXPECT_THAT(f.Console(), Contains(QStringLiteral("Waiting for minute rollover")));
    EXPECT_THAT(f.Console(), Contains(QStringLiteral("Get Time request")));
}

// ---- look -----------------------------------------------------------------------------------

struct LookCase {
    // Used for printing and for the generated test name.
    const char* name;
    FixtureType model;
    QStringList controls;  // object names the editor has
    QStringList absent;    // and has not
    // Caption of the last Script Action item, whose spelling differs between models.
    const char* autoStart;
};

void PrintTo(const LookCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScriptEditorLook : public EditorOnBoard, public ::testing::WithParamInterface<LookCase> {};

// A new editor has one line, so Previous, Next and Delete are disabled and only Insert After is
// enabled. Each model must have its listed controls and lack its absent ones.
TEST_P(ScriptEditorLook, NewEditorStandsOnItsOnlyLineWithTheModelsControls)
{
    const LookCase& c = GetParam();
    ASSERT_TRUE(Open(DefaultSimConfig(c.model)));

    EXPECT_EQ(ShownCaption(editor), QStringLiteral("Script"));
    EXPECT_EQ(d.Label("lblLineNumber"), QStringLiteral("Line Number: 1"));
    EXPECT_EQ(d.Label("lblTotalLines"), QStringLiteral("Total Lines: 1"));
    for (const char* button : {"btnPrevious", "btnNext", "btnDelete"})
        EXPECT_FALSE(d.Button(button)->isEnabled()) << button;
    EXPECT_TRUE(d.Button("btnInsertAfter")->isEnabled());
    // Controls are looked up with findChild directly, so a missing one fails only here, with its
    // name printed.
    for (const QString& name : c.controls)
        EXPECT_NE(editor->findChild<QWidget*>(name), nullptr) << name.toStdString();
    for (const QString& name : c.absent)
        EXPECT_EQ(editor->findChild<QWidget*>(name), nullptr) << name.toStdString();

    QMenu* menu = editor->findChild<QMenu*>(QStringLiteral("menuScriptAction"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ui::PlainCaption(menu->title()), QStringLiteral("Script Action"));
    QStringList items;
    for (const QAction* action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : ui::PlainCaption(action->text()));
    EXPECT_EQ(items, (QStringList{"Store Script", "Retrieve Script", "Save Script", "Load Script", "Recent Files",
                                  "Clear Script", "-", "Reset Script", "Start Script", "Stop Script", "-",
                                  QString::fromLatin1(c.autoStart)}));
}

// One case per model, with its expected widgets, widgets it must lack, and its Auto Start caption.
// Quarn1 alone writes "Auto Start" with a space.
const LookCase LOOK_CASES[] = {
    {"QuarnControllerOne",
     FixtureType::Quarn1,
     {"rzcboxMotor_4", "chkboxMotorSensor_3", "rzrgrpMotorSensor_1", "rzcboxLED_4", "rzspinboxLED_3", "rgrpWaitEvent"},
     {"chkboxMotorSensor_4", "spinMotor_1", "rzspinboxLED_1", "editFeature_1"},
     "Auto Start"},
    {"QuarnControllerTwo",
     FixtureType::Quarn2,
     {"spinMotor_4", "chkboxInputActive_1", "rzspinboxLED_10", "rgrpWaitEvent"},
     {"chkboxMotorSensor_1", "editFeature_1"},
     "AutoStart"},
    {"QuarnControllerThree",
     FixtureType::Quarn3,
     {"panelMotors", "panelLEDs", "panelButtons", "spinMotor_2", "chkboxMotorSensor_2", "rzrgrpMotorSensor_2",
      "gboxLED_10", "editFeature_10", "rzspinboxLED_10", "editTimeStamp", "rgrpInstruction", "rgrpWaitEvent"},
     {"rzcboxMotor_3", "gboxLED_A"},
     "AutoStart"},
    {"GlenkControllerOne",
     FixtureType::Glenk1,
     {"gboxLED_9", "gboxLED_10", "gboxLED_A", "gboxLED_E", "rgrpWaitEvent"},
     {"panelMotors", "rzcboxMotor_1"},
     "AutoStart"},
    {"GlenkControllerTwo",
     FixtureType::Glenk2,
     {"gboxLED_6", "editFeature_6"},
     {"gboxLED_7", "rgrpWaitEvent", "panelMotors"},
     "AutoStart"},
};

INSTANTIATE_TEST_SUITE_P(Models, ScriptEditorLook, ::testing::ValuesIn(LOOK_CASES),
                         [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

using ScriptEditorLookDetails = EditorOnBoard;

// Choosing an instruction enables its own panel and disables the others. On Glenk1, LED group 10
// stays disabled even under LED.
TEST_F(ScriptEditorLookDetails, InstructionOpensItsPanelAndGlenkOneGroupTenStaysDisabled)
{
    ASSERT_TRUE(Open(DefaultSimConfig(FixtureType::Glenk1)));
    d.Instruction(QStringLiteral("LED"));
    EXPECT_TRUE(d.Find<QWidget>(QStringLiteral("gboxLED_9"))->isEnabled());
    // Group 10 exists on Glenk1, as the look cases show, but it is not enabled for LED lines.
    EXPECT_FALSE(d.Find<QWidget>(QStringLiteral("gboxLED_10"))->isEnabled());
    EXPECT_FALSE(d.Find<QWidget>(QStringLiteral("rgrpWaitEvent"))->isEnabled());
    d.Instruction(QStringLiteral("Wait Event"));
    EXPECT_FALSE(d.Find<QWidget>(QStringLiteral("gboxLED_9"))->isEnabled());
    EXPECT_TRUE(d.Find<QWidget>(QStringLiteral("rgrpWaitEvent"))->isEnabled());
    // The feature list opens over each LED's brightness spinner.
    EXPECT_EQ(f.app->session().data.ScriptFeatureListPosition[11].left, 11);
    EXPECT_EQ(f.app->session().data.ScriptFeatureListPosition[11].top, 437);
}

}  // namespace
