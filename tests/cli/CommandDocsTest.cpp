// What a user reads about the tool agrees with the tool: `zorvel --help`
// and each command's help, the man page, the bash completion and the README
// name the same commands, and each command's options.
#include "CliRun.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gmock/gmock.h>

using namespace qz::cli;
using qz::test::CliRun;

namespace {

// A failed open records a test failure but still returns an empty text, so the checks that use it
// run and fail too.
QString ReadText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// Collects the words that start with two hyphens and a lowercase letter, not joined to a word or
// hyphen before them: "led 1 --style=Steady" gives "--style". --help is removed because every help
// names it.
QSet<QString> Options(const QString& text)
{
    QSet<QString> options;
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z0-9-]*"));
    for (auto it = option.globalMatch(text); it.hasNext();)
        options << it.next().captured();
    options.remove(QStringLiteral("--help"));
    return options;
}

// `[name]="…"` of one of the completion's tables, variables expanded.
QString CompletionEntry(const QString& completion, const QString& table, const QString& name)
{
    const qsizetype start = completion.indexOf(QStringLiteral("declare -A %1=(").arg(table));
    // The table's body ends at the first line that starts with a closing bracket.
    const qsizetype end = completion.indexOf(QStringLiteral("\n)"), start);
    const QString body = completion.mid(start, end - start);
    const QRegularExpression entry(QStringLiteral("\\[%1\\]=\"([^\"]*)\"").arg(QRegularExpression::escape(name)));
    QString value = entry.match(body).captured(1);
    const QRegularExpression board(QStringLiteral("^_zorvel_board=\"([^\"]*)\""), QRegularExpression::MultilineOption);
    // $_zorvel_board in an entry is replaced with that variable's value, so options shared by the
    // board commands count for each.
    return value.replace(QStringLiteral("$_zorvel_board"), board.match(completion).captured(1));
}

}  // namespace

TEST(CommandDocs, HelpManPageCompletionAndReadmeAgree)
{
    const QString man = ReadText(QStringLiteral(QZ_TEST_DATA_DIR "/man/zorvel.1.in"));
    const QString completion = ReadText(QStringLiteral(QZ_TEST_DATA_DIR "/completion/zorvel.bash"));
    const QString readme = ReadText(QStringLiteral(QZ_SOURCE_DIR "/../README.md"));
    // The man page writes hyphens as "\-"; unescaped, its options match the same pattern.
    const QString manText = QString(man).replace(QStringLiteral("\\-"), QStringLiteral("-"));

    QStringList names;
    for (const CliCommand& c : RegisteredCommands())
        names << c.name;
    const QRegularExpression commands(QStringLiteral("^_zorvel_commands=\"([^\"]*)\""),
                                      QRegularExpression::MultilineOption);
    // Compared as lists, so the completion must offer the commands in registration order.
    EXPECT_EQ(commands.match(completion).captured(1).split(QLatin1Char(' ')), names)
        << "the completion offers the commands --help lists, in its order";

    for (const CliCommand& c : RegisteredCommands()) {
        SCOPED_TRACE(c.name.toStdString());
        const CliRun help({c.name, QStringLiteral("--help")});
        ASSERT_EQ(help.code, EXIT_OK);
        const QSet<QString> options = Options(help.outText);
        EXPECT_FALSE(options.isEmpty()) << "the help lists the options";
        EXPECT_EQ(Options(CompletionEntry(completion, QStringLiteral("_zorvel_options"), c.name)), options);
        // A section runs from the command's .SS line to the next .SH, so it also takes in any
        // later .SS sections before that heading.
        const qsizetype section = manText.indexOf(QStringLiteral(".SS \"%1").arg(c.name));
        ASSERT_GE(section, 0) << "the man page has a section for it";
        const qsizetype next = manText.indexOf(QStringLiteral("\n.SH "), section);
        QSet<QString> described = Options(manText.mid(section, next - section));
        // Options that every board command takes need not be described in each section.
        const QStringList common{"--json", "--usb", "--port", "--baud", "--simulate"};
        for (const QString& option : options) {
            if (!common.contains(option))
                EXPECT_TRUE(described.contains(option)) << option.toStdString() << " is not in its man section";
        }
        EXPECT_TRUE(readme.contains(QStringLiteral("zorvel %1").arg(c.name))) << "the README names it";
        // Each word offered after the command is one its usage lines take.
        for (const QString& verb :
             CompletionEntry(completion, QStringLiteral("_zorvel_verbs"), c.name).split(' ', Qt::SkipEmptyParts)) {
            // The word must stand alone in the usage text, not as part of a longer word.
            const QRegularExpression word(QStringLiteral("(?<![\\w-])%1(?![\\w-])").arg(verb));
            EXPECT_TRUE(word.match(c.usage).hasMatch()) << verb.toStdString() << " is not in " << c.usage.toStdString();
        }
    }
}
