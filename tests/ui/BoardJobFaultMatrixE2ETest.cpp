// Every board job a window starts, under the faults a user meets: the USB
// board unplugged, the serial port lost, the job's window closed, the main
// window closed, Cancel, no reply, a late reply, a NAK. Each case must end
// within the job's bound with a clear result, and nothing may be reported
// as done that was not. The whole program runs offscreen against simulated
// boards (and under the sanitizers in the test build).

#include "AppFixture.h"
#include "EditorOnBoard.h"

#include "core/link/CommandCodes.h"
#include "ui/panels/ModelPanel.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QElapsedTimer>
#include <QProgressDialog>

using namespace qz;
using namespace qz::test;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

namespace {

enum class Job { StoreScript, RetrieveScript, SetTime, GetTime };
enum class Fault { UsbUnplug, SerialPortLost, WindowClosed, MainWindowClosed, Cancel, NoReply, LateReply, Nak };

// How a case ends: an error box with this text, no box at all (the user
// ended it), or success.
enum class Ends { ErrorBox, Quietly, Done };

struct MatrixCase {
    Job job;
    Fault fault;
    Ends ends;
    const char* text;  // part of the error box, or of the status text when it ends quietly
};

std::string Name(const MatrixCase& c)
{
    static const char* jobs[] = {"StoreScript", "RetrieveScript", "SetTime", "GetTime"};
    static const char* faults[] = {"UsbUnplug", "SerialPortLost", "WindowClosed", "MainWindowClosed",
                                   "Cancel",    "NoReply",        "LateReply",    "Nak"};
    return std::string(jobs[static_cast<int>(c.job)]) + "_" + faults[static_cast<int>(c.fault)];
}

void PrintTo(const MatrixCase& c, std::ostream* os)
{
    *os << Name(c);
}

// The request code a job waits on, which the board leaves unanswered while a
// fault is injected.
std::uint8_t AwaitedCode(Job job)
{
    switch (job) {
    case Job::StoreScript: return CMD_STORE_SCRIPT_WORD;
    case Job::RetrieveScript: return CMD_RETRIEVE_SCRIPT;
    case Job::GetTime: return CMD_GET_TIME;
    case Job::SetTime: return 0;  // waits on the PC clock
    }
    return 0;
}

bool InjectedWhileWaiting(Fault fault)
{
    return fault == Fault::UsbUnplug || fault == Fault::SerialPortLost || fault == Fault::WindowClosed ||
           fault == Fault::MainWindowClosed || fault == Fault::Cancel;
}

class BoardJobFaults : public EditorOnBoard, public ::testing::WithParamInterface<MatrixCase> {
protected:
    static constexpr auto kStoreAttempt = 60ms;
    static constexpr auto kQuiet = 100ms;
    static constexpr auto kReply = 100ms;
    static constexpr auto kRollover = 100ms;

    void SetUp() override
    {
        const MatrixCase& c = GetParam();
        const FixtureType model = c.fault == Fault::SerialPortLost ? FixtureType::Quarn3 : FixtureType::Glenk1;
        SimConfig config = DefaultSimConfig(model);
        if (InjectedWhileWaiting(c.fault) && AwaitedCode(c.job) != 0)
            config.faults.ignoredCodes = {AwaitedCode(c.job)};
        if (c.fault == Fault::NoReply && AwaitedCode(c.job) != 0)
            config.faults.ignoredCodes = {AwaitedCode(c.job)};
        if (c.fault == Fault::Nak)
            config.faults.nakStore = 1;
        if (c.fault == Fault::LateReply && c.job == Job::StoreScript) {
            config.faults.lateAck = 1;  // the first word's ACK comes after its attempt
            config.faults.lateAckMs = 150;
        } else if (c.fault == Fault::LateReply) {
            // The first reply after the five of the handshake (and, for a
            // retrieval, the two ACKs of the script stored first).
            config.faults.delayReply = c.job == Job::RetrieveScript ? 8 : 6;
            config.faults.delayReplyMs = 400;
        }
        const bool waits = InjectedWhileWaiting(c.fault);
        // A NAK is an answer: the bound plays no part, and a short one on a
        // loaded machine turned it into a missing answer.
        f.options.requestTimings.storeAttempt = waits || c.fault == Fault::Nak ? 10000ms : kStoreAttempt;
        f.options.requestTimings.retrieveQuiet = waits ? 10000ms : kQuiet;
        f.options.requestTimings.replyBound = waits ? 10000ms : kReply;
        f.options.requestTimings.rolloverBound = waits ? 10000ms : kRollover;
        ASSERT_TRUE(Open(config));
        // A clock that never reaches the next minute: "Set Time" waits.
        f.app->SetClock([] { return QDateTime(QDate(2025, 6, 18), QTime(12, 34, 30)); });
        panel = qobject_cast<ui::ModelPanel*>(f.app->Panel(model));
        ASSERT_NE(panel, nullptr);
        if (c.job == Job::RetrieveScript && c.fault == Fault::LateReply)
            StoreTwoWordsDirectly();
    }

