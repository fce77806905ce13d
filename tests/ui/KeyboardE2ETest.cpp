// The keyboard paths: Alt letters in every window, the standard shortcuts
// shown in the menus, the hold buttons held with a key, Escape, the About box.

#include "EditorOnBoard.h"
#include "PanelDriver.h"

#include "core/common/Version.h"
#include "core/link/HidapiBackend.h"
#include "core/models/ModelTraits.h"
#include "ui/app/HelpWindow.h"
#include "ui/diagnostics/LedDriverStatusWindow.h"
#include "ui/firmware/FirmwareUpgradeWindow.h"
#include "ui/panels/PanelFactory.h"
#include "ui/scripts/ScriptEditorFactory.h"

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSignalSpy>

#include <memory>

namespace qz::test {
namespace {

// The Alt letter of a caption, or 0.
QChar Letter(const QString& text)
{
    // mnemonic() turns the '&'-marked character into an Alt sequence; key() drops the modifier and
    // toLower makes "S" and "s" the same letter; no marked character gives an empty sequence and a
    // null QChar.
    const QKeySequence key = QKeySequence::mnemonic(text);
    return key.isEmpty() ? QChar() : QChar(key[0].key()).toLower();
}

// Every caption of a group has an Alt letter, and no two share one.
void ExpectOwnLetters(const QStringList& captions, const std::string& where)
{
    // Letters seen so far in this group; a null letter is appended too, but the repeat check below
    // skips null letters, so a caption without a letter is reported once, not also as a repeat.
    QString used;
    for (const QString& caption : captions) {
        const QChar letter = Letter(caption);
        EXPECT_FALSE(letter.isNull()) << where << ": \"" << caption.toStdString() << "\" has no Alt letter";
        EXPECT_FALSE(!letter.isNull() && used.contains(letter))
            << where << ": \"" << caption.toStdString() << "\" repeats Alt+" << QString(letter).toStdString();
        used += letter;
    }
}

// A window's menus, its buttons, check boxes and labels that name a field.
// Controls repeated in every motor or LED group ("Motor ON", "Use Sensor")
// and display-only boxes are reached with Tab, not with letters.
void ExpectKeyboardLetters(QWidget* window)
{
    // The window's object name labels each failure message.
    const std::string name = window->objectName().toStdString();
    QStringList group;
    // Menu titles go into the window's own group, so a title and a button cannot share a letter;
    // each menu's items are checked as a separate group, with separators skipped because they have
    // no caption.
    if (auto* bar = window->findChild<QMenuBar*>()) {
        for (QAction* title : bar->actions()) {
            group << title->text();
            if (QMenu* menu = title->menu()) {
                QStringList items;
                for (QAction* item : menu->actions()) {
                    if (!item->isSeparator())
                        items << item->text();
                }
                ExpectOwnLetters(items, name + " menu " + ui::PlainCaption(title->text()).toStdString());
            }
        }
    }
    QStringList controls;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // Only buttons of this very window, not radio buttons, with a caption, reachable by focus
        // and enabled within the window are counted.
        if (button->window() == window && qobject_cast<QRadioButton*>(button) == nullptr && !button->text().isEmpty() &&
            button->focusPolicy() != Qt::NoFocus && button->isEnabledTo(window))
            controls << button->text();
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // A label with a buddy passes focus to its field through its letter, so its caption joins
        // the controls.
        if (label->window() == window && label->buddy() != nullptr)
            controls << label->text();
    }
    for (const QString& caption : controls) {
        // Captions that occur more than once are left out: two "Motor ON" buttons give a count of
        // 2 and neither is checked, while a caption that occurs once joins the group.
        if (controls.count(caption) == 1)
            group << caption;
    }
    ExpectOwnLetters(group, name);
}

TEST(KeyboardLetters, EveryWindowsMenusButtonsAndFieldsHaveTheirOwnAltLetters)
{
    AppFixture f;
    f.Start();
    for (QWidget* window :
         std::initializer_list<QWidget*>{f.Main(), f.app->FormDebug(), f.app->FormHelp(), f.app->FormLP55xx(),
                                         f.app->FormPICUpgrade(), f.app->DlgComSetup()})
        ExpectKeyboardLetters(window);
    // Each model gets both windows; the editor is made first because the panel takes it, and since
    // locals are destroyed in reverse order, the panel goes before its editor.
    for (const ModelTraits& row : ModelTraits::All()) {
        std::unique_ptr<ui::ScriptEditorWindow> editor(ui::CreateScriptEditor(row.type, f.app->Context()));
        std::unique_ptr<ui::ControlPanelWindow> panel(ui::CreateControlPanel(row.type, f.app->Context(), editor.get()));
        ExpectKeyboardLetters(panel.get());
        ExpectKeyboardLetters(editor.get());
    }
}

// ---- the script editor ---------------------------------------------------------------------

class EditorKeys : public EditorOnBoard {
protected:
    void SetUp() override
    {
        // A Quarn3 board is opened and the editor is made the active window, because key clicks
        // and shortcuts only reach an active window.
        ASSERT_TRUE(Open(DefaultSimConfig(FixtureType::Quarn3)));
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
        // The file dialog is replaced: each request is recorded, and the next queued path is
        // returned, or an empty string when none is queued.
        editor->SetFileDialog([this](QWidget*, const ui::FileDialogRequest& request) {
            requests.append(request);
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }

    QList<ui::FileDialogRequest> requests;
    QStringList answers;
};

TEST_F(EditorKeys, CtrlSSavesCtrlOLoadsAndTheMenuShowsTheKeys)
{
    // Both items must carry the platform's standard Save and Open keys, which the menus then show.
    EXPECT_EQ(d.Item("menuScript_SaveScript")->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(d.Item("menuScript_LoadScript")->shortcut(), QKeySequence(QKeySequence::Open));
    d.Instruction(QStringLiteral("LED"));
    d.LedStyle(QStringLiteral("3"), 1);
    d.InsertAfter();
    d.StopAt(QStringLiteral("2.0"));
    const std::vector<ScriptLineInfo> composed = editor->Document().Lines();
    const QString path = f.dir.filePath(QStringLiteral("keys.spt"));
    // The answer is queued before the key press, so the Save request triggered by Ctrl+S receives
    // this path.
    answers << path;
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, ui::FileDialogRequest::Kind::Save);
    EXPECT_TRUE(QFileInfo::exists(path));

    // The script is cleared first, so the equality check after Ctrl+O can only pass if the file
    // was loaded back.
    d.Menu("menuScript_ClearScript");
    answers << path;
    QTest::keyClick(editor, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].kind, ui::FileDialogRequest::Kind::Open);
    EXPECT_EQ(editor->Document().Lines(), composed);
}

TEST_F(EditorKeys, DeleteRemovesTheCurrentLineButEditsTextInTheTimeField)
{
    for (const char* time : {"1.0", "2.0"}) {
        d.Instruction(QStringLiteral("LED"));
        d.Time(QString::fromLatin1(time));
        d.InsertAfter();
    }
    d.Press("btnPrevious");
    // After the two insertions the document holds three lines, and Previous leaves the cursor at
    // index 2.
    ASSERT_EQ(editor->Document().TotalLines(), 3);
    ASSERT_EQ(editor->Document().LineIndex(), 2);

    auto* timeField = d.Find<QLineEdit>(QStringLiteral("editTimeStamp"));
    timeField->setFocus();
    timeField->setCursorPosition(0);
    // With the cursor at the start of the field, Delete removes a character of the time text, so
    // the line count must stay at 3.
    QTest::keyClick(timeField, Qt::Key_Delete);
    EXPECT_EQ(editor->Document().TotalLines(), 3) << "Delete in the time field deletes text, not the line";

    d.Button("btnNext")->setFocus();
    // With a button focused, Delete removes the current line: 3 lines become 2 and the total label
    // follows.
    QTest::keyClick(d.Button("btnNext"), Qt::Key_Delete);
    EXPECT_EQ(editor->Document().TotalLines(), 2);
    EXPECT_EQ(d.Label("lblTotalLines"), QStringLiteral("Total Lines: 2"));
}

TEST_F(EditorKeys, AltLettersPressTheLineButtons)
{
    d.Instruction(QStringLiteral("LED"));
    const QChar insert = Letter(d.Button("btnInsertAfter")->text());
    ASSERT_FALSE(insert.isNull());
    // Qt letter keys share the code of the upper-case character, so a letter such as 'i' becomes
    // Qt::Key_I.
    QTest::keyClick(editor, static_cast<Qt::Key>(insert.toUpper().unicode()), Qt::AltModifier);
    // A button's letter clicks it as a short press does.
    EXPECT_TRUE(f.WaitFor([this] { return editor->Document().TotalLines() == 2; }));
}

// ---- the hold buttons -----------------------------------------------------------------------

void SendKey(QWidget* target, QEvent::Type type, Qt::Key key, bool autoRepeat)
{
    // The event is built by hand to set the autoRepeat flag; sendEvent delivers it synchronously,
    // so the button has handled it before the next line runs.
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(target, &event);
}

struct HoldKeyCase {
    const char* name;
    Qt::Key key;
};

class HoldKeys : public ::testing::TestWithParam<HoldKeyCase> {};

TEST_P(HoldKeys, MotorRunsWhileTheKeyIsHeldAndAutoRepeatSendsNothingMore)
{
    UsbPanel u(FixtureType::Quarn2);
    ASSERT_TRUE(u.connected);
    u.driver.Child<QSpinBox>("spinMotor3")->setValue(50);
    auto* forward = u.driver.Child<QWidget>("btnMotor3FWD");
    forward->setFocus();
    // Only "20" commands received after this count are attributed to the press.
    const int before = u.f.Received("20");

    SendKey(forward, QEvent::KeyPress, GetParam().key, false);
    // Motor 3 sits at index 2; the wait confirms the first press started it.
    ASSERT_TRUE(u.f.WaitFor([&u] { return u.board->Model().Motors()[2] == SimMotor{1, 127, 0}; }));
    // Held down: the keyboard repeats release and press.
    for (int i = 0; i < 3; ++i) {
        // Each repeated pair carries autoRepeat=true and must neither stop the motor nor send
        // another command.
        SendKey(forward, QEvent::KeyRelease, GetParam().key, true);
        SendKey(forward, QEvent::KeyPress, GetParam().key, true);
    }
    EXPECT_TRUE(u.board->Model().Motors()[2].state == 1);
    // Only the final release without the repeat flag stops the motor.
    SendKey(forward, QEvent::KeyRelease, GetParam().key, false);
    ASSERT_TRUE(u.f.WaitFor([&u] { return u.board->Model().Motors()[2].state == 0; }));
    // The board answers in order: a command sent for a repeat would be in before the stop.
    EXPECT_EQ(u.f.Received("20") - before, 2);
}

// The name of each case becomes the test suffix: Space, Return, Enter.
INSTANTIATE_TEST_SUITE_P(Keys, HoldKeys,
                         ::testing::Values(HoldKeyCase{"Space", Qt::Key_Space}, HoldKeyCase{"Return", Qt::Key_Return},
                                           HoldKeyCase{"Enter", Qt::Key_Enter}),
                         [](const ::testing::TestParamInfo<HoldKeyCase>& info) { return info.param.name; });

TEST(HoldKeysFocus, LeavingTheButtonWhileTheKeyIsHeldStopsTheMotor)
{
    UsbPanel u(FixtureType::Quarn2);
    ASSERT_TRUE(u.connected);
    // The panel is activated so that the setFocus calls below take effect and the button's focus
    // loss actually happens.
    u.driver.panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(u.driver.panel));
    auto* reverse = u.driver.Child<QWidget>("btnMotor1RVS");
    reverse->setFocus();
    SendKey(reverse, QEvent::KeyPress, Qt::Key_Space, false);
    ASSERT_TRUE(u.f.WaitFor([&u] { return u.board->Model().Motors()[0].state == 2; }));
    // Tab moves on while Space is still down: its release would go elsewhere.
    u.driver.Child<QWidget>("spinMotor1")->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(u.f.WaitFor([&u] { return u.board->Model().Motors()[0].state == 0; }));
}

// ---- the main window ------------------------------------------------------------------------

TEST(MainWindowMenus, HelpAboutQuitAndTheFunctionKeysAreInTheMenus)
{
    AppFixture f;
    f.Start();
    ui::MainWindow* main = f.Main();
    // Each item's text holds the caption and the key separated by a tab; section(…, 1) keeps what
    // follows the first tab.
    EXPECT_EQ(main->ActionHelp()->text().section(QLatin1Char('\t'), 1), QStringLiteral("F1"));
    EXPECT_EQ(main->ActionShowPanels()->text().section(QLatin1Char('\t'), 1), QStringLiteral("F10"));
    EXPECT_EQ(main->ActionCommandWindow()->text().section(QLatin1Char('\t'), 1), QStringLiteral("F12"));
    // Without EnableCommandWindow the item stays hidden.
    EXPECT_FALSE(main->ActionCommandWindow()->isVisible()) << "the command window is not enabled here";
    EXPECT_EQ(main->ActionQuit()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    main->ActionHelp()->trigger();
    EXPECT_TRUE(f.app->FormHelp()->isVisible());

    // The About box is recorded in f.boxes, so it can be checked without a modal wait; it must
    // name the program version, the running Qt, the hidapi library and the licence.
    main->ActionAbout()->trigger();
    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.boxes[0].kind, ui::BoxKind::Information);
    EXPECT_THAT(f.boxes[0].text.toStdString(),
                ::testing::AllOf(::testing::HasSubstr(("QuarnZorvel " + ProgramVersion()).toStdString()),
                                 ::testing::HasSubstr(std::string("Qt ") + qVersion()),
                                 ::testing::HasSubstr(("hidapi " + HidapiBackend::LibraryVersion()).toStdString()),
                                 ::testing::HasSubstr("Licence: MIT")));
}

TEST(MainWindowMenus, CommandWindowItemIsShownWhereEnabledAndTogglesIt)
{
    AppFixture f;
    // The command window is enabled before Start, in contrast to the test above.
    f.EnableCommandWindow();
    f.Start();
    QAction* item = f.Main()->ActionCommandWindow();
    ASSERT_TRUE(item->isVisible());
    // Triggering the same item twice shows the window and then hides it again.
    item->trigger();
    EXPECT_TRUE(f.app->FormDebug()->isVisible());
    item->trigger();
    EXPECT_FALSE(f.app->FormDebug()->isVisible());
}

TEST(MainWindowMenus, CtrlQInAPanelEndsTheProgram)
{
    UsbPanel u(FixtureType::Glenk1);
    ASSERT_TRUE(u.connected);
    // The spy counts quitRequested, so the test sees the request itself and not only its effect.
    QSignalSpy quit(u.f.app.get(), &ui::AppController::quitRequested);
    u.driver.panel->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(u.driver.panel));
    // Ctrl+Q is typed into a panel, not the main window, and it must still reach the quit action.
    QTest::keyClick(u.driver.panel, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quit.count(), 1);
    EXPECT_FALSE(u.f.Main()->isVisible());
}

TEST(EscapeKey, ClosesTheHelpAndLedDriverWindows)
{
    AppFixture f;
    f.Start();
    // Each window is shown and activated before Escape, because the key only reaches the active
    // window.
    for (QWidget* window : std::initializer_list<QWidget*>{f.app->FormHelp(), f.app->FormLP55xx()}) {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << window->objectName().toStdString();
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    }
}

}  // namespace
}  // namespace qz::test
