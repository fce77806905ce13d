// Control panels against simulated boards: the settings the board keeps,
// board reports, check marks, keys, closing, and the five panels' make-up.

#include "PanelDriver.h"

#include "core/link/CommandCodes.h"
#include "core/models/ModelTraits.h"
#include "ui/app/HelpWindow.h"
#include "ui/common/WindowClasses.h"
#include "ui/common/WindowContext.h"
#include "ui/panels/ModelPanel.h"
#include "ui/panels/PanelFactory.h"
#include "ui/scripts/ScriptEditorFactory.h"
#include "ui/scripts/TformScriptQZ1.h"
#include "ui/widgets/ClientArea.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

using namespace qz;
using namespace qz::test;

namespace {

// Bit in the board's first configuration byte that the LEDs' AutoStart item sets and clears.
constexpr std::uint8_t LEDS_AUTO_START_BIT = 0x08;
// Bit in the same byte for the motors' Auto Start item.
constexpr std::uint8_t MOTOR_AUTO_START_BIT = 0x20;

// A Quarn Controller III on the simulated serial line, connected.
SimBoard* ConnectQuarnThree(AppFixture& f, std::uint8_t configOne = 0x04)
{
    // The default 0x04 sets the status-LED bit, which CheckMarksShowTheBoardsFlags expects to see
    // ticked and then clears.
    SimConfig config = DefaultSimConfig(FixtureType::Quarn3);
    config.identity.configOne = configOne;
    SimBoard* board = f.AddSerial(config);
    f.Start();
    f.ChoosePort(f.serial.PortName(board));
    // Returns nullptr when no connection is reached, so each caller stops with ASSERT_NE instead
    // of using a dead board.
    return f.WaitConnected() ? board : nullptr;
}

}  // namespace

TEST(PanelMenusE2E, RetrievedLedsOnQuarnThreeAreShownAndNotSentBack)
{
    AppFixture f;
    SimBoard* board = ConnectQuarnThree(f);
    ASSERT_NE(board, nullptr);
    PanelDriver d(f.app->Panel(FixtureType::Quarn3));
    ASSERT_NE(d.panel, nullptr);
    // Sets the board's LED at index 1, which is LED 2, to PWM 128, style 3 and features 5,
    // bypassing the panel.
    f.app->session().board.SendToBoard(CMD_LED, {1, 128, 3, 5});
    ASSERT_TRUE(f.WaitFor([board] { return board->Model().Leds()[1] == SimLed{128, 3, 5}; }));

    d.Menu("menuLEDs_RetrieveLEDs")->trigger();
    // The record for LED 10, the panel's last LED, marks that every report has been taken.
    ASSERT_TRUE(f.WaitFor([&f] { return f.Console().contains(QStringLiteral("10--0--0--0")); }));
    // 128 of 255 is shown as 50.
    EXPECT_EQ(d.Child<QSpinBox>("rzspinboxLED_2")->value(), 50);
    EXPECT_EQ(d.Child<QComboBox>("rzcboxLED_2")->currentIndex(), 3);
    // Features 5 is 1 + 4, so two names are listed. The 4 bit is Sawtooth, as in the panel test
    // where item 2 gives 4.
    EXPECT_EQ(d.Child<QLineEdit>("editFeature_2")->text(), QStringLiteral("Always Sawtooth "));
    // The retrieved values are logged in the same record form the panel uses when it sends.
    EXPECT_TRUE(f.Console().contains(QStringLiteral("2--50--3--5")));

    // The board answers in order: once it has the next request, any echo would be in.
    d.Menu("menuLEDs_StoreLEDs")->trigger();
    ASSERT_TRUE(f.WaitFor([&f] { return f.Received("28") == 1; }));
    EXPECT_EQ(f.Received("30"), 1);  // only the LED command sent above
}

