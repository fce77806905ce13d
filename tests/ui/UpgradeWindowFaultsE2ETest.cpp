// What the upgrade window's commands do when something goes wrong while they
// run: the bootloader unplugged, the window or the main window closed,
// Cancel, a bootloader that does not answer or answers too late. Every
// command ends within its bound with a clear last line and claims nothing
// that did not happen.

#include "UpgradeWindowFixture.h"

#include "core/link/CommandCodes.h"
#include "ui/app/MainWindow.h"

#include <gmock/gmock.h>
#include <ostream>

using namespace qz;
using namespace qz::test;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The reply bound given to StartInBootloader, in milliseconds. The expected messages quote it as
// "100 ms". Delays of 3 * kReplyMs come after the bound has passed, and kReplyMs / 2 comes within
// it.
constexpr int kReplyMs = 100;
// A test's click comes from the event loop, as a user's does, not from
// inside the signal that prompted it.
constexpr auto kUserAction = static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection);

// One fault case: the command to run, the board's faults, the phase at which act runs, what the
// console and the window should show afterwards, and which request must not be sent.
struct WindowFault {
    const char* name;
    const char* control;                     // the command
    std::function<void(SimFaults&)> faults;  // the board's own faults
    const char* atPhase;                     // when the test steps in ("" never)
    std::function<void(UpgradeWindowFixture&)> act;
    const char* lastLine;            // the console's last line contains it
    std::optional<bool> windowOpen;  // afterwards, when it matters
    QStringList never;               // lines that must not appear
    const char* notSent = "";        // a bootloader request that must not go out
};

// Cases are named in test output and ctest by their name alone.
void PrintTo(const WindowFault& fault, std::ostream* os)
{
    *os << fault.name;
}

// Each static helper is an act for a case; it receives the fixture so it can reach the board, the
// windows and the queued answers.
class UpgradeWindowFaults : public UpgradeWindowFixture, public ::testing::WithParamInterface<WindowFault> {
public:
    static void Unplug(UpgradeWindowFixture& t) { t.board->Unplug(); }
    static void CloseWindow(UpgradeWindowFixture& t)
    {
        // Closing the window while a command runs asks the user first. The Ok answer is queued
        // before close so that the question is answered yes.
        t.f.answers << ui::BoxAnswer::Ok;
        t.Window()->close();
    }
    static void CloseMainWindow(UpgradeWindowFixture& t) { t.f.Main()->close(); }
    static void PressCancel(UpgradeWindowFixture& t) { t.CancelButton()->click(); }
};

TEST_P(UpgradeWindowFaults, EndWithinTheirBoundAndSayWhatHappened)
{
    const WindowFault& c = GetParam();
    SimConfig config = SmallBoard();
    // Cases that give no faults function run against the small board without any faults.
    if (c.faults)
        c.faults(config.faults);
    ASSERT_NO_FATAL_FAILURE(StartInBootloader(config, kReplyMs));
    ASSERT_NO_FATAL_FAILURE(OpenFirmware());
    bool acted = false;
    int requestsBefore = 0;
    // Acts only once, on the first phaseChanged whose name matches the case. The act is put off
    // with singleShot(0) so that it runs from the event loop, as a user's action would, and it
    // records the request count just before acting.
    QObject::connect(&Controller(), &UpgradeController::phaseChanged, Window(), [&, this](const QString& phase) {
        if (acted || phase != QLatin1String(c.atPhase))
            return;
        acted = true;
        QTimer::singleShot(0, Window(), [&, this] {
            requestsBefore = board->Bootloader().Requests();
            c.act(*this);
        });
    });
    // A control name can refer to a tool button or to a menu action.
    if (QToolButton* button = Button(c.control))
        button->click();
    else
        Item(c.control)->trigger();
    // Every case must end within 5000 ms, whatever its fault.
    ASSERT_TRUE(WaitIdle(5000)) << "the command did not end";
    // A case with an empty atPhase must never act, and a case with a phase must reach that phase.
    EXPECT_EQ(acted, QLatin1String(c.atPhase) != QLatin1String(""));

    const QStringList lines = Lines();
    // Checks a substring, so a case can pin only the start of a longer last line.
    EXPECT_THAT(LastLine().toStdString(), HasSubstr(c.lastLine)) << lines.join('\n').toStdString();
    for (const QString& line : c.never)
        EXPECT_THAT(lines, Not(Contains(line)));
    if (c.windowOpen) {
        EXPECT_EQ(Window()->isVisible(), *c.windowOpen);
    }
    // An empty notSent means the case has no request to check.
    if (*c.notSent != '\0') {
        EXPECT_EQ(BootRequests(c.notSent), 0) << c.notSent;
    }
    // Nothing of the command goes on once it has ended: not even a request
    // sent again after a missed reply, which would come within one bound.
    if (acted && board->IsAttached()) {
        // WaitFor's condition is never true, so it waits the full 150 ms (kReplyMs * 3 / 2), which
        // is longer than one reply bound. A request sent again after a missed reply would fall
        // inside that window and raise the count.
        const int after = board->Bootloader().Requests();
        EXPECT_TRUE(f.WaitFor([] { return false; }, kReplyMs * 3 / 2) == false);
        EXPECT_EQ(board->Bootloader().Requests(), after);
        // The count can only grow, so the count after acting cannot be lower than the count taken
        // when the act began.
        EXPECT_GE(after, requestsBefore);
    }
}

