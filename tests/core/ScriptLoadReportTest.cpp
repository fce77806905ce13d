// Loading a script file never loses a word without saying so: what the lines
// cannot hold, what follows the end line and a file of another model are
// reported once, with the places of the words; everything else is saved back.
#include "support/ScriptBench.h"

#include "core/scripts/ScriptFile.h"
#include "core/scripts/ScriptWord.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using namespace qz;
using qz::test::ScriptBench;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text);
}

class ScriptLoadReportTest : public ::testing::Test {
protected:
    QString Write(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("file%1.spt").arg(++files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QByteArray LoadAndSave(ScriptBench& bench, const QByteArray& bytes)
    {
        EXPECT_TRUE(bench.doc->LoadFile(Write(bytes)).done);
        const QString saved = dir.filePath(QStringLiteral("saved%1.spt").arg(++files));
        EXPECT_TRUE(bench.doc->SaveFile(saved));
        QFile file(saved);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    int files = 0;
};

struct LossCase {
    const char* model;
    const char* why;
    QByteArray file;
    std::vector<int> notKept;
    int afterEnd;
    int firstAfterEnd;
    QByteArray saved;  // what saving writes back
    const char* message;
};

}  // namespace

// Each case used to load and save without a word while the file lost words.
TEST_F(ScriptLoadReportTest, WordsTheLinesCannotHoldAreReportedWithTheirPlaces)
{
    const LossCase cases[] = {
        {"glenk1",
         "an LED word naming no LED",
         Hex("55000000003000E1"),
         {1},
         0,
         0,
         Hex("0000000000400070"),
         "1 word cannot be shown as lines and will not be saved back (word 1)."},
        {"quarn3",
         "words after the end line",
         Hex("E1FF010300 7000004001 E1FF010300 EC0000A000"),
         {},
         2,
         3,
         Hex("E1FF010300 7000004001"),
         "2 words after the script's end line (from word 3) were not loaded."},
        {"glenk2",
         "an LED the board does not have",
         Hex("E1FF010900 7000004001"),
         {1},
         0,
         0,
         Hex("7000004001"),
         "(word 1)"},
        {"quarn2",
         "words after the end line",
         Hex("0000000000100080 0000000000200070"),
         {},
         1,
         2,
         Hex("0000000000100080"),
         "1 word after the script's end line (from word 2) was not loaded."},
    };
    for (const LossCase& c : cases) {
        ScriptBench bench(c.model);
        const QByteArray saved = LoadAndSave(bench, c.file);
        const ScriptLoadReport& report = bench.doc->LastLoad();
        EXPECT_TRUE(report.FitsModel()) << c.why;
        EXPECT_EQ(report.notKept, c.notKept) << c.why;
        EXPECT_EQ(report.afterEnd, c.afterEnd) << c.why;
        EXPECT_EQ(report.firstAfterEnd, c.firstAfterEnd) << c.why;
        ASSERT_EQ(bench.messages.errors.size(), 1) << c.why;
        EXPECT_THAT(bench.messages.errors[0].toStdString(), HasSubstr(c.message)) << c.why;
        EXPECT_THAT(bench.messages.errors[0].toStdString(), HasSubstr("was not loaded whole")) << c.why;
        EXPECT_EQ(saved.toHex(), c.saved.toHex()) << c.why;
    }
}

// A file that loads without a word is saved back byte for byte, and saved
// again unchanged.
TEST_F(ScriptLoadReportTest, AFileTheEditorCanHoldLoadsWithoutAWordAndSavesAsItWas)
{
    const struct {
        const char* model;
        QByteArray file;
    } files[] = {
        // Lines of every kind.
        {"quarn3", Hex("E1FF010300 E17F010700 EB3366A100 EC0200F000 7000004001")},
        // One LED set twice at one time (two lines the editor made at one
        // time), which used to load as one line and lose the first word.
        {"quarn3", Hex("E110010300 E1FF010700 E1FF010300 7000004001")},
        // LEDs of one time not in LED order: the editor writes them in order,
        // the file keeps its own (they used to change at every save).
        {"glenk2", Hex("E1FF010500 E17F010300 E110010100 7000004001")},
        // LEDs of one time in 64-bit words of their own, where the editor
        // packs two to a word (they used to be packed anew at the first save).
        {"glenk1", Hex("80000100070100E1 FF000100020100E1 0000000000100070")},
        // Quarn Controller I pattern words without the words its editor adds
        // to such a line (saved, it used to gain five words).
        {"quarn1", Hex("00FF359C 009B9C9C 00359C9C 00009D7C")},
    };
    for (const auto& f : files) {
        ScriptBench bench(f.model);
        const QByteArray saved = LoadAndSave(bench, f.file);
        EXPECT_EQ(saved.toHex(), f.file.toHex()) << f.model;
        EXPECT_TRUE(bench.doc->LastLoad().KeepsEverything()) << f.model;
        EXPECT_THAT(bench.messages.errors, IsEmpty());
        ScriptBench again(f.model);
        EXPECT_EQ(LoadAndSave(again, saved).toHex(), saved.toHex()) << f.model;
    }
}

// A Quarn Controller I pattern word naming pulse 2 (which that editor neither
// offers nor writes back) used to leave a line that changed at every save.
TEST_F(ScriptLoadReportTest, AStyleTheQuarnControllerIEditorCannotWriteIsShownOff)
{
    // LED 1 pulse 1 (so the line gets its pulse word), LED 3 pulse 2 by pattern.
    ScriptBench bench("quarn1");
    const QByteArray saved = LoadAndSave(bench, Hex("00020090 000E00C0 00000070"));
    EXPECT_EQ(bench.doc->LastLoad().notKept, std::vector<int>{2});
    ScriptBench again("quarn1");
    EXPECT_EQ(LoadAndSave(again, saved).toHex(), saved.toHex());
    EXPECT_TRUE(again.doc->LastLoad().KeepsEverything()) << again.messages.errors.join(' ').toStdString();
}

// A file of another model used to be listed as if it were fine.
TEST_F(ScriptLoadReportTest, AFileOfAnotherModelIsNamedAsSuch)
{
    struct Case {
        const char* model;
        QByteArray file;
        int trailingBytes;
        std::vector<int> foreign;
        const char* misfit;
    };
    const Case cases[] = {
        // The 40-bit example file read as 64-bit words: one word and two bytes.
        {"glenk1",
         Hex("E1FF010300 7000004001"),
         2,
         {},
         "not a Glenk Controller I script file: 2 bytes are left after the last whole 8-byte word"},
        // Quarn Controller III motor words for the LED-only Glenk Controller II.
        {"glenk2",
         Hex("EB3366A100 E203000000 7000004001"),
         0,
         {1, 2},
         "not a Glenk Controller II script file: 2 words with an instruction code a Glenk Controller II script "
         "does not use (words 1, 2)"},
        // Codes no editor writes, one kept as it is by the Quarn Controller II editor.
        {"quarn2",
         Hex("0100000000000012 0000000000100070"),
         0,
         {1},
         "1 word with an instruction code a Quarn Controller II script does not use (word 1)"},
        {"quarn1", Hex("000000B0 00000070"), 0, {1}, "(word 1)"},
    };
    for (const Case& c : cases) {
        ScriptBench bench(c.model);
        ASSERT_TRUE(bench.doc->LoadFile(Write(c.file)).done) << c.model;
        const ScriptLoadReport& report = bench.doc->LastLoad();
        EXPECT_FALSE(report.FitsModel()) << c.model;
        EXPECT_EQ(report.trailingBytes, c.trailingBytes) << c.model;
        EXPECT_EQ(report.foreign, c.foreign) << c.model;
        EXPECT_THAT(report.Misfit(bench.doc->Profile()).toStdString(), HasSubstr(c.misfit));
        ASSERT_EQ(bench.messages.errors.size(), 1) << c.model;
        EXPECT_THAT(bench.messages.errors[0].toStdString(), HasSubstr("is not a")) << c.model;
    }
}

TEST(ScriptLoadReport, PlacesAreListedUpToAFew)
{
    EXPECT_EQ(WordPlaces({4}), QStringLiteral("word 4"));
    EXPECT_EQ(WordPlaces({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), QStringLiteral("words 1, 2, 3, 4, 5, 6, 7, 8, …"));
}
