// The command window and the LED driver status window, offscreen against
// simulated boards.

#include "AppFixture.h"

#include "core/diagnostics/SerialNumberText.h"
#include "core/link/CommandCodes.h"
#include "ui/diagnostics/LedDriverStatusWindow.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using namespace qz;
using namespace qz::test;

namespace {

// Finds a push button by object name. A missing name records a non-fatal failure that names the
// button, and whatever was found is still returned.
QPushButton* Button(QWidget* window, const char* name)
{
    auto* button = window->findChild<QPushButton*>(QLatin1String(name));
    EXPECT_NE(button, nullptr) << name;
    return button;
}

// Returns the index of the first line that begins with start, or -1. Callers use it to locate a
// line and then check other lines at fixed offsets from it.
qsizetype IndexOf(const QStringList& lines, const QString& start)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(start))
            return i;
    }
    return -1;
}

// A board connected through the USB bus or the port dialog.
struct Connected {
    // Models up to MaxHidFixtureType are plugged in on USB; the others are added as serial boards
    // and chosen by port name. The wait result is stored in connected so that each test can assert
    // on it, since a constructor cannot use ASSERT.
    explicit Connected(FixtureType model, LedDriverChip chip = LedDriverChip::LP5569)
    {
        SimConfig config = DefaultSimConfig(model);
        config.identity.ledDriver = chip;
        const bool usb = Ord(model) <= MaxHidFixtureType;
        board = usb ? f.PlugUsb(config) : f.AddSerial(config);
        f.Start();
        if (!usb)
            f.ChoosePort(f.serial.PortName(board));
        connected = f.WaitConnected();
        window = f.app->FormDebug();
    }
    // Waits for the session's AckReceived flag. Callers must clear the flag before each send, or
    // an earlier ack would satisfy the wait.
    bool Ack()
    {
        return f.WaitFor([this] { return f.app->session().flags.AckReceived; });
    }

    AppFixture f;
    SimBoard* board = nullptr;
    bool connected = false;
    ui::CommandWindow* window = nullptr;
};

// Stores two script words directly through the board link, then dumps the flash with SCRIPT as the
// source.
TEST(CommandWindowE2E, ScriptAreaDumpOfAGlenkControllerTwoShowsTheStoredWords)
{
    Connected c(FixtureType::Glenk2);
    ASSERT_TRUE(c.connected);
    // Two words stored: an LED word at 2.0 s and a stop at 3.0 s (code, Data least significant first).
    for (const std::vector<std::uint8_t>& word :
         {std::vector<std::uint8_t>{0xE1, 0xFF, 0x21, 0x43, 0x01}, std::vector<std::uint8_t>{0x70, 0, 0, 0xE0, 0x01}}) {
        // Cleared before each send, so that Ack waits for this particular word's acknowledgement.
        c.f.app->session().flags.AckReceived = false;
        ASSERT_TRUE(c.f.app->session().board.SendToBoard(CMD_STORE_SCRIPT_WORD, word));
        ASSERT_TRUE(c.Ack());
    }

    auto* sources = c.window->findChild<QGroupBox*>(QStringLiteral("rgrpFlash2Test"));
    ASSERT_NE(sources, nullptr);
    const QList<QRadioButton*> items = sources->findChildren<QRadioButton*>();
    // There are four source choices; the first is checked by default and the fourth is SCRIPT.
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_EQ(items[3]->text(), QStringLiteral("SCRIPT"));
    items[3]->setChecked(true);
    c.window->findChild<QSpinBox*>(QStringLiteral("spEditFlash"))->setValue(0);
    Button(c.window, "btnMemoryDump")->click();

    // Waits until the listing has reached the "Entry 16 " line.
    ASSERT_TRUE(c.f.WaitFor([&c] { return IndexOf(c.f.Console(), QStringLiteral("Entry 16 ")) >= 0; }));
    const QStringList lines = c.f.Console();
    const qsizetype flashIndex = IndexOf(lines, QStringLiteral("FlashIndex = 3400"));
    const qsizetype entry1 = IndexOf(lines, QStringLiteral("Entry 1 "));
    ASSERT_GE(flashIndex, 0);
    // The five lines between the FlashIndex header and Entry 1 are the hex rows from 0000 through
    // 0040.
    EXPECT_EQ(entry1, flashIndex + 6);
    // The raw row shows each stored word's four data bytes before its code byte, in the order
    // stored, followed by FF bytes.
    EXPECT_TRUE(lines[flashIndex + 1].startsWith(QStringLiteral("0000:FF 21 43 01 E1 00 00 E0 01 70 FF")));
    // The row that holds the stored words ends with the arrow marker.
    EXPECT_TRUE(lines[flashIndex + 1].endsWith(QStringLiteral(" <----------")));
    EXPECT_TRUE(lines[flashIndex + 5].startsWith(QStringLiteral("0040:")));
    EXPECT_EQ(lines[entry1], QStringLiteral("Entry 1 E1 014 3 2 1 FF"));
    EXPECT_EQ(lines[entry1 + 1], QStringLiteral("Entry 2 70 01E 0 0 0 00"));
    // Entry 3 lies past the stored words, so every field reads F.
    EXPECT_EQ(lines[entry1 + 2], QStringLiteral("Entry 3 FF FFF F F F FF"));
    // The whole dump is produced by a single F9 request.
    EXPECT_EQ(c.f.Received("F9"), 1);
}

