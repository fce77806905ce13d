// The line overview beside every model's editor, offscreen against a
// simulated board: the table and the working line in step both ways, edits
// of several lines, undo and redo of every kind of edit back to the saved
// script, and lines pasted as the JSON text `zorvel script build` reads.

#include "EditorOnBoard.h"

#include "core/scripts/ScriptDocumentFactory.h"
#include "core/scripts/ScriptLineSummary.h"
#include "ui/widgets/TimelineView.h"

#include <gmock/gmock.h>

#include <QAbstractItemModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>

using namespace qz;
using namespace qz::test;

namespace {

class ScriptOverviewE2E : public EditorOnBoard, public ::testing::WithParamInterface<FixtureType> {
protected:
    bool OpenEditor()
    {
        if (!Open(DefaultSimConfig(GetParam())))
            return false;
        editor->SetFileDialog([this](QWidget*, const ui::FileDialogRequest&) {
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
        table = editor->LineTable();
        return table != nullptr;
    }
    // Lines of the model's first instruction at the given times, made with the
    // working line's controls.
    void Compose(std::initializer_list<const char*> times)
    {
        const QString first = editor->Document().Profile().instructions.front().label;
        for (const char* t : times) {
            d.Instruction(first);
            // An LED line holds the LEDs changed for it.
            if (first == QStringLiteral("LED"))
                d.LedStyle(QStringLiteral("1"), 1);
            d.Time(QString::fromLatin1(t));
            d.InsertAfter();
        }
    }
    int CurrentRow() const { return table->currentIndex().row(); }
    void ClickRow(int row) const
    {
        table->setFocus();
        table->selectionModel()->setCurrentIndex(table->model()->index(row, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    void SelectRows(std::initializer_list<int> rows) const
    {
        table->setFocus();
        table->clearSelection();
        for (int row : rows)
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    std::vector<int> Times() const
    {
        std::vector<int> out;
        for (const ScriptLineInfo& line : editor->Document().Lines())
            out.push_back(line.timeTenths);
        return out;
    }
    QString Cell(int row, int column) const { return table->model()->index(row, column).data().toString(); }

    QTableView* table = nullptr;
    QStringList answers;
    QTemporaryDir dir;
};

std::string ModelName(const ::testing::TestParamInfo<FixtureType>& info)
{
    return ScriptProfileFor(info.param).name.toStdString();
}

}  // namespace

TEST_P(ScriptOverviewE2E, TableAndWorkingLineStayInStep)
{
    ASSERT_TRUE(OpenEditor());
    Compose({"1.0", "3.0", "2.0"});
    ASSERT_EQ(table->model()->rowCount(), 4);
    EXPECT_EQ(CurrentRow(), 3);  // the working line
    EXPECT_EQ(Cell(0, 0), QStringLiteral("1"));
    const ScriptDocument& doc = editor->Document();
    EXPECT_EQ(Cell(1, 1), doc.TimeText(30).trimmed());
    EXPECT_EQ(Cell(0, 3), ScriptLineSummary(doc.LineInfo(1), doc.Profile()));
    EXPECT_FALSE(Cell(0, 3).isEmpty());

    // The buttons move the selection.
    d.Press("btnPrevious");
    EXPECT_EQ(CurrentRow(), 2);
    d.Press("btnInsertAfter");
    EXPECT_EQ(table->model()->rowCount(), 5);
    EXPECT_EQ(CurrentRow(), 3);
    d.Press("btnDelete");
    EXPECT_EQ(table->model()->rowCount(), 4);
    EXPECT_EQ(CurrentRow(), doc.LineIndex() - 1);

    // A row chosen becomes the working line, with its time in the field.
    ClickRow(1);
    EXPECT_EQ(doc.LineIndex(), 2);
    EXPECT_EQ(d.Label("lblLineNumber"), QStringLiteral("Line Number: 2"));
    EXPECT_EQ(d.TimeText().trimmed(), doc.TimeText(30).trimmed());
    QTest::keyClick(table, Qt::Key_End);
    EXPECT_EQ(doc.LineIndex(), 4);
    QTest::keyClick(table, Qt::Key_Home);
    EXPECT_EQ(doc.LineIndex(), 1);
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(doc.LineIndex(), 2);

    // Go to time: the first line that has come to it.
    d.Menu("menuEdit_GoToTime");
    auto* find = d.Find<QLineEdit>(QStringLiteral("editGoToTime"));
    EXPECT_TRUE(find->hasFocus() || !editor->isActiveWindow());
    find->setText(QStringLiteral("1.5"));
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_EQ(doc.LineIndex(), 2);
    EXPECT_EQ(CurrentRow(), 1);
    EXPECT_TRUE(f.boxes.isEmpty());
}

TEST_P(ScriptOverviewE2E, EditsOfSeveralLinesUndoBackToTheSavedScript)
{
    ASSERT_TRUE(OpenEditor());
    Compose({"1.0", "2.0", "3.0"});
    answers << dir.filePath(QStringLiteral("saved.spt"));
    d.Menu("menuScript_SaveScript");
    ASSERT_FALSE(editor->isWindowModified());
    const std::vector<ScriptLineInfo> saved = editor->Document().Lines();
    const QList<QByteArray> savedWords = editor->Document().WordRecords(WordPlace::File);
    QUndoStack* undo = editor->UndoStack();
    const int savedStep = undo->index();

    // Every kind of edit, each one undo step.
    SelectRows({0, 2});
    d.Menu("menuEdit_Copy");
    ClickRow(1);
    d.Menu("menuEdit_Paste");
    EXPECT_EQ(Times(), (std::vector<int>{10, 20, 10, 30, 30, 4095}));
    EXPECT_TRUE(editor->isWindowModified());
    SelectRows({3, 4});
    d.Menu("menuEdit_MoveUp");
    EXPECT_EQ(Times(), (std::vector<int>{10, 20, 30, 30, 10, 4095}));
    SelectRows({0, 1});
    d.Menu("menuEdit_DeleteLines");
    EXPECT_EQ(Times(), (std::vector<int>{30, 30, 10, 4095}));
    SelectRows({2});
    d.Menu("menuEdit_Cut");
    EXPECT_EQ(Times(), (std::vector<int>{30, 30, 4095}));
    ClickRow(0);
    d.Time(QStringLiteral("0.5"));
    d.Press("btnNext");  // the working line's store
    d.Press("btnDelete");
    d.Menu("menuScript_ClearScript");
    EXPECT_EQ(editor->Document().TotalLines(), 1);
    const std::vector<ScriptLineInfo> last = editor->Document().Lines();
    ASSERT_TRUE(f.boxes.isEmpty()) << f.boxes.first().text.toStdString();
    EXPECT_EQ(undo->index() - savedStep, 7);

    // Undo (Ctrl+Z) back to the saved script: the unsaved mark clears there.
    EXPECT_EQ(d.Item("menuEdit_Undo")->shortcut(), QKeySequence(QKeySequence::Undo));
    EXPECT_TRUE(d.Item("menuEdit_Redo")->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    for (int step = 0; step < 7; ++step) {
        // Away from the saved step, a script whose words differ is unsaved
        // (one without words has nothing to lose).
        const QList<QByteArray> words = editor->Document().WordRecords(WordPlace::File);
        EXPECT_EQ(editor->isWindowModified(), !words.isEmpty() && words != savedWords) << step;
        d.Menu("menuEdit_Undo");
    }
    EXPECT_EQ(undo->index(), savedStep);
    EXPECT_EQ(editor->Document().Lines(), saved);
    EXPECT_FALSE(editor->isWindowModified());
    EXPECT_EQ(table->model()->rowCount(), editor->Document().TotalLines());
    // And forward again.
    for (int step = 0; step < 7; ++step)
        d.Menu("menuEdit_Redo");
    EXPECT_FALSE(undo->canRedo());
    EXPECT_EQ(editor->Document().Lines(), last);

    // A load is a step too, and the loaded script is the saved one.
    d.Menu("menuEdit_Undo");
    answers << dir.filePath(QStringLiteral("saved.spt"));
    f.answers << ui::BoxAnswer::Discard;  // the question about the unsaved script
    d.Menu("menuScript_LoadScript");
    ASSERT_EQ(f.boxes.size(), 1);
    const std::vector<ScriptLineInfo> loaded = editor->Document().Lines();
    EXPECT_EQ(loaded.front(), saved.front());
    EXPECT_FALSE(editor->isWindowModified());
    d.Menu("menuEdit_Undo");
    EXPECT_NE(editor->Document().Lines(), loaded);
    d.Menu("menuEdit_Redo");
    EXPECT_EQ(editor->Document().Lines(), loaded);
    EXPECT_FALSE(editor->isWindowModified());
}

TEST_P(ScriptOverviewE2E, LinesCopiedAsTextBuildWithZorvelAndPasteBack)
{
    ASSERT_TRUE(OpenEditor());
    Compose({"1.0", "2.5"});
    d.StopAt(QStringLiteral("4.0"));
    const std::vector<ScriptLineInfo> lines = editor->Document().Lines();
    SelectRows({0, 1, 2});
    d.Menu("menuEdit_Copy");
    const QString json = QGuiApplication::clipboard()->text();
    ASSERT_TRUE(json.contains(QStringLiteral("\"lines\""))) << json.toStdString();

    // The text is a script `zorvel script build` makes the same words of.
    QFile file(dir.filePath(QStringLiteral("lines.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(json.toUtf8());
    file.close();
    const QString built = dir.filePath(QStringLiteral("built.spt"));
    QProcess zorvel;
    zorvel.start(QStringLiteral(QZ_BIN_DIR "/zorvel"),
                 {QStringLiteral("script"), QStringLiteral("build"), QStringLiteral("--model"),
                  editor->Document().Profile().name, QStringLiteral("--json"), file.fileName(), QStringLiteral("--out"),
                  built});
    ASSERT_TRUE(zorvel.waitForFinished(60000));
    ASSERT_EQ(zorvel.exitCode(), 0) << zorvel.readAllStandardError().toStdString();
    QFile spt(built);
    ASSERT_TRUE(spt.open(QIODevice::ReadOnly));
    EXPECT_EQ(spt.readAll(), editor->Document().WordRecords(WordPlace::File).join());

    // Text from outside (not copied here) is made into lines by the editor's
    // rules; a text that is no script is refused and changes nothing.
    d.Menu("menuScript_ClearScript");
    QGuiApplication::clipboard()->setText(QString::fromUtf8(json.toUtf8()) + QStringLiteral(" "));
    d.Menu("menuEdit_Paste");
    ASSERT_TRUE(f.boxes.isEmpty()) << f.boxes.first().text.toStdString();
    std::vector<ScriptLineInfo> pasted = editor->Document().Lines();
    ASSERT_EQ(pasted.size(), lines.size() + 1);  // and the working line after the stop line
    pasted.pop_back();
    EXPECT_EQ(pasted, lines);
    QGuiApplication::clipboard()->setText(QStringLiteral("{\"lines\": [{\"instruction\": \"42\"}]}"));
    d.Menu("menuEdit_Paste");
    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_THAT(f.boxes.first().text.toStdString(), ::testing::HasSubstr("no script lines"));
    EXPECT_EQ(editor->Document().Lines().size(), lines.size() + 1);
}

TEST_P(ScriptOverviewE2E, TheTimelineFollowsTheLinesAndAClickChoosesOne)
{
    ASSERT_TRUE(OpenEditor());
    ui::TimelineView* timeline = editor->Timeline();
    ASSERT_NE(timeline, nullptr);
    Compose({"1.0", "2.0", "3.0"});
    EXPECT_EQ(timeline->HighlightedLine(), editor->Document().LineIndex());
    // Every line is on the picture once it is made.
    EXPECT_EQ(timeline->Timeline().Lines().size(), editor->Document().Lines().size());
    d.Press("btnPrevious");
    EXPECT_EQ(timeline->HighlightedLine(), 3);

    // A click on the picture where line 1 is drawn makes it the working line.
    timeline->ShowAll();
    QPoint where;
    for (int x = 0; x < timeline->viewport()->width() && where.isNull(); ++x) {
        for (int y = 0; y < timeline->viewport()->height(); y += 2) {
            if (timeline->LineAt(QPoint(x, y)) == 1) {
                where = QPoint(x, y);
                break;
            }
        }
    }
    ASSERT_FALSE(where.isNull()) << "line 1 is nowhere on the timeline";
    QTest::mouseClick(timeline->viewport(), Qt::LeftButton, {}, where);
    EXPECT_EQ(editor->Document().LineIndex(), 1);
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_EQ(timeline->HighlightedLine(), 1);

    // An edit and its undo show on the timeline.
    d.Menu("menuEdit_DeleteLines");
    EXPECT_EQ(timeline->Timeline().Lines().size(), editor->Document().Lines().size());
    d.Menu("menuEdit_Undo");
    EXPECT_EQ(timeline->Timeline().Lines().size(), editor->Document().Lines().size());
}

INSTANTIATE_TEST_SUITE_P(Models, ScriptOverviewE2E,
                         ::testing::Values(FixtureType::Quarn1, FixtureType::Quarn2, FixtureType::Quarn3,
                                           FixtureType::Glenk1, FixtureType::Glenk2),
                         ModelName);
