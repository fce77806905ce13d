// `zorvel hex` reads its words without Qt (the front program has none); the
// tool's Qt option parser reads every other command's. A user must not be
// able to tell: the same words mean the same, with the same problems.
#include "hex/HexCommandLine.h"
#include "cli/CommandLine.h"

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::cli;

namespace {

// The options as the command table would declare them.
struct QtHexLine : CommandLine {
    QtHexLine() : CommandLine(QStringLiteral("hex"), QString::fromUtf8(HEX_USAGE), QString::fromUtf8(HEX_SUMMARY))
    {
        Value(QStringLiteral("range"), QStringLiteral("START:END"), QString::fromUtf8(HEX_RANGE_HELP));
        Value(QStringLiteral("out"), QStringLiteral("IMAGE.bin"), QString::fromUtf8(HEX_OUT_HELP));
    }
};

// Converts to the std::string words that ParseHexCommandLine takes, so both parsers see the same
// arguments.
std::vector<std::string> Words(const QStringList& args)
{
    std::vector<std::string> words;
    for (const QString& a : args)
        words.push_back(a.toStdString());
    return words;
}

}  // namespace

TEST(HexCommandLine, ReadsWordsAsTheQtParserDoes)
{
    // Covers both single and double dashes, the =value form, --, a lone -, repeated options,
    // missing values, unknown options, and empty values after =.
    const std::vector<QStringList> cases = {
        {"fw.hex", "--range", "1:2", "--out", "o.bin"},
        {"--range=1:2", "--out=o.bin", "--", "fw.hex"},
        {"-range", "1:2", "-out", "o.bin", "fw.hex"},
        {"-range=1:2", "-out=o.bin", "fw.hex"},
        {"fw.hex", "--range", "1:2", "--out", "a.bin", "--out", "b.bin"},
        {"fw.hex", "--range", "1:2", "--range", "3:4", "--out", "o.bin"},
        {"fw.hex", "--out", "--range", "--range", "1:2"},
        {"--", "--range", "1:2"},
        {"-", "--range", "1:2", "--out", "o.bin"},
        {"fw.hex", "--range", "1:2", "--out"},
        {"fw.hex", "--range"},
        {"fw.hex", "--frobnicate"},
        {"fw.hex", "-x"},
        {"fw.hex", "--x=1", "--y"},
        {"fw.hex", "--help=yes"},
        {"fw.hex", "-h=1", "--out"},
        {"fw.hex", "--=3"},
        {"fw.hex", "-hx"},
        {"fw.hex", "--out=", "--range="},
    };
    for (const QStringList& args : cases) {
        const std::string shown = args.join(' ').toStdString();
        QtHexLine qt;
        const bool qtParsed = qt.Parse(args);
        std::string problem;
        const std::optional<HexCommandOptions> plain = ParseHexCommandLine(Words(args), &problem);
        // When the Qt parser rejects the words, the plain parser must reject them too, with
        // exactly the same problem text.
        if (!qtParsed) {
            EXPECT_FALSE(plain) << shown;
            EXPECT_EQ(problem, qt.Problem().toStdString()) << shown;
            continue;
        }
        // Qt accepted the words but the plain parser also checks the values, such as the form of a
        // range, so a rejection here is not compared.
        if (!plain)
            continue;  // a problem with the values, not the words
        EXPECT_EQ(plain->file, qt.Positional().value(0).toStdString()) << shown;
        // With --out given twice, the plain parser must keep the same one that the Qt parser's Get
        // returns.
        EXPECT_EQ(plain->out, qt.Get(QStringLiteral("out")).toStdString()) << shown;
        // Every --range is kept, so the number of ranges must match the number of values Qt
        // collected.
        EXPECT_EQ(plain->ranges.size(), static_cast<std::size_t>(qt.Values(QStringLiteral("range")).size())) << shown;
    }
}

TEST(HexCommandLine, ReadsNumbersAsQtDoes)
{
    for (const char* text : {"10",
                             "0x10",
                             "0X1f",
                             "0x0x10",
                             "+10",
                             "+0x10",
                             " 10",
                             "10 ",
                             "\t10\n",
                             "",
                             "0x",
                             "-1",
                             "1 0",
                             "x10",
                             "g",
                             "FFFFFFFFFFFFFFFF",
                             "10000000000000000",
                             "0x+10",
                             "++1",
                             "0",
                             "00x1"}) {
        // The reference strips one leading 0x or 0X and then reads base 16, so "0x" becomes empty,
        // and it is rejected explicitly on the next lines rather than relying on how toULongLong
        // treats an empty string.
        QString qtText = QString::fromLatin1(text);
        if (qtText.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            qtText = qtText.mid(2);
        bool ok = false;
        // toULongLong reports failure on overflow, so "FFFFFFFFFFFFFFFF" is accepted while the 17
        // digits of "10000000000000000" are rejected.
        const qulonglong qtValue = qtText.toULongLong(&ok, 16);
        ok = ok && !qtText.isEmpty();
        const std::optional<std::uint64_t> plain = ParseHexNumber(text);
        EXPECT_EQ(plain.has_value(), ok) << '"' << text << '"';
        // Values are compared only when both sides accept; whether each side accepts is already
        // checked above.
        if (plain && ok) {
            EXPECT_EQ(*plain, qtValue) << '"' << text << '"';
        }
    }
}

TEST(HexCommandLine, HelpIsLaidOutAsEveryOtherCommandsHelp)
{
    // The hand-written help must match, character for character, what the Qt parser would print
    // for the same options.
    EXPECT_EQ(std::string(HEX_HELP), QtHexLine().HelpText().toStdString());
    EXPECT_TRUE(HexHelpAsked({"fw.hex", "-h"}));
    // Any -h or --help word counts, even one that would be read as the value of --out. After --,
    // or in the forms -help and --help=1, it does not count.
    EXPECT_TRUE(HexHelpAsked({"--out", "--help"})) << "the command table looks at the words, not at the options";
    EXPECT_FALSE(HexHelpAsked({"--", "--help"}));
    EXPECT_FALSE(HexHelpAsked({"-help", "--help=1"}));
}