    // An LED word and the stop, so a retrieval has words to bring.
    void StoreTwoWordsDirectly()
    {
        Session& session = f.app->session();
        for (const std::uint8_t code : {SCRIPT_CMD_LED, SCRIPT_CMD_STOP}) {
            const std::array<std::uint8_t, 8> word{0, 0, 0, 0, 0, 0, 0, code};  // 64-bit, least significant first
            ASSERT_TRUE(session.board.SendToBoard(CMD_STORE_SCRIPT_WORD, word));
        }
        ASSERT_TRUE(f.WaitFor([&session] { return session.flags.AckCount == 2; }));
    }

    void StartJob(Job job)
    {
        switch (job) {
        case Job::StoreScript:
            d.Instruction(QStringLiteral("LED"));
            d.LedStyle(QStringLiteral("1"), 1);
            d.InsertAfter();
            d.StopAt(QStringLiteral("1.0"));
            d.Menu("menuScript_StoreScript");
            break;
        case Job::RetrieveScript: d.Menu("menuScript_RetrieveScript"); break;
        case Job::SetTime: PanelItem("menuOptions_SetTime"); break;
        case Job::GetTime: PanelItem("menuOptions_GetTime"); break;
        }
    }
    void PanelItem(const char* name) { panel->findChild<QAction*>(QLatin1String(name))->trigger(); }
    bool JobRunning(Job job) const
    {
        const bool editorJob = job == Job::StoreScript || job == Job::RetrieveScript;
        if (editorJob)
            return watchedEditor != nullptr && watchedEditor->Board().Running();
        return watchedPanel != nullptr && watchedPanel->Board().Running() > 0;
    }

    void Inject(const MatrixCase& c)
    {
        switch (c.fault) {
        case Fault::UsbUnplug:
        case Fault::SerialPortLost: board->Unplug(); break;
        case Fault::WindowClosed:
            // Nothing composed is lost silently: the store's script is kept.
            f.answers << ui::BoxAnswer::Discard;
            if (c.job == Job::StoreScript || c.job == Job::RetrieveScript)
                editor->close();
            else
                panel->close();
            break;
        case Fault::MainWindowClosed:
            // Quitting asks before it stops the job, then about the composed script.
            f.answers << ui::BoxAnswer::Ok;
            if (c.job == Job::StoreScript)
                f.answers << ui::BoxAnswer::Discard;
            f.Main()->close();
            EXPECT_FALSE(f.Main()->isVisible());
            break;
        case Fault::Cancel:
            if (auto* dialog =
                    (c.job == Job::StoreScript || c.job == Job::RetrieveScript ? static_cast<QObject*>(editor) : panel)
                        ->findChild<QProgressDialog*>())
                dialog->findChild<QPushButton*>()->click();
            else
                ADD_FAILURE() << "no dialog to cancel";
            break;
        default: break;
        }
    }

