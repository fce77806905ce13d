// The shipped `zorvel` as a process on files Windows stations wrote: the
// shared serial-number list and the settings file in UTF-16 with its mark,
// in the Windows code page, with quoted values and keys given twice. They
// are read as the Windows reader reads them and written back changing only
// what the command changes; a damaged list is left alone and hands out
// nothing.
#include "ZorvelProcess.h"

#include "support/WindowsText.h"

#include <QFile>
#include <QStringDecoder>

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

enum class Form { Utf16Le, Utf16Be, Cp1252, Utf8Bom };

QByteArray Encode(Form form, const QString& text)
{
    switch (form) {
    case Form::Utf16Le: return Utf16Le(text);
    case Form::Utf16Be: return Utf16Be(text);
    case Form::Cp1252: return text.toLatin1();  // the letters used here are the same in Latin-1
    case Form::Utf8Bom: return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    }
    return {};
}

QString Decode(Form form, const QByteArray& bytes)
{
    switch (form) {
    case Form::Utf16Le: return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    case Form::Utf16Be: return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    case Form::Cp1252: return QString::fromLatin1(bytes);
    case Form::Utf8Bom: return QString::fromUtf8(bytes.mid(3));
    }
    return {};
}

class WindowsFiles : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static ZorvelResult Run(const QStringList& args)
    {
        ZorvelProcess zorvel;
        return zorvel.Run(args);
    }

    QTemporaryDir dir;
};

// ---- the shared serial-number list ---------------------------------------------

struct ListCase {
    const char* name;
    Form form;
    QString text;      // the list as the station left it (CR LF)
    QString nextLine;  // its "Next" line after the draw
    const char* drawn;
};

void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.name;
}

QString ThreeRecords(const QString& head)
{
    return QStringLiteral("; Liste der Linie 2, gepflegt von J\u00FCrgen\r\n[QuarnController2]\r\n") + head +
           QStringLiteral("\r\n[VN0-Assigned]\r\n"
                          "VN090001=Firmware Ver=2.1.010203, PC API Level=3\r\n"
                          "VN090002=Firmware Ver=2.1.010203, PC API Level=3\r\n"
                          "VN090003=Firmware Ver=2.1.010203, PC API Level=3\r\n");
}

class ListDraw : public WindowsFiles, public ::testing::WithParamInterface<ListCase> {};

// The draw hands out the number the Windows reader finds, and the list comes
// back in its own encoding and line ends with "Next" counted up and the
// record added: every other byte as it was.
TEST_P(ListDraw, DrawsWhatTheWindowsReaderReadsAndKeepsEveryOtherByte)
{
    const ListCase& c = GetParam();
    const QString list = Write(QStringLiteral("SerialNumberList.INI"), Encode(c.form, c.text));

    const ZorvelResult r = Run({"serial-number", "draw", "--list", list, "--simulate", "quarn2", "--json"});

    ASSERT_EQ(r.code, 0) << r.Shown();
    EXPECT_EQ(r.Json().value("serial_number").toString(), QString::fromLatin1(c.drawn));
    const QByteArray after = Read(list);
    const QString text = Decode(c.form, after);
    const qsizetype record = text.lastIndexOf(QStringLiteral("\r\n"), text.size() - 3) + 2;
    const QString recordLine = text.mid(record);
    EXPECT_TRUE(recordLine.startsWith(QString::fromLatin1(c.drawn) + QLatin1Char('='))) << recordLine.toStdString();
    EXPECT_TRUE(recordLine.endsWith(QStringLiteral("\r\n")));
    QString expected = c.text;
    const qsizetype next = expected.indexOf(QStringLiteral("Next"));
    expected.replace(next, expected.indexOf(QStringLiteral("\r\n"), next) - next, c.nextLine);
    EXPECT_EQ(after, Encode(c.form, expected + recordLine));
}

const ListCase LIST_CASES[] = {
    {"Utf16LeWithMark", Form::Utf16Le, ThreeRecords(QStringLiteral("Header=VN0\r\nNext=90004\r\n")),
     QStringLiteral("Next=90005"), "VN090004"},
    {"Utf16BeWithMark", Form::Utf16Be, ThreeRecords(QStringLiteral("Header=VN0\r\nNext=90004\r\n")),
     QStringLiteral("Next=90005"), "VN090004"},
    {"WindowsCodePage", Form::Cp1252, ThreeRecords(QStringLiteral("Header=VN0\r\nNext=90004\r\n")),
     QStringLiteral("Next=90005"), "VN090004"},
    {"QuotedValues", Form::Cp1252, ThreeRecords(QStringLiteral("Header=\"VN0\"\r\nNext=\"90004\"\r\n")),
     QStringLiteral("Next=\"90005\""), "VN090004"},
    // Windows takes the first of a key given twice; the second stays as it is.
    {"FirstDuplicateWins", Form::Utf16Le, ThreeRecords(QStringLiteral("Header=VN0\r\nNext=90004\r\nNext=90001\r\n")),
     QStringLiteral("Next=90005"), "VN090004"},
};