// Neither verdict may appear when a verify is cut off before it ends.
const QStringList kNoVerdict{"Verify passed!", "Verify failed!"};
const QString kGone = QStringLiteral("The bootloader device is gone.");

// Each case's name becomes the test's suffix through the final lambda.
INSTANTIATE_TEST_SUITE_P(
    Jobs, UpgradeWindowFaults,
    ::testing::Values(
        // Device information: the query waits for its reply.
        WindowFault{"DeviceInfoUnplug",
                    "menuGetdeviceInfo",
                    [](SimFaults& f) { f.bootSilentFrom = 3; },
                    "query",
                    &UpgradeWindowFaults::Unplug,
                    "The bootloader device is gone.",
                    false,
                    {"-----> DEVICE INFO <-----"}},
        WindowFault{"DeviceInfoWindowClosed",
                    "menuGetdeviceInfo",
                    [](SimFaults& f) { f.bootSilentFrom = 3; },
                    "query",
                    &UpgradeWindowFaults::CloseWindow,
                    "Device Info cancelled during query.",
                    false,
                    {"-----> DEVICE INFO <-----"}},
        WindowFault{"DeviceInfoCancel",
                    "menuGetdeviceInfo",
                    [](SimFaults& f) { f.bootSilentFrom = 3; },
                    "query",
                    &UpgradeWindowFaults::PressCancel,
                    "Device Info cancelled during query.",
                    true,
                    {"-----> DEVICE INFO <-----"}},
        WindowFault{"DeviceInfoNoReply",
                    "menuGetdeviceInfo",
                    [](SimFaults& f) { f.bootSilentFrom = 3; },
                    "",
                    {},
                    "No reply from the bootloader within 100 ms. No device info.",
                    true,
                    {"-----> DEVICE INFO <-----"}},
        // Extended device information: the same wait for its own reply.
        WindowFault{"ExtDeviceInfoUnplug",
                    "menuExtDeviceInfo",
                    [](SimFaults& f) { f.bootSilentFrom = 3; },
                    "extended query",
                    &UpgradeWindowFaults::Unplug,
                    "The bootloader device is gone.",
                    false,
                    {"-----> Extended DEVICE INFO <-----"}},
        WindowFault{"ExtDeviceInfoCancel",
                    "menuExtDeviceInfo",
                    [](SimFaults& f) { f.bootSilentFrom = 3; },
                    "extended query",
                    &UpgradeWindowFaults::PressCancel,
                    "Extended Device Info cancelled during extended query.",
                    true,
                    {"-----> Extended DEVICE INFO <-----"}},
        WindowFault{"ExtDeviceInfoNoReply",
                    "menuExtDeviceInfo",
                    [](SimFaults& f) { f.bootSilentFrom = 3; },
                    "",
                    {},
                    "Unable to retrieve Ext Device info!",
                    true,
                    {"-----> Extended DEVICE INFO <-----"}},
        WindowFault{"ExtDeviceInfoLateReply",
                    "menuExtDeviceInfo",
                    [](SimFaults& f) {
                        // From request 3 the board answers only after 300 ms, well past the 100 ms
                        // bound, so the late reply has to be treated the same as no reply.
                        f.bootSlowFrom = 3;
                        f.bootSlowMs = 3 * kReplyMs;
                    },
                    "",
                    {},
                    "Unable to retrieve Ext Device info!",
                    true,
                    {"-----> Extended DEVICE INFO <-----"}},
        // Program: erase, program, verify.
        WindowFault{"ProgramUnplug",
                    "tbtnProgram",
                    {},
                    "program",
                    &UpgradeWindowFaults::Unplug,
                    "The bootloader device is gone.",
                    false,
                    {"Program Complete!", "Verify passed!"}},
        WindowFault{"ProgramWindowClosed",
                    "tbtnProgram",
                    {},
                    "program",
                    &UpgradeWindowFaults::CloseWindow,
                    "Program cancelled during program.",
                    false,
                    {"Program Complete!"},
                    "07"},
        WindowFault{"ProgramMainWindowClosed",
                    "tbtnProgram",
                    {},
                    "program",
                    &UpgradeWindowFaults::CloseMainWindow,
                    "Program cancelled during program.",
                    std::nullopt,
                    {"Program Complete!"},
                    "07"},
        WindowFault{"ProgramCancelDuringErase",
                    "tbtnProgram",
                    [](SimFaults& f) {
                        // A 50 ms delay stays within the bound, but it holds the erase phase open
                        // long enough for the deferred Cancel to arrive before the erase is
                        // confirmed.
                        f.bootSlowFrom = 4;  // the query that confirms the erase
                        f.bootSlowMs = kReplyMs / 2;
                    },
                    "erase",
                    &UpgradeWindowFaults::PressCancel,
                    "Program cancelled during erase.",
                    true,
                    {"Erase Complete!"},
                    "05"},
        WindowFault{"ProgramNoReplyAfterErase",
                    "tbtnProgram",
                    [](SimFaults& f) { f.bootSilentFrom = 4; },
                    "",
                    {},
                    "The bootloader did not confirm the erase (no reply within 100 ms); nothing was programmed.",
                    true,
                    {"Erase Complete!"},
                    "05"},
        WindowFault{"ProgramLateReplyAfterErase",
                    "tbtnProgram",
                    [](SimFaults& f) {
                        // The erase confirmation comes 300 ms late. The expected text has no
                        // "nothing was programmed" ending, because the case checks only a
                        // substring.
                        f.bootSlowFrom = 4;
                        f.bootSlowMs = 3 * kReplyMs;
                    },
                    "",
                    {},
                    "The bootloader did not confirm the erase (no reply within 100 ms)",
                    true,
                    {"Erase Complete!"},
                    "05"},
        // Verify: the read-back.
        WindowFault{"VerifyUnplug",
                    "tbtnVerify",
                    {},
                    "verify",
                    &UpgradeWindowFaults::Unplug,
                    "The bootloader device is gone.",
                    false,
                    kNoVerdict},
        WindowFault{"VerifyWindowClosed",
                    "tbtnVerify",
                    {},
                    "verify",
                    &UpgradeWindowFaults::CloseWindow,
                    "Verify cancelled during verify.",
                    false,
                    kNoVerdict},
        WindowFault{"VerifyMainWindowClosed",
                    "tbtnVerify",
                    {},
                    "verify",
                    &UpgradeWindowFaults::CloseMainWindow,
                    "Verify cancelled during verify.",
                    std::nullopt,
                    kNoVerdict},
        WindowFault{"VerifyCancel",
                    "tbtnVerify",
                    {},
                    "verify",
                    &UpgradeWindowFaults::PressCancel,
                    "Verify cancelled during verify.",
                    true,
                    kNoVerdict},
        WindowFault{"VerifyNoReply",
                    "tbtnVerify",
                    [](SimFaults& f) { f.bootSilentFrom = 3; },
                    "",
                    {},
                    "Verify failed!",
                    true,
                    {"Verify passed!"}},
        WindowFault{"VerifyLateReply",
                    "tbtnVerify",
                    [](SimFaults& f) {
                        // Each read-back reply comes 300 ms late, past the bound, so the verify
                        // fails instead of hanging.
                        f.bootSlowFrom = 3;
                        f.bootSlowMs = 3 * kReplyMs;
                    },
                    "",
                    {},
                    "Verify failed!",
                    true,
                    {"Verify passed!"}},
        // Reset PIC: a bootloader that ignores it is said to be still there.
        WindowFault{"ResetNoReply",
                    "menuReset",
                    [](SimFaults& f) { f.bootSilentFrom = 3; },
                    "",
                    {},
                    "The board did not restart: its bootloader is still attached after 300 ms.",
                    true,
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The query's reply arrives 200 ms after it was sent, 100 ms past its bound. That is while the
// extended query is waiting, and the reply must not be taken as the answer to the extended query.
TEST_F(UpgradeWindowFixture, ALateQueryReplyIsNotTakenForTheNextCommandsReply)
{
    SimConfig config = SmallBoard();
    config.faults.bootSlowFrom = 3;
    config.faults.bootSlowMs = 2 * kReplyMs;
    ASSERT_NO_FATAL_FAILURE(StartInBootloader(config, kReplyMs));
    ASSERT_NO_FATAL_FAILURE(Use("menuGetdeviceInfo"));
    EXPECT_EQ(LastLine(), "No reply from the bootloader within 100 ms. No device info.");
    // The query's reply arrives while the extended query waits: dropped.
    ASSERT_NO_FATAL_FAILURE(Use("menuExtDeviceInfo"));
    EXPECT_EQ(LastLine(), "Unable to retrieve Ext Device info!");
    EXPECT_THAT(Lines(), Not(Contains("-----> Extended DEVICE INFO <-----")));
}

TEST_F(UpgradeWindowFixture, ExitWhileACommandRunsAsksThenCancelsBeforeResetting)
{
    ASSERT_NO_FATAL_FAILURE(StartInBootloader());
    ASSERT_NO_FATAL_FAILURE(OpenFirmware());
    // First asked and refused: the program goes on to its end.
    f.answers << ui::BoxAnswer::Cancel;
    // A queued single-shot connection clicks Close once, from the event loop, after the first
    // progress signal. With Cancel answered, the program carries on, no request coded "08" is sent
    // and the window stays open.
    QMetaObject::Connection asking = QObject::connect(&Controller(), &UpgradeController::progress, Button("tbtnClose"),
                                                      &QToolButton::click, kUserAction);
    ASSERT_NO_FATAL_FAILURE(Use("tbtnProgram"));
    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.boxes[0].text, "Program is running (program). Stop it and reset the board?");
    EXPECT_THAT(Lines(), Contains("Verify passed!"));
    EXPECT_EQ(BootRequests("08"), 0);
    EXPECT_TRUE(Window()->isVisible());

    // Then agreed: cancelled first, the reset after.
    f.answers << ui::BoxAnswer::Ok;
    // The single-shot connection was removed after it fired, so it is connected again for the
    // second run.
    asking = QObject::connect(&Controller(), &UpgradeController::progress, Button("tbtnClose"), &QToolButton::click,
                              kUserAction);
    Button("tbtnProgram")->click();
    ASSERT_TRUE(f.WaitFor([this] { return !Window()->isVisible() && f.Status().FixtureConnected(); }));
    const QStringList lines = Lines();
    const qsizetype cancelled = lines.indexOf(QStringLiteral("Program cancelled during program."));
    ASSERT_GE(cancelled, 0) << lines.join('\n').toStdString();
    // The reset line comes directly after the cancel line, which shows the cancel is finished
    // before the reset starts.
    EXPECT_EQ(lines.indexOf(QStringLiteral("Reset Device..."), cancelled), cancelled + 1);
    EXPECT_EQ(BootRequests("08"), 1);
    EXPECT_FALSE(board->InBootloader());
}

TEST_F(UpgradeWindowFixture, ClosingTheWindowWhileACommandRunsAsksFirst)
{
    ASSERT_NO_FATAL_FAILURE(StartInBootloader());
    ASSERT_NO_FATAL_FAILURE(OpenFirmware());
    f.answers << ui::BoxAnswer::Cancel;
    // Closing from the event loop while the program runs raises the question. The Cancel answer
    // keeps the window open and lets the program finish its verify.
    QObject::connect(
        &Controller(), &UpgradeController::progress, Window(), [this] { Window()->close(); }, kUserAction);
    ASSERT_NO_FATAL_FAILURE(Use("tbtnProgram"));
    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.boxes[0].text, "Program is running (program). Stop it and close this window?");
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_THAT(Lines(), Contains("Verify passed!"));
}

TEST_F(UpgradeWindowFixture, TheBootloaderLeavingWhileTheQuestionIsUpFreesNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartInBootloader());
    ASSERT_NO_FATAL_FAILURE(OpenFirmware());
    // The user looks at the question while the cable is pulled.
    ui::MessageBoxes::SetHandler([this](ui::BoxKind, const QString&, const QString& text, bool) {
        f.boxes.append({ui::BoxKind::Confirmation, text});
        board->Unplug();
        EXPECT_TRUE(f.WaitFor([this] { return !Window()->isVisible(); }));
        return ui::BoxAnswer::Ok;
    });
    QObject::connect(&Controller(), &UpgradeController::progress, Button("tbtnClose"), &QToolButton::click,
                     kUserAction);
    Button("tbtnProgram")->click();
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_FALSE(Window()->isVisible());
    EXPECT_EQ(LastLine(), kGone);
    EXPECT_EQ(BootRequests("08"), 0) << "no reset for a board that is gone";

    // The same with the file dialog open.
    board->Plug();
    // The board is plugged back in and must reconnect, which shows the unplug left the app able to
    // accept the device again.
    ASSERT_TRUE(f.WaitConnected());
}

TEST_F(UpgradeWindowFixture, TheBootloaderLeavingWhileTheFileDialogIsUpImportsNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartInBootloader());
    const QString path = WriteHexFile(f.dir.filePath(QStringLiteral("hex")));
    // The chooser unplugs the board and waits for the window to close before it returns a valid
    // path. The import must not go ahead with a window whose bootloader has gone.
    Window()->SetFileChooser([this, path](QWidget*, const QString&) -> std::optional<QString> {
        board->Unplug();
        EXPECT_TRUE(f.WaitFor([this] { return !Window()->isVisible(); }));
        return path;
    });
    Button("tbtnFileOpen")->click();
    EXPECT_FALSE(Window()->isVisible());
    EXPECT_FALSE(Controller().HexImportGood());
    EXPECT_THAT(Lines(), Not(Contains("Hex File imported successfully.")));
}

}  // namespace
