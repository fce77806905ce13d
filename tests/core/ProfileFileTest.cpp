// Profile files as Windows stations write them: read as the Windows reader
// reads them, and written back changing only the line that changed.

#include "core/common/ProfileFile.h"

#include "support/WindowsText.h"

#include <gmock/gmock.h>

#include <QTemporaryDir>
#include <QUtf8StringView>

using namespace qz;
using namespace qz::test;
using ::testing::HasSubstr;

namespace {

// What Notepad writes as "Unicode": a settings file with comments, a quoted
// identifier, a key given twice and a folder with an umlaut.
const QString kWindowsSettings = QStringLiteral("; Station 4, line B\r\n"
                                                "[Setup]\r\n"
                                                "HID Count=3\r\n"
                                                "Vendor ID=\"1111\"\r\n"
                                                "Quarn Controller 2 PID=2222\r\n"
                                                "Quarn Controller 2 PID=3333\r\n"
                                                "HEX File Dir=C:\\Users\\J\u00FCrgen\\hex\r\n"
                                                "\r\n"
                                                "[Other]\r\n"
                                                "Key = value\r\n");

TEST(ProfileFileRead, Utf16LittleEndianWithCrLfReadsAsWindowsDoes)
{
    const ProfileFile file = ProfileFile::FromBytes(Utf16Le(kWindowsSettings));
    EXPECT_TRUE(file.IsWhole()) << file.DamageText().toStdString();
    EXPECT_EQ(file.Encoding(), ProfileEncoding::Utf16LE);
    EXPECT_EQ(file.Value(u"setup", u"vendor id"), QStringLiteral("1111"));               // quotes stripped, any case
    EXPECT_EQ(file.Value(u"Setup", u"Quarn Controller 2 PID"), QStringLiteral("2222"));  // the first wins
    EXPECT_EQ(file.LineOf(u"Setup", u"Quarn Controller 2 PID"), 5);
    EXPECT_EQ(file.Value(u"Setup", u"HEX File Dir"), QStringLiteral("C:\\Users\\J\u00FCrgen\\hex"));
    EXPECT_EQ(file.Value(u"Other", u"Key"), QStringLiteral("value"));
    EXPECT_FALSE(file.Value(u"Setup", u"Key").has_value());
}

struct EncodingCase {
    const char* name;
    QByteArray bytes;
    ProfileEncoding encoding;
};

class ProfileEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

// The same settings in every form a Windows station may write them.
TEST_P(ProfileEncodingTest, ReadsTheFolderAsWritten)
{
    const ProfileFile file = ProfileFile::FromBytes(GetParam().bytes);
    EXPECT_TRUE(file.IsWhole()) << file.DamageText().toStdString();
    EXPECT_EQ(file.Encoding(), GetParam().encoding);
    EXPECT_EQ(file.Value(u"Setup", u"HEX File Dir"), QStringLiteral("C:\\J\u00FCrgen \u20AC"));
    EXPECT_EQ(file.Value(u"Setup", u"Vendor ID"), QStringLiteral("1111"));
}

const QString kFolderText = QStringLiteral("[Setup]\r\nVendor ID='1111'\r\nHEX File Dir=C:\\J\u00FCrgen \u20AC\r\n");

INSTANTIATE_TEST_SUITE_P(
    Encodings, ProfileEncodingTest,
    ::testing::Values(EncodingCase{"Utf16LE", Utf16Le(kFolderText), ProfileEncoding::Utf16LE},
                      EncodingCase{"Utf16BE", Utf16Be(kFolderText), ProfileEncoding::Utf16BE},
                      EncodingCase{"Utf8Bom", "\xEF\xBB\xBF" + kFolderText.toUtf8(), ProfileEncoding::Utf8Bom},
                      EncodingCase{"Utf8", kFolderText.toUtf8(), ProfileEncoding::Utf8},
                      // 0xFC and 0x80 (the euro sign) in the Windows code page.
                      EncodingCase{"Windows1252", "[Setup]\nVendor ID=\"1111\"\nHEX File Dir=C:\\J\xFCrgen \x80\n",
                                   ProfileEncoding::Windows1252}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileFileWrite, ChangedKeyReplacesOnlyItsLineInTheFilesEncodingAndLineEnds)
{
    ProfileFile file = ProfileFile::FromBytes(Utf16Le(kWindowsSettings));
    QString why;
    ASSERT_TRUE(file.SetValue(u"Setup", u"HEX File Dir", QStringLiteral("D:\\Fran\u00E7ois"), &why));
    QString expected = kWindowsSettings;
    expected.replace(QStringLiteral("C:\\Users\\J\u00FCrgen\\hex"), QStringLiteral("D:\\Fran\u00E7ois"));
    EXPECT_EQ(file.Bytes(), Utf16Le(expected));
    EXPECT_TRUE(file.CheckReadsBack().isEmpty()) << file.CheckReadsBack().toStdString();
}

TEST(ProfileFileWrite, Windows1252FileKeepsEveryOtherByte)
{
    const QByteArray before = "; J\xFCrgen's station\r\n[Setup]\r\nHEX File Dir=C:\\J\xFCrgen\r\nDebug Window=NO\r\n";
    ProfileFile file = ProfileFile::FromBytes(before);
    ASSERT_EQ(file.Encoding(), ProfileEncoding::Windows1252);
    QString why;
    ASSERT_TRUE(file.SetValue(u"Setup", u"HEX File Dir", QStringLiteral("C:\\Ren\u00E9e"), &why));
    EXPECT_EQ(file.Bytes(), QByteArray("; J\xFCrgen's station\r\n[Setup]\r\nHEX File Dir=C:\\Ren\xE9"
                                       "e\r\nDebug Window=NO\r\n"));
    // A character the code page lacks cannot be written into this file.
    EXPECT_FALSE(file.SetValue(u"Setup", u"HEX File Dir", QStringLiteral("C:\\\u65E5\u672C"), &why));
    EXPECT_THAT(why.toStdString(), HasSubstr("Windows-1252"));
}

struct WriteCase {
    const char* name;
    QByteArray before;
    const char16_t* section;
    const char16_t* key;
    QString value;
    QByteArray after;
};

// A new file takes the platform's line ends.
#if defined(Q_OS_WIN)
const QByteArray kNewFile = "[Setup]\r\nNext=90002\r\n";
#else
const QByteArray kNewFile = "[Setup]\nNext=90002\n";
#endif

class ProfileWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWriteTest, WritesExactlyThis)
{
    const WriteCase& c = GetParam();
    ProfileFile file = ProfileFile::FromBytes(c.before);
    QString why;
    ASSERT_TRUE(file.SetValue(c.section, c.key, c.value, &why)) << why.toStdString();
    EXPECT_EQ(file.Bytes(), c.after);
    EXPECT_TRUE(file.CheckReadsBack().isEmpty()) << file.CheckReadsBack().toStdString();
    EXPECT_EQ(ProfileFile::FromBytes(file.Bytes()).Value(c.section, c.key), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ProfileWriteTest,
    ::testing::Values(
        // The key keeps its spelling, its blanks and its quotes.
        WriteCase{"KeepsTheLinesForm", "[setup]\n  hex file dir = \"/old\"\nX=1\n", u"Setup", u"HEX File Dir",
                  QStringLiteral("/new"), "[setup]\n  hex file dir = \"/new\"\nX=1\n"},
        // A new key goes after its section's last entry, before the blank
        // line and comment that lead to the next section.
        WriteCase{"NewKeyEndsItsSection", "[Setup]\r\nA=1\r\n\r\n; next\r\n[B]\r\nC=2\r\n", u"Setup", u"HEX File Dir",
                  QStringLiteral("/fw"), "[Setup]\r\nA=1\r\nHEX File Dir=/fw\r\n\r\n; next\r\n[B]\r\nC=2\r\n"},
        WriteCase{"NewSectionAtTheEndOfALastLineWithoutLineEnd", "[A]\r\nB=1", u"VN0-Assigned", u"VN090001",
                  QStringLiteral("rec"), "[A]\r\nB=1\r\n[VN0-Assigned]\r\nVN090001=rec\r\n"},
        WriteCase{"EmptyFile", "", u"Setup", u"Next", QStringLiteral("90002"), kNewFile},
        // Blanks at either end would be dropped on reading: quoted.
        WriteCase{"BlanksAroundTheValueAreQuoted", "[S]\nK=v\n", u"S", u"K", QStringLiteral(" padded "),
                  "[S]\nK=\" padded \"\n"},
        // An ASCII file takes the Windows code page for a folder it can
        // hold, UTF-8 for one it cannot.
        WriteCase{"AsciiTakesTheWindowsCodePage", "[Setup]\nA=1\n", u"Setup", u"HEX File Dir",
                  QStringLiteral("/J\u00FCrgen"), "[Setup]\nA=1\nHEX File Dir=/J\xFCrgen\n"},
        WriteCase{"AsciiTakesUtf8ForWhatTheCodePageLacks", "[Setup]\nA=1\n", u"Setup", u"HEX File Dir",
                  QStringLiteral("/\u65E5"), "[Setup]\nA=1\nHEX File Dir=/\xE6\x97\xA5\n"},
        // In the code page these two characters would be read back as UTF-8.
        WriteCase{"AsciiTakesUtf8WhereTheCodePageWouldReadAsUtf8", "[S]\n", u"S", u"K", QStringLiteral("\u00C3\u00A9"),
                  "[S]\nK=\xC3\x83\xC2\xA9\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileFileWrite, ValuesThatCannotBeALineAreRefused)
{
    ProfileFile file = ProfileFile::FromBytes("[S]\nK=v\n");
    QString why;
    EXPECT_FALSE(file.SetValue(u"S", u"K", QStringLiteral("two\nlines"), &why));
    EXPECT_THAT(why.toStdString(), HasSubstr("line break"));
    EXPECT_EQ(file.Bytes(), QByteArray("[S]\nK=v\n"));
}

struct DamageCase {
    const char* name;
    QByteArray bytes;
    int line;
    const char* what;
};

class ProfileDamageTest : public ::testing::TestWithParam<DamageCase> {};

// Files that cannot be read whole as written say where, and are never saved.
TEST_P(ProfileDamageTest, IsFoundAndNeverWrittenBack)
{
    const DamageCase& c = GetParam();
    ProfileFile file = ProfileFile::FromBytes(c.bytes);
    ASSERT_FALSE(file.IsWhole());
    EXPECT_EQ(file.Damage().front().line, c.line);
    EXPECT_THAT(file.DamageText().toStdString(), HasSubstr(c.what));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.ini"));
    QString error;
    file.SetValue(u"S", u"K", QStringLiteral("v"), &error);
    EXPECT_FALSE(file.Save(path, &error));
    EXPECT_THAT(error.toStdString(), HasSubstr(QStringLiteral("line %1").arg(c.line).toStdString()));
    EXPECT_FALSE(QFile::exists(path));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProfileDamageTest,
    ::testing::Values(DamageCase{"NulByte", QByteArray("[S]\nA=1\nB=\0\nC=3\n", 16), 3, "NUL"},
                      DamageCase{"SectionWithoutBracket", "[S]\nA=1\n[QuarnControll\nNext=5\n", 3, "closing bracket"},
                      // UTF-16 saved without its mark: every other byte is 0.
                      DamageCase{"Utf16WithoutMark", Utf16Le(QStringLiteral("[S]\r\nA=1\r\n")).mid(2), 1, "NUL"},
                      DamageCase{"Utf16OddLength", Utf16Le(QStringLiteral("[S]\r\nA=1")) + 'x', 2, "half"},
                      DamageCase{"Utf16LoneSurrogate", Utf16Le(QStringLiteral("[S]\r\nA=")) + QByteArray("\x00\xD8", 2),
                                 2, "not valid UTF-16"},
                      DamageCase{"Utf8MarkButNotUtf8", "\xEF\xBB\xBF[S]\nA=1\nB=\xFC\n", 3, "not UTF-8"},
                      DamageCase{"TwoEncodings", "[S]\nA=J\xC3\xBCrgen\nB=J\xFCrgen\n", 3, "two encodings"}),
    [](const auto& info) { return std::string(info.param.name); });

// The UTF-8 check that tells UTF-8 from the Windows code page skips plain
// ASCII eight bytes at a time: a sequence or a stray byte anywhere, also
// across the eight-byte steps and at the very end, is judged as Qt judges it.
TEST(ProfileEncodingScan, FindsEverySequenceWhereverItLies)
{
    const struct {
        const char* name;
        QByteArray bytes;
        bool multibyte;
    } inserts[] = {
        {"umlaut", QByteArray("\xC3\xBC"), true},
        {"euro", QByteArray("\xE2\x82\xAC"), true},
        {"code page byte", QByteArray("\xFC"), false},
        {"cut sequence", QByteArray("\xE2\x82"), false},
        {"overlong", QByteArray("\xC0\xAF"), false},
    };
    for (const auto& insert : inserts) {
        for (qsizetype at = 0; at <= 20; ++at) {
            SCOPED_TRACE(std::string(insert.name) + " at " + std::to_string(at));
            QByteArray bytes(20, 'a');
            bytes.insert(at, insert.bytes);
            const Utf8Scan scan = ScanUtf8(bytes);
            EXPECT_EQ(scan.valid, QUtf8StringView(bytes).isValidUtf8());
            EXPECT_EQ(scan.multibyte, insert.multibyte);
            EXPECT_EQ(scan.firstInvalid, scan.valid ? -1 : at);
        }
    }
}

TEST(ProfileFileRead, NotARegularFileIsRefusedWithoutWaiting)
{
    QTemporaryDir dir;
    const ProfileRead read = ProfileFile::Read(dir.path());
    EXPECT_TRUE(read.exists);
    EXPECT_THAT(read.error.toStdString(), HasSubstr("not a regular file"));
    const ProfileRead missing = ProfileFile::Read(dir.filePath(QStringLiteral("none.ini")));
    EXPECT_FALSE(missing.exists);
    EXPECT_TRUE(missing.error.isEmpty());
}

}  // namespace