// Retrieve Motors: the board answers with one report per motor, fewer than
// the panel has LEDs. Each report updates the panel as it comes (decoded like
// an LED report, as the board documentation has it) and nothing fails for a
// count the program assumed.
TEST(PanelMenusE2E, RetrieveMotorsTakesTheReportsThatCome)
{
    AppFixture f;
    SimBoard* board = ConnectQuarnThree(f);
    ASSERT_NE(board, nullptr);
    PanelDriver d(f.app->Panel(FixtureType::Quarn3));
    ASSERT_NE(d.panel, nullptr);
    // Sets the motor at index 1 to state 2 and speed 102 directly on the board.
    f.app->session().board.SendToBoard(CMD_MOTOR, {1, 2, 102, 0});
    ASSERT_TRUE(f.WaitFor([board] { return board->Model().Motors()[1] == SimMotor{2, 102, 0}; }));

    d.Menu("menuMotors_RetrieveMotors")->trigger();
    // The test waits for motor 2's record; the other motor's record shows all zeros.
    ASSERT_TRUE(f.WaitFor([&f] { return f.Console().contains(QStringLiteral("2--1--102--0")); }));
    EXPECT_TRUE(f.Console().contains(QStringLiteral("1--0--0--0")));
    // Two reports arrive and are counted as LED reports, fewer than the ten LEDs the panel has.
    EXPECT_EQ(f.app->session().flags.LedReportCount, 2);
    // No job is left running while it waits for reports that never come.
    EXPECT_EQ(qobject_cast<ui::ModelPanel*>(d.panel)->Board().Running(), 0);
    EXPECT_TRUE(f.boxes.isEmpty());
}

// A board that sends no report to Retrieve LEDs is no failure either.
TEST(PanelMenusE2E, RetrieveLedsWaitsForNothing)
{
    AppFixture silent;
    SimConfig config = DefaultSimConfig(FixtureType::Glenk2);
    // The simulated board drops Retrieve LEDs requests, so no report ever follows.
    config.faults.ignoredCodes << CMD_RETRIEVE_LEDS;
    SimBoard* quiet = silent.AddSerial(config);
    silent.Start();
    silent.ChoosePort(silent.serial.PortName(quiet));
    ASSERT_TRUE(silent.WaitConnected());
    PanelDriver g(silent.app->Panel(FixtureType::Glenk2));
    g.Menu("menuLEDs_RetrieveLEDs")->trigger();
    // The board answers in order: once it has the next request, a report would be in.
    g.Menu("menuLEDs_StoreLEDs")->trigger();
    ASSERT_TRUE(silent.WaitFor([&silent] { return silent.Received("28") == 1; }));
    // A request of code 29 reached the board once, even though the board never answered it.
    EXPECT_EQ(silent.Received("29"), 1);
    // No report was counted, and no error box was shown.
    EXPECT_EQ(silent.app->session().flags.LedReportCount, 0);
    EXPECT_TRUE(silent.boxes.isEmpty());
}

TEST(PanelMenusE2E, AutoStartItemsTellTheBoardAndSaySo)
{
    UsbPanel u(FixtureType::Quarn2);
    ASSERT_TRUE(u.connected);
    AppFixture& f = u.f;
    PanelDriver& d = u.driver;
    SimBoard* board = u.board;
    QAction* leds = d.Menu("menuLEDs_AutoStart");
    EXPECT_EQ(ui::PlainCaption(leds->text()), QStringLiteral("AutoStart"));
    ASSERT_FALSE(leds->isChecked());

    leds->trigger();
    // Triggering sends the change; the test waits until the bit shows in the board's model.
    ASSERT_TRUE(f.WaitFor([board] { return board->Model().ConfigONE() & LEDS_AUTO_START_BIT; }));
    EXPECT_TRUE(leds->isChecked());
    // The confirmation is written to the main window's second status panel, with the casing the
    // test expects.
    EXPECT_EQ(f.Main()->StatusText(StatusPanel::Second), QStringLiteral("LEDS Auto Start is ENABLED"));
    EXPECT_TRUE(f.Console().contains(QStringLiteral("Auto Start LEDs request")));
    leds->trigger();
    ASSERT_TRUE(f.WaitFor([board] { return !(board->Model().ConfigONE() & LEDS_AUTO_START_BIT); }));
    // The same item turns the flag off, and the status text reports it.
    EXPECT_EQ(f.Main()->StatusText(StatusPanel::Second), QStringLiteral("LEDs Auto Start is DISABLED"));

    QAction* motors = d.Menu("menuMotors_AutoStart");
    EXPECT_EQ(ui::PlainCaption(motors->text()), QStringLiteral("Auto Start"));
    motors->trigger();
    // The motors' item sets its own bit and leaves the LED bit's state as it was.
    ASSERT_TRUE(f.WaitFor([board] { return board->Model().ConfigONE() & MOTOR_AUTO_START_BIT; }));
    EXPECT_EQ(f.Main()->StatusText(StatusPanel::Second), QStringLiteral("Motor Auto Start is ENABLED"));
    EXPECT_TRUE(f.Console().contains(QStringLiteral("Auto Start Motor request")));
    // The main window's flags are the board's last report, not these clicks.
    EXPECT_FALSE(f.Status().MotorAutoStart());
}

