// Files the way a desktop user expects: dialogs start in the folder last
// used for scripts (remembered for the user, also after a restart), a
// Recent Files list per editor, a script file dropped on an editor, the
// serial port used last offered again, and the resizable windows' places
// remembered.

#include "EditorOnBoard.h"

#include "ui/app/SerialPortDialog.h"

#include <gmock/gmock.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace qz::test {
namespace {

// A script editor's file dialogs answered by the test, remembering where they started.
class FilesE2E : public EditorOnBoard {
protected:
    void SetUp() override { ASSERT_TRUE(OpenEditor()); }

    bool OpenEditor()
    {
        if (!Open(DefaultSimConfig(FixtureType::Glenk1)))
            return false;
        AnswerDialogs();
        return true;
    }
    // The program ends and starts again for the same user with the board still there.
    bool Restart()
    {
        startedIn.clear();
        f.app.reset();
        f.Start();
        if (!f.WaitFor([this] { return f.app->Editor(FixtureType::Glenk1) != nullptr; }))
            return false;
        editor = qobject_cast<ui::ScriptEditorForm*>(f.app->Editor(FixtureType::Glenk1));
        editor->show();
        d = ScriptEditorDriver(editor);
        AnswerDialogs();
        return true;
    }
    void AnswerDialogs()
    {
        editor->SetFileDialog([this](QWidget*, const ui::FileDialogRequest& request) {
            startedIn << request.folder;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    // A script of one LED line and the stop, saved as `name` in `folder`.
    QString SaveScript(const QString& folder, const QString& name)
    {
        QDir().mkpath(folder);
        d.Instruction(QStringLiteral("LED"));
        d.LedStyle(QStringLiteral("2"), 1);
        d.InsertAfter();
        d.StopAt(QStringLiteral("1.0"));
        const QString path = QDir(folder).filePath(name);
        answers << path;
        d.Menu("menuScript_SaveScript");
        return path;
    }
    QStringList RecentItems()
    {
        auto* menu = editor->findChild<QMenu*>(QStringLiteral("menuScript_RecentFiles"));
        emit menu->aboutToShow();
        QStringList items;
        for (QAction* action : menu->actions())
            items << ui::PlainCaption(action->text());
        return items;
    }
    QAction* RecentItem(int i)
    {
        auto* menu = editor->findChild<QMenu*>(QStringLiteral("menuScript_RecentFiles"));
        emit menu->aboutToShow();
        return menu->actions().value(i);
    }

    QStringList startedIn;
    QStringList answers;
};

TEST_F(FilesE2E, ScriptDialogsStartWhereTheLastScriptWasAlsoAfterARestart)
{
    const QString folder = f.dir.filePath(QStringLiteral("scripts/show"));
    SaveScript(folder, QStringLiteral("show.spt"));
    ASSERT_EQ(startedIn.size(), 1);
    EXPECT_EQ(startedIn[0], f.options.documentsDir) << "the user's documents, never the program's folder";

    ASSERT_TRUE(Restart());
    d.Menu("menuScript_LoadScript");  // cancelled
    ASSERT_EQ(startedIn.size(), 1);
    EXPECT_EQ(startedIn[0], folder);

    // The folder is gone: back to the documents.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    d.Menu("menuScript_LoadScript");
    EXPECT_EQ(startedIn.value(1), f.options.documentsDir);
}

TEST_F(FilesE2E, RecentFilesListsTheLastScriptsLoadsThemAndDropsOneThatIsGone)
{
    const QString first = SaveScript(f.dir.filePath(QStringLiteral("a")), QStringLiteral("first.spt"));
    d.Menu("menuScript_ClearScript");
    const QString second = SaveScript(f.dir.filePath(QStringLiteral("b")), QStringLiteral("second.spt"));
    const std::vector<ScriptLineInfo> secondLines = editor->Document().Lines();
    EXPECT_EQ(RecentItems(), (QStringList{"1 second.spt", "2 first.spt"}));
    EXPECT_EQ(RecentItem(1)->toolTip(), QDir::toNativeSeparators(first));

    // Kept for the user: the list is there after a restart, and loads.
    ASSERT_TRUE(Restart());
    ASSERT_EQ(RecentItems(), (QStringList{"1 second.spt", "2 first.spt"}));
    RecentItem(0)->trigger();
    EXPECT_EQ(editor->Document().Lines(), secondLines);
    EXPECT_EQ(ShownCaption(editor), QStringLiteral("Script - second.spt"));

    ASSERT_TRUE(QFile::remove(first));
    RecentItem(1)->trigger();
    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.boxes[0].kind, ui::BoxKind::Error);
    EXPECT_THAT(f.boxes[0].text.toStdString(), ::testing::HasSubstr("was not found"));
    EXPECT_EQ(editor->Document().Lines(), secondLines) << "nothing was cleared for it";
    EXPECT_EQ(RecentItems(), QStringList{"1 second.spt"});
}

// Sends a drag carrying `path` over `target` and drops it; true when the drag was accepted.
bool DropFile(QWidget* target, const QString& path)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPoint where(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(where, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(where), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return true;
}

TEST_F(FilesE2E, AScriptFileDroppedOnTheEditorIsLoadedAndOtherFilesAreRefused)
{
    const QString path = SaveScript(f.dir.filePath(QStringLiteral("drop")), QStringLiteral("dropped.SPT"));
    const std::vector<ScriptLineInfo> saved = editor->Document().Lines();
    d.Menu("menuScript_ClearScript");
    ASSERT_EQ(editor->Document().TotalLines(), 1);

    const QString text = f.dir.filePath(QStringLiteral("notes.txt"));
    QFile(text).open(QIODevice::WriteOnly);
    EXPECT_FALSE(DropFile(editor, text));
    EXPECT_TRUE(DropFile(editor, path));
    EXPECT_EQ(editor->Document().Lines(), saved);
    EXPECT_EQ(ShownCaption(editor), QStringLiteral("Script - dropped.SPT"));
    EXPECT_EQ(RecentItems().value(0), QStringLiteral("1 dropped.SPT"));
}

TEST_F(FilesE2E, DroppingOnAnUnsavedScriptAsksFirst)
{
    const QString path = SaveScript(f.dir.filePath(QStringLiteral("drop")), QStringLiteral("kept.spt"));
    d.Instruction(QStringLiteral("LED"));
    d.InsertAfter();
    const std::vector<ScriptLineInfo> unsaved = editor->Document().Lines();
    ASSERT_TRUE(editor->HasUnsavedScript());
    f.answers << ui::BoxAnswer::Cancel;
    EXPECT_TRUE(DropFile(editor, path));
    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.boxes[0].kind, ui::BoxKind::Question);
    EXPECT_EQ(editor->Document().Lines(), unsaved);
}

// ---- the serial port and the windows' places ----------------------------------------------------

TEST(RememberedForTheUser, TheSerialDialogOffersThePortOpenedLastAlsoAfterARestart)
{
    AppFixture f;
    SimBoard* board = f.AddSerial(DefaultSimConfig(FixtureType::Quarn3));
    f.AddSerial(DefaultSimConfig(FixtureType::Glenk2));  // another port, listed first or not
    f.Start();
    const QString port = f.serial.PortName(board);
    f.ChoosePort(port);
    ASSERT_TRUE(f.WaitConnected());

    f.app.reset();
    f.Start();
    f.Main()->ActionNonUsbDevice()->trigger();
    auto* ports = f.app->DlgComSetup()->findChild<QComboBox*>(QStringLiteral("cboxSerialPorts"));
    ASSERT_GE(ports->currentIndex(), 0);
    EXPECT_EQ(ports->currentData().toString(), port);
    EXPECT_TRUE(f.app->DlgComSetup()->findChild<QPushButton*>(QStringLiteral("btnOK"))->isEnabled());
}

TEST(RememberedForTheUser, ResizableWindowsComeBackWhereTheyWereLeft)
{
    AppFixture f;
    f.Start();
    QWidget* commands = f.app->FormDebug();
    commands->show();
    const QSize larger = commands->size() + QSize(120, 80);
    commands->resize(larger);
    commands->hide();

    f.app.reset();
    f.Start();
    f.app->FormDebug()->show();
    EXPECT_EQ(f.app->FormDebug()->size(), larger);
}

}  // namespace
}  // namespace qz::test