// The INI written before Start points Serial Number List at line/Station.ini. Only the folder is
// created here; the list file itself is written by the program.
TEST(CommandWindowE2E, SetSerialNumberFromTheListChangesWhatTheBoardReports)
{
    AppFixture f;
    const QString listPath = f.dir.filePath(QStringLiteral("line/Station.ini"));
    QDir(f.dir.path()).mkpath(QStringLiteral("line"));
    QFile settings(f.dir.filePath(QStringLiteral("QuarnController.INI")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Setup]\nSerial Number List=" + listPath.toUtf8() + "\n");
    settings.close();
    SimBoard* board = f.PlugUsb(DefaultSimConfig(FixtureType::Quarn2));
    f.Start();
    ASSERT_TRUE(f.WaitConnected());
    ui::CommandWindow* window = f.app->FormDebug();

    QPushButton* setSN = Button(window, "btnSetSN");
    // Set SN is disabled until the box to take the number from the list is ticked.
    EXPECT_FALSE(setSN->isEnabled());
    window->findChild<QCheckBox*>(QStringLiteral("cboxGetSNfmDB"))->setChecked(true);
    ASSERT_TRUE(setSN->isEnabled());
    setSN->click();

    EXPECT_TRUE(f.boxes.isEmpty()) << f.boxes.value(0).text.toStdString();
    // The first number handed out from the list. Afterwards the file records 90002 together with
    // the sections checked below.
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("editSetSN"))->text(), QStringLiteral("VN090001"));
    ASSERT_TRUE(f.WaitFor([board] { return board->Model().SerialNumber() == "VN090001"; }));
    // A fresh serial number request confirms the new number through the program's own status, not
    // only through the simulated board.
    EXPECT_TRUE(f.app->session().board.SendToBoard(CMD_GET_SERIAL_NUMBER, {0}));
    EXPECT_TRUE(f.WaitFor([&f] { return f.Status().SerialNumberStr() == QStringLiteral("S/N: VN090001"); }));
    EXPECT_GE(IndexOf(f.Console(), QStringLiteral("S/N:VN090001->Firmware Ver=2.1.010203, PC API Level=3")), 0);
    QFile list(listPath);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QByteArray text = list.readAll();
    EXPECT_TRUE(text.contains("[QuarnController2]"));
    EXPECT_TRUE(text.contains("90002"));
    EXPECT_TRUE(text.contains("[VN0-Assigned]"));
}