INSTANTIATE_TEST_SUITE_P(Stations, ListDraw, ::testing::ValuesIn(LIST_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A list with a NUL byte in a record: the draw stops naming the file and the
// line, nothing is handed out and the list keeps every byte.
TEST_F(WindowsFiles, ADamagedListHandsOutNothingAndIsLeftAlone)
{
    QString text = ThreeRecords(QStringLiteral("Header=VN0\r\nNext=90004\r\n"));
    text[text.indexOf(QStringLiteral("VN090002=")) + 10] = QChar(0);
    const QByteArray bytes = Encode(Form::Utf16Le, text);
    const QString list = Write(QStringLiteral("SerialNumberList.INI"), bytes);

    const ZorvelResult r = Run({"serial-number", "draw", "--list", list, "--simulate", "quarn2", "--json"});

    EXPECT_EQ(r.code, 1) << r.Shown();
    const std::string error = r.Json().value("error").toString().toStdString();
    EXPECT_THAT(error, HasSubstr(list.toStdString()));
    EXPECT_THAT(error, HasSubstr("line 8"));
    EXPECT_THAT(r.outText.toStdString(), Not(HasSubstr("VN09")));
    EXPECT_EQ(Read(list), bytes);
}

// ---- the settings file -----------------------------------------------------------

struct SettingsCase {
    const char* name;
    Form form;
};

void PrintTo(const SettingsCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsRead : public WindowsFiles, public ::testing::WithParamInterface<SettingsCase> {};

// The identifiers the rules grant are the ones Windows reads: quotes
// dropped, the first of a key given twice; a folder in the Windows code
// page does not make the file unreadable.
TEST_P(SettingsRead, TheRulesNameTheIdentifiersWindowsReads)
{
    const QString text =
        QStringLiteral("; Station 4\r\n[Setup]\r\nHEX File Dir=C:\\Users\\J\u00FCrgen\\Firmware\r\nHID Count=2\r\n"
                       "Vendor ID=\"1111\"\r\nQuarn Controller 1 PID=1234\r\nQuarn Controller 2 PID=2222\r\n"
                       "Quarn Controller 2 PID=3333\r\n");
    const QString settings = Write(QStringLiteral("QuarnController.INI"), Encode(GetParam().form, text));

    const ZorvelResult r = Run({"udev-rules", "--settings", settings});

    ASSERT_EQ(r.code, 0) << r.Shown();
    const std::string out = r.outText.toStdString();
    EXPECT_THAT(out, HasSubstr(R"(ATTRS{idVendor}=="0457", ATTRS{idProduct}=="04d2")"));
    EXPECT_THAT(out, HasSubstr(R"(ATTRS{idVendor}=="0457", ATTRS{idProduct}=="08ae")"));
    EXPECT_THAT(out, Not(HasSubstr("0d05")));
    EXPECT_TRUE(r.errText.isEmpty()) << r.Shown();
}

const SettingsCase SETTINGS_CASES[] = {
    {"Utf16LeWithMark", Form::Utf16Le},
    {"Utf16BeWithMark", Form::Utf16Be},
    {"WindowsCodePage", Form::Cp1252},
    {"Utf8WithMark", Form::Utf8Bom},
};

// A settings file with a NUL byte is read up to the damage and said to be
// damaged with its line, never taken silently for an empty one.
TEST_F(WindowsFiles, ADamagedSettingsFileIsSaidWithItsLine)
{
    static const char damaged[] =
        "[Setup]\r\nVendor ID=1111\r\nQuarn Controller 1 PID=1234\r\n; J\0rgen\r\nQuarn Controller 2 PID=2222\r\n";
    const QString settings = Write(QStringLiteral("QuarnController.INI"), QByteArray(damaged, sizeof damaged - 1));

    const ZorvelResult r = Run({"udev-rules", "--settings", settings});

    EXPECT_EQ(r.code, 0) << r.Shown();
    EXPECT_THAT(r.errText.toStdString(), HasSubstr(settings.toStdString() + " is damaged at line 4: a NUL byte"));
    EXPECT_THAT(r.outText.toStdString(), HasSubstr(R"(ATTRS{idVendor}=="0457", ATTRS{idProduct}=="04d2")"));
}

INSTANTIATE_TEST_SUITE_P(Stations, SettingsRead, ::testing::ValuesIn(SETTINGS_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