TEST(PanelMenusE2E, CheckMarksShowTheBoardsFlags)
{
    AppFixture f;
    // 0x2C is 0x20 + 0x08 + 0x04: both auto-start bits and the status-LED bit.
    SimBoard* board = ConnectQuarnThree(f, 0x2C);  // status LED, both auto starts
    ASSERT_NE(board, nullptr);
    PanelDriver d(f.app->Panel(FixtureType::Quarn3));
    EXPECT_TRUE(d.Menu("menuOptions_StatusLED")->isChecked());
    EXPECT_TRUE(d.Menu("menuLEDs_AutoStart")->isChecked());
    EXPECT_TRUE(d.Menu("menuMotors_AutoStart")->isChecked());

    // A click changes the mark and the board; the next flag from the board wins.
    d.Menu("menuOptions_StatusLED")->trigger();
    ASSERT_TRUE(f.WaitFor([board] { return !(board->Model().ConfigONE() & 0x04); }));
    EXPECT_FALSE(d.Menu("menuOptions_StatusLED")->isChecked());
    // A flag coming from the board through Status sets the mark back, even though the click had
    // cleared it.
    f.Status().SetStatusLED(true);
    EXPECT_TRUE(d.Menu("menuOptions_StatusLED")->isChecked());
    // Shown again, it shows the board's last report.
    d.panel->hide();
    d.Menu("menuLEDs_AutoStart")->setChecked(false);
    d.panel->show();
    // On show, the mark is read again from the board's last report, undoing the setChecked(false)
    // made while the panel was hidden.
    EXPECT_TRUE(d.Menu("menuLEDs_AutoStart")->isChecked());
}

TEST(PanelMenusE2E, QuarnOneFollowsTheBoardsFlagsButItsMotorItemsDoNothing)
{
    UsbPanel u(FixtureType::Quarn1);
    ASSERT_TRUE(u.connected);
    AppFixture& f = u.f;
    PanelDriver& d = u.driver;
    QAction* motorAuto = d.Menu("menuMotors_AutoStart");
    EXPECT_FALSE(motorAuto->isChecked());
    f.Status().SetMotorAutoStart(true);
    f.Status().SetStatusLED(true);
    EXPECT_TRUE(motorAuto->isChecked());
    EXPECT_TRUE(d.Menu("menuOptions_StatusLED")->isChecked());
    motorAuto->trigger();
    // Triggering changes neither the mark nor the board; the item sends nothing.
    EXPECT_TRUE(motorAuto->isChecked());
    d.Menu("menuMotors_StoreMotors")->trigger();
    EXPECT_FALSE(d.Menu("menuLEDs_SetLEDs")->isEnabled());
    d.Menu("menuLEDs_StoreLEDs")->trigger();  // in order behind the motor items
    ASSERT_TRUE(f.WaitFor([&f] { return f.Received("28") == 1; }));
    // Neither code 35 nor code 32 reached the board from the motor items or Set LEDs.
    EXPECT_EQ(f.Received("35"), 0);
    EXPECT_EQ(f.Received("32"), 0);
}

TEST(PanelMenusE2E, ScriptHelpAndKeysOpenTheirWindows)
{
    AppFixture f;
    f.EnableCommandWindow();
    f.PlugUsb(DefaultSimConfig(FixtureType::Glenk1));
    f.Start();
    ASSERT_TRUE(f.WaitConnected());
    PanelDriver d(f.app->Panel(FixtureType::Glenk1));
    d.Menu("menuScript")->trigger();
    EXPECT_TRUE(f.app->Editor(FixtureType::Glenk1)->isVisible());
    d.Menu("menuHelp")->trigger();
    EXPECT_TRUE(f.app->FormHelp()->isVisible());
    f.app->FormHelp()->hide();
    // The key is released on a spin box inside the panel, and help still opens.
    QTest::keyRelease(d.Child<QWidget>("rzspinboxLED_3"), Qt::Key_F1);
    EXPECT_TRUE(f.app->FormHelp()->isVisible());
    // The state is read first, so the check holds whichever way the command window started.
    const bool before = f.app->FormDebug()->isVisible();
    QTest::keyRelease(d.panel, Qt::Key_F12);
    EXPECT_EQ(f.app->FormDebug()->isVisible(), !before);
}