    ui::ModelPanel* panel = nullptr;
    QPointer<ui::ScriptEditorForm> watchedEditor;
    QPointer<ui::ModelPanel> watchedPanel;
};

TEST_P(BoardJobFaults, EndsInTimeWithAClearResultAndClaimsNothingUndone)
{
    const MatrixCase& c = GetParam();
    watchedEditor = editor;
    watchedPanel = panel;
    f.boxes.clear();
    QElapsedTimer took;
    took.start();

    StartJob(c.job);
    if (InjectedWhileWaiting(c.fault)) {
        ASSERT_TRUE(JobRunning(c.job));
        QTest::qWait(50);
        ASSERT_TRUE(JobRunning(c.job)) << "the job ended before the fault";
        Inject(c);
    }

    // Well inside the bounds of a waiting job (10 s) and the case's own.
    ASSERT_TRUE(f.WaitFor([this, &c] { return !JobRunning(c.job); }, 4000)) << "still running";
    EXPECT_LT(took.elapsed(), 4000);
    // Its result is announced on a later turn of the loop (later still on a
    // busy machine); a quiet end is shown by the board's order below.
    if (c.ends == Ends::ErrorBox)
        f.WaitFor([this] { return !f.boxes.isEmpty(); }, 2000);
    else
        QTest::qWait(20);

    QStringList errors;
    for (const RecordedBox& box : f.boxes) {
        if (box.kind == ui::BoxKind::Error)
            errors << box.text;
    }
    switch (c.ends) {
    case Ends::ErrorBox:
        ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_THAT(errors.first().toStdString(), HasSubstr(c.text));
        break;
    case Ends::Quietly:
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        if (*c.text != '\0') {
            EXPECT_THAT(f.Console().join(QLatin1Char('\n')).toStdString(), HasSubstr(c.text));
        }
        break;
    case Ends::Done:
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_THAT(f.Console().join(QLatin1Char('\n')).toStdString(), HasSubstr(c.text));
        break;
    }
    // Only a store that went through may say so; and then the board holds exactly the script.
    const bool stored = f.Console().contains(QStringLiteral("Script stored"));
    EXPECT_EQ(stored, c.job == Job::StoreScript && c.ends == Ends::Done);
    if (stored) {
        EXPECT_EQ(board->Model().Script().Count(), 2);
    }
    // A time reaches the board only when the wait ended at the minute.
    EXPECT_EQ(f.Received("F8"), 0);
}

const MatrixCase MATRIX[] = {
    // Store Script
    {Job::StoreScript, Fault::UsbUnplug, Ends::ErrorBox, "Store Script failed: the board was unplugged."},
    {Job::StoreScript, Fault::SerialPortLost, Ends::ErrorBox,
     "Store Script failed: the serial port was lost (SIM:quarn3: the device was unplugged)."},
    {Job::StoreScript, Fault::WindowClosed, Ends::Quietly, "Store Script cancelled after 0 of 2 words"},
    {Job::StoreScript, Fault::MainWindowClosed, Ends::Quietly, "Store Script cancelled after 0 of 2 words"},
    {Job::StoreScript, Fault::Cancel, Ends::Quietly, "Store Script cancelled after 0 of 2 words"},
    {Job::StoreScript, Fault::NoReply, Ends::ErrorBox, "Store Script failed: the board did not answer 2 of 2 words"},
    {Job::StoreScript, Fault::LateReply, Ends::Done, "Script stored"},
    {Job::StoreScript, Fault::Nak, Ends::ErrorBox, "Store Script failed: the board refused 1 of 2 words"},
    // Retrieve Script
    {Job::RetrieveScript, Fault::UsbUnplug, Ends::ErrorBox, "Retrieve Script failed: the board was unplugged."},
    {Job::RetrieveScript, Fault::SerialPortLost, Ends::ErrorBox,
     "Retrieve Script failed: the serial port was lost (SIM:quarn3: the device was unplugged)."},
    {Job::RetrieveScript, Fault::WindowClosed, Ends::Quietly, "Retrieve Script cancelled"},
    {Job::RetrieveScript, Fault::MainWindowClosed, Ends::Quietly, "Retrieve Script cancelled"},
    {Job::RetrieveScript, Fault::Cancel, Ends::Quietly, "Retrieve Script cancelled"},
    {Job::RetrieveScript, Fault::NoReply, Ends::ErrorBox, "the board sent no script word within 0.1 s"},
    {Job::RetrieveScript, Fault::LateReply, Ends::ErrorBox, "the board sent no script word within 0.1 s"},
    // Set Time
    {Job::SetTime, Fault::UsbUnplug, Ends::ErrorBox, "Set Time failed: the board was unplugged."},
    {Job::SetTime, Fault::SerialPortLost, Ends::ErrorBox,
     "Set Time failed: the serial port was lost (SIM:quarn3: the device was unplugged)."},
    {Job::SetTime, Fault::WindowClosed, Ends::Quietly, "Set Time cancelled"},
    {Job::SetTime, Fault::MainWindowClosed, Ends::Quietly, "Set Time cancelled"},
    {Job::SetTime, Fault::Cancel, Ends::Quietly, "Set Time cancelled"},
    {Job::SetTime, Fault::NoReply, Ends::ErrorBox, "the PC clock did not reach the next minute within 0.1 s"},
    // Get Time
    {Job::GetTime, Fault::UsbUnplug, Ends::ErrorBox, "Get Time failed: the board was unplugged."},
    {Job::GetTime, Fault::SerialPortLost, Ends::ErrorBox,
     "Get Time failed: the serial port was lost (SIM:quarn3: the device was unplugged)."},
    {Job::GetTime, Fault::WindowClosed, Ends::Quietly, "Get Time cancelled"},
    {Job::GetTime, Fault::MainWindowClosed, Ends::Quietly, "Get Time cancelled"},
    {Job::GetTime, Fault::NoReply, Ends::ErrorBox, "Get Time failed: the board did not send its time within 0.1 s."},
    {Job::GetTime, Fault::LateReply, Ends::ErrorBox, "Get Time failed: the board did not send its time within 0.1 s."},
};

INSTANTIATE_TEST_SUITE_P(Matrix, BoardJobFaults, ::testing::ValuesIn(MATRIX),
                         [](const ::testing::TestParamInfo<MatrixCase>& info) { return Name(info.param); });

}  // namespace
