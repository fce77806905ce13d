// The model table: one row per model the board-type reply names, and every
// name a user types or a board reports leads back to its own row.

#include "core/models/ModelTraits.h"
#include "core/panels/PanelProfile.h"
#include "core/scripts/ScriptEditorProfile.h"

#include <gmock/gmock.h>

#include <set>
#include <string>

using namespace qz;

TEST(ModelTraits, EveryRecognisedBoardTypeHasExactlyOneRowAndNothingElseHasOne)
{
    std::set<FixtureType> rows;
    for (const ModelTraits& row : ModelTraits::All()) {
        EXPECT_TRUE(rows.insert(row.type).second) << Ord(row.type);
        EXPECT_EQ(FixtureTypeFromBoardText(BoardTypeText(row.type)), row.type) << row.name.toStdString();
        EXPECT_EQ(&ModelTraits::Of(row.type), &row);
    }
    for (int t = 0; t <= Ord(FixtureType::Wendle1); ++t) {
        const auto type = static_cast<FixtureType>(t);
        EXPECT_EQ(ModelTraits::Of(type).Known(), !BoardTypeText(type).isEmpty()) << t;
    }
    EXPECT_FALSE(ModelTraits::Of(FixtureType::Wendle1).Known());
    EXPECT_TRUE(ModelTraits::Of(FixtureType::Wendle1).cliName.isEmpty());
}

TEST(ModelTraits, NamesAndIdentitiesAreOneModelsEach)
{
    std::set<QString> names, cliNames, sections;
    std::set<std::string> classes;
    std::set<std::uint16_t> products;
    for (const ModelTraits& row : ModelTraits::All()) {
        const std::string at = row.cliName.toStdString();
        EXPECT_TRUE(names.insert(row.name).second) << at;
        EXPECT_TRUE(cliNames.insert(row.cliName).second) << at;
        EXPECT_TRUE(sections.insert(row.serialNumberSection).second) << at;
        EXPECT_TRUE(classes.insert(row.panelClass).second) << at;
        EXPECT_TRUE(classes.insert(row.editorClass).second) << at;
        EXPECT_TRUE(products.insert(row.simProductId).second) << at;
        EXPECT_TRUE(row.simDescription.endsWith(row.name)) << at;

        // The command line takes the name in any case and gives back this row.
        EXPECT_EQ(ModelTraits::ByCliName(row.cliName), &row) << at;
        EXPECT_EQ(ModelTraits::ByCliName(row.cliName.toUpper()), &row) << at;

        // A USB model's slot is its fixture type; the others have none.
        if (row.IsUsb())
            EXPECT_EQ(row.UsbSlot(), Ord(row.type)) << at;
        else
            EXPECT_EQ(row.UsbSlot(), 0) << at;
        EXPECT_EQ(row.IsUsb(), Ord(row.type) <= MaxHidFixtureType) << at;
    }
    EXPECT_EQ(ModelTraits::ByCliName(QStringLiteral("quarn")), nullptr);
    EXPECT_EQ(ModelTraits::ByCliName(QString()), nullptr);
    EXPECT_EQ(ModelTraits::ByCliName(QStringLiteral("wendle1")), nullptr);
}

// The panels' and editors' own tables are found through the row's class
// names: a row whose class has no entry there would get an empty window.
TEST(ModelTraits, PanelAndEditorProfilesFollowTheirRow)
{
    for (const ModelTraits& row : ModelTraits::All()) {
        const std::string at = row.cliName.toStdString();
        const PanelProfile& panel = PanelProfileFor(row.type);
        EXPECT_EQ(panel.model, row.type) << at;
        EXPECT_STREQ(panel.className, row.panelClass) << at;
        EXPECT_EQ(panel.motorCount, row.motorCount) << at;
        EXPECT_EQ(static_cast<int>(panel.leds.size()), row.ledCount) << at;
        EXPECT_FALSE(panel.menus.empty()) << at;

        const ScriptEditorProfile& editor = ScriptProfileFor(row.type);
        EXPECT_EQ(editor.model, row.type) << at;
        EXPECT_EQ(editor.name, row.cliName) << at;
        EXPECT_EQ(editor.boardName, row.name) << at;
        EXPECT_EQ(editor.WordBytes(), row.WordBytes()) << at;
        EXPECT_EQ(editor.ledCount, row.ledCount) << at;
        EXPECT_EQ(editor.motorCount, row.motorCount) << at;
        EXPECT_FALSE(editor.instructions.empty()) << at;
        EXPECT_EQ(ScriptProfileByName(row.cliName), &editor) << at;
    }
    // Types without a row keep the editor and panel they always had.
    EXPECT_EQ(ScriptProfileFor(FixtureType::Wendle1).model, FixtureType::Quarn3);
    EXPECT_EQ(PanelProfileFor(FixtureType::None).model, FixtureType::Quarn2);
}