TEST(PanelMenusE2E, ClosingThePanelClosesItsEditorAndDisconnects)
{
    UsbPanel u(FixtureType::Quarn2);
    ASSERT_TRUE(u.connected);
    AppFixture& f = u.f;
    PanelDriver& d = u.driver;
    d.Menu("menuScript")->trigger();
    // A QPointer becomes null if the editor is deleted, so the check below holds whether the
    // editor is deleted or only hidden.
    QPointer<ui::ScriptEditorWindow> editor = f.app->Editor(FixtureType::Quarn2);
    ASSERT_TRUE(editor->isVisible());
    d.panel->close();
    // Disconnecting finishes asynchronously after close, so the test waits for it.
    ASSERT_TRUE(f.WaitFor([&f] { return !f.Status().FixtureConnected(); }));
    EXPECT_TRUE(editor == nullptr || !editor->isVisible());
    EXPECT_EQ(f.Status().Fixture(), FixtureType::None);
}

TEST(PanelMenusE2E, EachPanelIsBuiltFromItsModelsTable)
{
    const struct {
        FixtureType model;
        const char* className;
        int motors;
        int leds;
        const char* lastGroup;
        int lastStyleItems;
        QStringList menus;
    } cases[] = {
        {FixtureType::Quarn1,
         "qz::ui::TformMainQZ",
         4,
         4,
         "gboxLED_4",
         5,
         {"LEDs", "Motors", "Script", "Options", "Help"}},
        {FixtureType::Quarn2,
         "qz::ui::TformMainQZ2",
         4,
         10,
         "gboxLED_10",
         2,
         {"LEDs", "Motors", "Script", "Options", "Help"}},
        {FixtureType::Quarn3,
         "qz::ui::TformMainQZ3",
         2,
         10,
         "gboxLED_10",
         2,
         {"LEDs", "Motors", "Script", "Options", "Help"}},
        {FixtureType::Glenk1, "qz::ui::TformMainGZ", 0, 15, "gboxLED_E", 9, {"LEDs", "Script", "Options", "Help"}},
        {FixtureType::Glenk2, "qz::ui::TformMainGZ2", 0, 6, "gboxLED_6", 10, {"LEDs", "Script", "Options", "Help"}},
    };
    AppFixture f;
    f.Start();
    ui::WindowContext context{f.app->session(), f.Main(), f.app->FormDebug(), {}, {}};
    for (const auto& c : cases) {
        // The panel is built with no editor, and unique_ptr deletes it at the end of each round.
        std::unique_ptr<ui::ControlPanelWindow> window(ui::CreateControlPanel(c.model, context, nullptr));
        PanelDriver d(window.get());
        ASSERT_NE(d.panel, nullptr);
        EXPECT_STREQ(window->metaObject()->className(), c.className);
        EXPECT_EQ(d.panel->findChildren<QPushButton*>().size(), 3 * c.motors) << c.className;
        EXPECT_EQ(d.panel->findChildren<QComboBox*>().size(), c.leds) << c.className;
        // The mark after the underscore, such as "10" or "E", also names the last LED's style
        // list.
        const QString lastMark = QString::fromLatin1(c.lastGroup).section(QLatin1Char('_'), 1);
        EXPECT_EQ(d.Child<QGroupBox>(c.lastGroup)->title(),
                  QStringLiteral("LED %1").arg(LEDNumberFromName(QString::fromLatin1(c.lastGroup))));
        EXPECT_EQ(d.panel->findChild<QComboBox*>(QStringLiteral("rzcboxLED_") + lastMark)->count(), c.lastStyleItems);
        QStringList titles;
        for (QAction* action : d.panel->findChild<QMenuBar*>()->actions())
            titles << ui::PlainCaption(action->text());
        EXPECT_EQ(titles, c.menus) << c.className;
        // No version report has come in yet, so the status bar holds only the prefix.
        EXPECT_EQ(d.panel->StatusBarText(), QStringLiteral("Version: "));
    }
    // A fresh context is used for the checks of start values below.
    ui::WindowContext again{f.app->session(), f.Main(), f.app->FormDebug(), {}, {}};
    std::unique_ptr<ui::ControlPanelWindow> gz(ui::CreateControlPanel(FixtureType::Glenk1, again, nullptr));
    PanelDriver g(gz.get());
    EXPECT_EQ(g.Child<QSpinBox>("rzspinboxLED_4")->value(), 90);
    EXPECT_FALSE(g.Child<QSpinBox>("rzspinboxLED_10")->isEnabled());
    EXPECT_EQ(ui::PlainCaption(g.Menu("menuLEDs_SetLEDs")->text()), QStringLiteral("Set LEDS"));
    std::unique_ptr<ui::ControlPanelWindow> gz2(ui::CreateControlPanel(FixtureType::Glenk2, again, nullptr));
    PanelDriver g2(gz2.get());
    // Glenk2's LEDs 1, 2 and 3 step by 5, 10 and 1 respectively.
    EXPECT_EQ(g2.Child<QSpinBox>("rzspinboxLED_1")->singleStep(), 5);
    EXPECT_EQ(g2.Child<QSpinBox>("rzspinboxLED_3")->singleStep(), 1);
    EXPECT_EQ(g2.Child<QSpinBox>("rzspinboxLED_2")->singleStep(), 10);
}