// Runs with no board connected, and the edit starts out holding a default serial number.
TEST(CommandWindowE2E, LeavingTheSerialNumberEditChecksWhatTheUserTypedOnce)
{
    AppFixture f;
    f.Start();
    ui::CommandWindow* window = f.app->FormDebug();
    auto* edit = window->findChild<QLineEdit*>(QStringLiteral("editSetSN"));
    EXPECT_EQ(edit->text(), QStringLiteral("QC312345"));
    QPushButton* setSN = Button(window, "btnSetSN");
    QFocusEvent leftByUser(QEvent::FocusOut, Qt::TabFocusReason);
    QFocusEvent windowSwitched(QEvent::FocusOut, Qt::ActiveWindowFocusReason);

    // Another window becoming active is no edit: nothing is enabled, nothing asked.
    QApplication::sendEvent(edit, &windowSwitched);
    QApplication::sendEvent(edit, &leftByUser);
    EXPECT_TRUE(f.boxes.isEmpty());
    EXPECT_FALSE(setSN->isEnabled());

    edit->selectAll();
    // The typed text replaces the selection with seven characters, one fewer than the eight of the
    // default.
    QTest::keyClicks(edit, QStringLiteral("QC31234"));
    QApplication::sendEvent(edit, &windowSwitched);
    EXPECT_TRUE(f.boxes.isEmpty());
    QApplication::sendEvent(edit, &leftByUser);
    // Only the user leaving the edit triggers the check, which raises one error box and keeps Set
    // SN disabled.
    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.boxes[0].kind, ui::BoxKind::Error);
    EXPECT_EQ(f.boxes[0].text, QStringLiteral("Serial Number is not correct format"));
    EXPECT_FALSE(setSN->isEnabled());
    // Once per edit: switching windows back and forth does not repeat it.
    QApplication::sendEvent(edit, &windowSwitched);
    QApplication::sendEvent(edit, &leftByUser);
    EXPECT_EQ(f.boxes.size(), 1);

    // The added digit makes eight characters, QC312346. Return then accepts it without a box and
    // enables Set SN.
    QTest::keyClick(edit, Qt::Key_6);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(f.boxes.size(), 1);
    EXPECT_TRUE(setSN->isEnabled());
}

// Each Motor Mask click sends one 36 request and toggles the mask on the board. The six service
// buttons are clicked after that.
TEST(CommandWindowE2E, MotorMaskAndServiceButtonsReachTheBoard)
{
    Connected c(FixtureType::Quarn1);
    ASSERT_TRUE(c.connected);
    Button(c.window, "btnMotorMask")->click();
    ASSERT_TRUE(c.f.WaitFor([&c] { return c.board->Model().MotorMask(); }));
    Button(c.window, "btnMotorMask")->click();
    ASSERT_TRUE(c.f.WaitFor([&c] { return c.f.Received("36") == 2; }));
    EXPECT_FALSE(c.board->Model().MotorMask());
    EXPECT_GE(IndexOf(c.f.Console(), QStringLiteral("Motor Mask is ON")), 0);
    EXPECT_GE(IndexOf(c.f.Console(), QStringLiteral("Motor Mask is OFF")), 0);
    for (const char* name : {"btnTest1", "btnTest2", "btnTest3", "btnBTUpdate", "btnFlashTest", "btnSysReset"})
        Button(c.window, name)->click();
    // Once E9 has arrived, each of the other five codes must have been received exactly once.
    EXPECT_TRUE(c.f.WaitFor([&c] { return c.f.Received("E9") == 1; }));
    for (const char* code : {"FB", "FC", "FD", "EE", "FA"})
        EXPECT_EQ(c.f.Received(code), 1) << code;
}

// Runs with no board connected. File dialogs are replaced by a lambda that records each request
// and always returns the same path.
TEST(CommandWindowE2E, TestScriptIsWrittenAndListedBack)
{
    AppFixture f;
    f.Start();
    ui::CommandWindow* window = f.app->FormDebug();
    const QString path = f.dir.filePath(QStringLiteral("test.spt"));
    QList<ui::FileDialogRequest> asked;
    window->SetFileDialog([&asked, &path](QWidget*, const ui::FileDialogRequest& request) {
        asked << request;
        return path;
    });
    Button(window, "btnLP5569")->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].kind, ui::FileDialogRequest::Kind::Save);
    EXPECT_EQ(asked[0].folder, f.options.documentsDir);
    // The saved script is 15 bytes long, and three SAVE lines are logged.
    EXPECT_EQ(QFileInfo(path).size(), 15);
    EXPECT_EQ(f.Console().filter(QStringLiteral("SAVE")).size(), 3);

    Button(window, "btnShowScript")->click();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].kind, ui::FileDialogRequest::Kind::Open);
    // The Open dialog starts in the folder where the script was just saved, not in the documents
    // folder.
    EXPECT_EQ(asked[1].folder, f.dir.path()) << "where the test script was saved";
    EXPECT_EQ(asked[1].defaultSuffix, QStringLiteral("spt"));
    // The last three console lines are the script as listed back.
    const QStringList lines = f.Console().mid(f.Console().size() - 3);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("EB 000"))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("E2 00100001"));
    EXPECT_EQ(lines[2], QStringLiteral("80 25800000"));
}

