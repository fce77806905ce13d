// The "New HEX File" dialog: title, folder, and HEX files listed whatever
// the case of their extension.

#include "ui/firmware/HexFileDialog.h"
#include "support/Wait.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using namespace qz;
using ::testing::UnorderedElementsAre;

namespace {

TEST(HexFileDialog, ListsHexFilesOfAnyCaseInTheGivenFolder)
{
    QTemporaryDir dir;
    for (const char* name : {"upper.HEX", "lower.hex", "mixed.Hex", "notes.txt", "firmware.hex.bak"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        // Opening for writing is enough to create the empty file; the QFile closes when it goes
        // out of scope at the end of each pass.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const std::unique_ptr<QFileDialog> dialog = ui::MakeHexFileDialog(nullptr, dir.path());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New HEX File"));
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("HEX Files (*.HEX)")});
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);

    dialog->show();
    // The list is found by its object name; if no such child exists, the assertion ends the test
    // instead of using a null pointer.
    auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(list, nullptr);
    // Rows are read under the list's root index, so only the entries of the shown folder are
    // counted.
    const auto shown = [list] {
        QStringList names;
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row)
            names << list->model()->index(row, 0, root).data().toString();
        return names;
    };
    // The folder is read on a thread of the dialog's own.
    WaitUntil([&shown] { return shown().size() >= 3; }, std::chrono::milliseconds(5000));
    // Exactly the three HEX names, in any order: the wait only guarantees at least three.
    EXPECT_THAT(shown(), UnorderedElementsAre("upper.HEX", "lower.hex", "mixed.Hex"));
    // Rejected before the unique_ptr deletes the dialog, so it leaves while still shown.
    dialog->reject();
}

}  // namespace