// Every model row gives its windows: the documentation's class names (as
// class and object names), captions and client sizes.
TEST(PanelMenusE2E, EveryModelRowMakesItsNamedPanelAndEditor)
{
    const struct {
        FixtureType model;
        const char* panelClass;
        const char* caption;
        QSize panelSize;
        const char* editorClass;
        QSize editorSize;
    } cases[] = {
        {FixtureType::Quarn1, "TformMainQZ", "Quarn Controller ONE", {500, 328}, "TformScriptQZ1", {482, 556}},
        {FixtureType::Quarn2,
         "TformMainQZ2",
         "Quarn Controller TWO USB Control",
         {548, 555},
         "TformScriptQZ2",
         {453, 718}},
        {FixtureType::Quarn3, "TformMainQZ3", "Quarn Controller THREE", {548, 575}, "TformScriptQZ3", {560, 665}},
        {FixtureType::Glenk1, "TformMainGZ", "Glenk Zorvel", {553, 528}, "TformScriptGZ", {546, 718}},
        {FixtureType::Glenk2, "TformMainGZ2", "Glenk Zorvel 2", {445, 361}, "TformScriptGZ2", {460, 521}},
    };
    // Makes sure every model row in ModelTraits has a case here, so no row goes untested.
    ASSERT_EQ(ModelTraits::All().size(), std::size(cases));
    AppFixture f;
    f.Start();
    ui::WindowContext context{f.app->session(), f.Main(), f.app->FormDebug(), {}, {}};
    for (const auto& c : cases) {
        std::unique_ptr<ui::ScriptEditorWindow> editor(ui::CreateScriptEditor(c.model, context));
        ASSERT_NE(editor, nullptr) << c.editorClass;
        EXPECT_EQ(editor->metaObject()->className(), "qz::ui::" + std::string(c.editorClass));
        EXPECT_EQ(editor->objectName(), QLatin1String(c.editorClass));
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Script"));
        // Documented sizes are where the windows start; they grow with the font (WindowFit).
        auto* editorArea = editor->findChild<ui::ClientArea*>(QStringLiteral("clientArea"));
        ASSERT_NE(editorArea, nullptr) << c.editorClass;
        EXPECT_EQ(editorArea->DocumentedSize(), c.editorSize) << c.editorClass;

        // The editor is passed in, and the panel must return that same editor from Editor().
        std::unique_ptr<ui::ControlPanelWindow> panel(ui::CreateControlPanel(c.model, context, editor.get()));
        ASSERT_NE(panel, nullptr) << c.panelClass;
        EXPECT_EQ(panel->metaObject()->className(), "qz::ui::" + std::string(c.panelClass));
        EXPECT_EQ(panel->objectName(), QLatin1String(c.panelClass));
        EXPECT_EQ(panel->windowTitle(), QLatin1String(c.caption));
        auto* panelArea = panel->findChild<ui::ClientArea*>(QStringLiteral("clientArea"));
        ASSERT_NE(panelArea, nullptr) << c.panelClass;
        EXPECT_EQ(panelArea->DocumentedSize(), c.panelSize) << c.panelClass;
        EXPECT_EQ(panel->Editor(), editor.get());
        // The panel is destroyed while the editor of the same round still exists.
        panel.reset();
    }
    // A row whose class is not listed gets the family's window, named by the row.
    std::unique_ptr<ui::ScriptEditorWindow> plain(ui::WindowClasses<ui::ScriptEditorForm, ui::TformScriptQZ1>::Create(
        "TformScriptGZ2", FixtureType::Glenk2, context));
    // With a name not listed in WindowClasses, the family's base class is built and takes the name
    // as its object name.
    EXPECT_STREQ(plain->metaObject()->className(), "qz::ui::ScriptEditorForm");
    EXPECT_EQ(plain->objectName(), QStringLiteral("TformScriptGZ2"));
    // Models without a row, or None, get no window at all.
    EXPECT_EQ(ui::CreateControlPanel(FixtureType::Wendle1, context, nullptr), nullptr);
    EXPECT_EQ(ui::CreateScriptEditor(FixtureType::None, context), nullptr);
}
