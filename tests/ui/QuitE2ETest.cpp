// Closing the main window ends the program: every other window goes with it
// (also a minimised panel), a job still running on the board is stopped
// only when the user agrees, and a composed script is not lost unasked.

#include "EditorOnBoard.h"

#include "ui/app/HelpWindow.h"
#include "ui/diagnostics/LedDriverStatusWindow.h"
#include "ui/panels/ModelPanel.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QFile>
#include <QSignalSpy>

using namespace qz;
using namespace qz::test;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

namespace {

// Base fixture for the quitting tests, built on EditorOnBoard, which supplies f, d, editor and
// Open. It adds two readers for the checks.
class QuitE2E : public EditorOnBoard {
protected:
    // Lists each visible top-level window as objectName "title", so a failing check names the
    // windows that stayed open.
    QStringList VisibleWindows() const
    {
        QStringList visible;
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                visible << window->objectName() + QStringLiteral(" \"") + window->windowTitle() + QLatin1Char('"');
        }
        return visible;
    }

    // The texts of the recorded boxes of kind Error only, in the order they appeared.
    QStringList ErrorBoxes() const
    {
        QStringList errors;
        for (const RecordedBox& box : f.boxes) {
            if (box.kind == ui::BoxKind::Error)
                errors << box.text;
        }
        return errors;
    }
};

class QuitEveryWindow : public QuitE2E, public ::testing::WithParamInterface<FixtureType> {};

TEST_P(QuitEveryWindow, ClosesWithTheMainWindowAndTheProgramEnds)
{
    const FixtureType model = GetParam();
    ASSERT_TRUE(Open(DefaultSimConfig(model)));
    ui::ControlPanelWindow* panel = f.app->Panel(model);
    ASSERT_NE(panel, nullptr);
    f.app->FormDebug()->show();
    f.app->FormHelp()->show();
    f.app->FormLP55xx()->show();
    // Minimised, the panel was what kept the program running unseen.
    panel->showMinimized();
    ASSERT_TRUE(f.Main()->isVisible());
    // Counts quitRequested emissions; closing should emit it exactly once.
    QSignalSpy quit(f.app.get(), &ui::AppController::quitRequested);

    // close() returns true only when the main window accepts the close.
    EXPECT_TRUE(f.Main()->close());

    EXPECT_EQ(quit.count(), 1);
    EXPECT_TRUE(f.boxes.isEmpty()) << "nothing runs and nothing is unsaved: no question";
    EXPECT_EQ(VisibleWindows(), QStringList{});
    EXPECT_FALSE(f.Status().FixtureConnected());
    // Once quitting, the connection's state is Closing rather than idle.
    EXPECT_EQ(f.app->session().connection.AppState(), AppStateKind::Closing);
}

// A USB and a serial board.
INSTANTIATE_TEST_SUITE_P(Models, QuitEveryWindow, ::testing::Values(FixtureType::Glenk1, FixtureType::Quarn3),
                         [](const ::testing::TestParamInfo<FixtureType>& info) {
                             // Names each instance after its line: Glenk1 as USB, the other model
                             // as serial.
                             return info.param == FixtureType::Glenk1 ? std::string("Usb") : std::string("Serial");
                         });

TEST_F(QuitE2E, ARunningJobIsStoppedOnlyWhenTheUserAgrees)
{
    // "Set Time" waiting for a minute the clock never reaches.
    f.options.requestTimings.rolloverBound = 10s;
    ASSERT_TRUE(Open(DefaultSimConfig(FixtureType::Glenk1)));
    // The clock is fixed at 12:34:30, so the minute that Set Time waits for never arrives.
    f.app->SetClock([] { return QDateTime(QDate(2025, 6, 18), QTime(12, 34, 30)); });
    auto* panel = qobject_cast<ui::ModelPanel*>(f.app->Panel(FixtureType::Glenk1));
    ASSERT_NE(panel, nullptr);
    panel->findChild<QAction*>(QStringLiteral("menuOptions_SetTime"))->trigger();
    // Set Time is left as the one running job.
    ASSERT_EQ(panel->Board().Running(), 1);
    EXPECT_EQ(f.app->RunningJobs(), QStringList{QStringLiteral("Set Time")});
    QSignalSpy quit(f.app.get(), &ui::AppController::quitRequested);
    // Boxes recorded while connecting are cleared, so the counts below start from zero.
    f.boxes.clear();

    // Cancel: nothing changes.
    f.answers << ui::BoxAnswer::Cancel;
    // The queued answers are taken by the boxes in order. With Cancel, close is refused and
    // returns false.
    EXPECT_FALSE(f.Main()->close());
    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.boxes[0].kind, ui::BoxKind::Confirmation);
    EXPECT_EQ(f.boxes[0].text, QStringLiteral("Set Time is still running. Stop it and quit?"));
    EXPECT_EQ(quit.count(), 0);
    EXPECT_TRUE(f.Main()->isVisible());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->Board().Running(), 1);
    EXPECT_TRUE(f.Status().FixtureConnected());

    // OK: the job is cancelled cleanly and the program ends.
    QPointer<ui::ModelPanel> watched(panel);
    f.answers << ui::BoxAnswer::Ok;
    EXPECT_TRUE(f.Main()->close());
    // OK adds the second box; no further question is asked.
    EXPECT_EQ(f.boxes.size(), 2);
    EXPECT_EQ(quit.count(), 1);
    EXPECT_EQ(VisibleWindows(), QStringList{});
    EXPECT_TRUE(f.app->RunningJobs().isEmpty());
    // Its result is announced on the next turn.
    EXPECT_TRUE(f.WaitFor([this] { return !f.Console().filter(QStringLiteral("Set Time cancelled")).isEmpty(); }, 1000))
        << f.Console().join('\n').toStdString();
    EXPECT_TRUE(ErrorBoxes().isEmpty()) << ErrorBoxes().join('\n').toStdString();
    // No request of code F8 reached the board.
    EXPECT_EQ(f.Received("F8"), 0) << "no half-made time reached the board";
}