TEST(LedDriverWindowE2E, UpdateStatusFillsTheLabelsFromTheBoardsRegisters)
{
    Connected c(FixtureType::Quarn1);
    ASSERT_TRUE(c.connected);
    Button(c.window, "btnLEDDriverStatus")->click();
    ui::LedDriverStatusWindow* window = c.f.app->FormLP55xx();
    ASSERT_TRUE(window->isVisible());
    // The width is captured before any register data arrive, so it can be compared after the
    // labels fill.
    const int startWidth = window->width();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("LP5569 Status"));
    EXPECT_EQ(window->Label(LP55xxLabel::LEDCurrent)->text(), QStringLiteral("LED Current:"));

    Button(window, "btnUpdateLP55xxStatus")->click();
    ASSERT_TRUE(
        c.f.WaitFor([window] { return window->Label(LP55xxLabel::Config)->text() != QStringLiteral("Config:"); }));
    // The Config label is padded with 30 spaces before the register value.
    EXPECT_EQ(window->Label(LP55xxLabel::Config)->text(),
              QStringLiteral("Config:") + QString(30, QLatin1Char(' ')) + QStringLiteral(" 40"));
    EXPECT_EQ(window->Label(LP55xxLabel::LEDCurrent)->text(),
              QStringLiteral("LED Current: ") + QStringLiteral(" AF").repeated(9));
    // GainCtrl is disabled for the LP5569. In the LP55231 test below it is enabled and PWMConfig
    // is disabled instead.
    EXPECT_FALSE(window->Label(LP55xxLabel::GainCtrl)->isEnabled());
    EXPECT_EQ(c.f.Received("41"), 1);
    // Sized for filled labels from the start: the first data neither widens
    // the window nor cuts a label.
    window->layout()->activate();
    EXPECT_EQ(window->width(), startWidth);
    for (const QLabel* label : window->findChildren<QLabel*>())
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();

    Button(window, "btnLEDTest")->click();
    EXPECT_TRUE(c.f.WaitFor([&c] { return c.f.Received("45") == 1; }));
}

// The caption changes only after the status reply has reported the LP55231 chip.
TEST(LedDriverWindowE2E, LP55231BoardSwitchesTheCaption)
{
    Connected c(FixtureType::Glenk1, LedDriverChip::LP55231);
    ASSERT_TRUE(c.connected);
    ui::LedDriverStatusWindow* window = c.f.app->FormLP55xx();
    Button(window, "btnUpdateLP55xxStatus")->click();
    ASSERT_TRUE(c.f.WaitFor([window] { return window->windowTitle() == QStringLiteral("LP55231 Status"); }));
    EXPECT_TRUE(window->Label(LP55xxLabel::EngCtrl)->text().endsWith(QStringLiteral(" 40 00")));
    EXPECT_FALSE(window->Label(LP55xxLabel::PWMConfig)->isEnabled());
    EXPECT_TRUE(window->Label(LP55xxLabel::GainCtrl)->isEnabled());
}

// Quarn3 connects through the serial port, and neither LED driver button sends anything to it.
TEST(LedDriverWindowE2E, SerialBoardGetsNoStatusRequest)
{
    Connected c(FixtureType::Quarn3);
    ASSERT_TRUE(c.connected);
    ui::LedDriverStatusWindow* window = c.f.app->FormLP55xx();
    Button(window, "btnUpdateLP55xxStatus")->click();
    Button(window, "btnLEDTest")->click();
    // The board answers in order: once the serial number comes back, any
    // status request would have been seen.
    c.f.Status().SetSerialNumberStr(QString());
    ASSERT_TRUE(c.f.app->session().board.SendToBoard(CMD_GET_SERIAL_NUMBER, {0}));
    ASSERT_TRUE(c.f.WaitFor([&c] { return !c.f.Status().SerialNumberStr().isEmpty(); }));
    EXPECT_EQ(c.f.Received("41"), 0);
    EXPECT_EQ(c.f.Received("45"), 0);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("LP5569 Status"));
}

}  // namespace