// One quit scenario: the model, whether its editor is closed first, the answer given, and the
// expected outcome.
struct UnsavedCase {
    const char* name;
    FixtureType model;
    bool editorHidden;  // the Quarn Controller I editor keeps its script while hidden
    ui::BoxAnswer answer;
    bool quits;
    bool saved;
};

// Lets googletest print each case by its name.
void PrintTo(const UnsavedCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuitWithUnsavedScript : public QuitE2E, public ::testing::WithParamInterface<UnsavedCase> {};

TEST_P(QuitWithUnsavedScript, AsksSaveDiscardOrCancel)
{
    const UnsavedCase& c = GetParam();
    ASSERT_TRUE(Open(DefaultSimConfig(c.model)));
    d.Instruction(c.model == FixtureType::Quarn1 ? QStringLiteral("Motor/LED") : QStringLiteral("LED"));
    d.LedStyle(QStringLiteral("1"), 1);
    d.InsertAfter();
    if (c.editorHidden)
        editor->close();
    ASSERT_TRUE(f.boxes.isEmpty());
    const QString path = f.dir.filePath(QStringLiteral("quitting.spt"));
    // Replaces the file dialog, so a Save answer writes to a known path without user input.
    editor->SetFileDialog([path](QWidget*, const ui::FileDialogRequest&) { return path; });
    QSignalSpy quit(f.app.get(), &ui::AppController::quitRequested);
    f.answers << c.answer;

    EXPECT_EQ(f.Main()->close(), c.quits);

    ASSERT_EQ(f.boxes.size(), 1) << "asked once, also by the closing panel";
    EXPECT_EQ(f.boxes[0].kind, ui::BoxKind::Question);
    EXPECT_THAT(f.boxes[0].text.toStdString(), HasSubstr("quitting would lose them"));
    EXPECT_EQ(quit.count(), c.quits ? 1 : 0);
    EXPECT_EQ(f.Main()->isVisible(), !c.quits);
    EXPECT_EQ(f.Status().FixtureConnected(), !c.quits);
    // The file exists only when Save was answered.
    EXPECT_EQ(QFile::exists(path), c.saved);
    if (!c.quits) {
        EXPECT_EQ(editor->isVisible(), !c.editorHidden);
    }
}

// Each instance is named by its case's name.
INSTANTIATE_TEST_SUITE_P(
    Answers, QuitWithUnsavedScript,
    ::testing::Values(
        UnsavedCase{"Cancel", FixtureType::Glenk1, false, ui::BoxAnswer::Cancel, false, false},
        UnsavedCase{"Discard", FixtureType::Glenk1, false, ui::BoxAnswer::Discard, true, false},
        UnsavedCase{"Save", FixtureType::Glenk1, false, ui::BoxAnswer::Ok, true, true},
        UnsavedCase{"HiddenQuarnOneEditorCancel", FixtureType::Quarn1, true, ui::BoxAnswer::Cancel, false, false},
        UnsavedCase{"HiddenQuarnOneEditorSave", FixtureType::Quarn1, true, ui::BoxAnswer::Ok, true, true}),
    [](const ::testing::TestParamInfo<UnsavedCase>& info) { return std::string(info.param.name); });

}  // namespace
