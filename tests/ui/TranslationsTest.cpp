// The program's texts and Qt's own follow the desktop's language where a
// translation exists; a text without one stays as written. The template the
// translators start from is gathered from the sources.

#include "AppFixture.h"

#include "core/scripts/ScriptBoardOps.h"
#include "ui/app/Translations.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QMenuBar>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <memory>

namespace qz::test {
namespace {

using TsEntry = std::pair<QString, QString>;  // context, source text

// The texts of a .ts file by context.
QSet<TsEntry> TsEntries(const QString& path, bool* translated)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QSet<TsEntry> entries;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"source") {
            entries.insert({context, xml.readElementText()});
        } else if (xml.name() == u"translation") {
            *translated = *translated || !xml.readElementText().isEmpty();
        }
    }
    return entries;
}

TEST(Translations, TheTemplateHoldsTheWindowsAndTheCoresTextsAndNoNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ts = dir.filePath(QStringLiteral("quarnzorvel.ts"));
    QStringList args = QString::fromUtf8(QZ_LUPDATE_ARGS).split(QLatin1Char('|'));
    args << QStringLiteral("-ts") << ts;
    QProcess lupdate;
    lupdate.start(QStringLiteral(QZ_LUPDATE), args);
    ASSERT_TRUE(lupdate.waitForFinished(60000)) << "lupdate (qt6-l10n-tools) did not run";
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    // lupdate says when a tr() names no class it knows (a missing Q_OBJECT,
    // an include it cannot follow): such texts would not be found at run time.
    const QString said = QString::fromUtf8(lupdate.readAllStandardError() + lupdate.readAllStandardOutput());
    EXPECT_FALSE(said.contains(QLatin1String("Qualifying with unknown")) ||
                 said.contains(QLatin1String("lacks Q_OBJECT")) || said.contains(QLatin1String("Cannot invoke tr()")))
        << said.toStdString();

    bool translated = false;
    const QSet<TsEntry> entries = TsEntries(ts, &translated);
    EXPECT_FALSE(translated) << "a template translates nothing";
    const std::vector<TsEntry> present = {
        {QStringLiteral("qz::ui::MainWindow"), QStringLiteral("Quarn Control Center")},
        {QStringLiteral("qz::ui::ScriptEditorForm"), QStringLiteral("Store Script")},
        {QStringLiteral("qz::PanelProfile"), QStringLiteral("Retrieve LEDs")},  // a table's caption
        {QStringLiteral("qz::ScriptBoardOps"), QStringLiteral("Script stored")},
        {QStringLiteral("qz::UpgradeCommands"), QStringLiteral("Verify passed!")},
        {QStringLiteral("qz::FirmwareUpgrade"), QStringLiteral("Verify passed; the board runs its new firmware.")},
    };
    for (const TsEntry& e : present)
        EXPECT_TRUE(entries.contains(e)) << e.first.toStdString() << ": " << e.second.toStdString();
    // Object names, keys, file names and the command window's traces are
    // not the user's texts.
    QSet<QString> sources;
    for (const TsEntry& e : entries)
        sources.insert(e.second);
    for (const char* name : {"formMain", "menuScript_StoreScript", "serialPort", "QuarnController.INI", "Help.html",
                             "SHOW:", "Add ScriptCMD->"})
        EXPECT_FALSE(sources.contains(QLatin1String(name))) << name;
}

QStringList TranslatedMenuTitles(QMainWindow* window)
{
    QStringList titles;
    for (QAction* a : window->menuBar()->actions())
        titles << a->text().remove(QLatin1Char('&'));
    return titles;
}

QStringList TranslatedGroupTitles(QWidget* window)
{
    QStringList titles;
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        titles << g->title();
    return titles;
}

TEST(Translations, TheDesktopsLanguageTranslatesWhatHasATranslationAndLeavesTheRest)
{
    auto owner = std::make_unique<QObject>();
    const QStringList installed = ui::InstallTranslations(QLocale(QLocale::German, QLocale::Germany),
                                                          {QStringLiteral(QZ_TRANSLATION_FIXTURES)}, owner.get());
    ASSERT_EQ(installed.size(), 2) << installed.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(installed[0].endsWith(QLatin1String("qtbase_de.qm"))) << installed[0].toStdString();
    EXPECT_TRUE(installed[1].endsWith(QLatin1String("quarnzorvel_de.qm"))) << installed[1].toStdString();

    // Qt's own buttons.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    // The core's message with a translation, and one without.
    EXPECT_EQ(ScriptStoredText(), QStringLiteral("Skript gespeichert"));
    EXPECT_EQ(ScriptStoreFailedText(), QStringLiteral("Unable to store script!"));

    {
        AppFixture f;
        f.Start();
        const QStringList groups = TranslatedGroupTitles(f.Main());
        EXPECT_TRUE(groups.contains(QStringLiteral("Gerätestatus"))) << groups.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(groups.contains(QStringLiteral("Device Status")));
        // No translation: as written.
        EXPECT_TRUE(groups.contains(QStringLiteral("Options Available")));
        EXPECT_EQ(f.Main()->windowTitle(), QStringLiteral("Quarn Control Center"));
        EXPECT_EQ(TranslatedMenuTitles(f.Main()), (QStringList{QStringLiteral("Options"), QStringLiteral("Help")}));
    }

    // Gone with their owner: the texts are the sources' again.
    owner.reset();
    EXPECT_EQ(ScriptStoredText(), QStringLiteral("Script stored"));
    AppFixture f;
    f.Start();
    EXPECT_TRUE(TranslatedGroupTitles(f.Main()).contains(QStringLiteral("Device Status")));
}

TEST(Translations, ALanguageWithoutTranslationsInstallsNothing)
{
    QObject owner;
    EXPECT_THAT(ui::InstallTranslations(QLocale(QLocale::Esperanto), {QStringLiteral(QZ_TRANSLATION_FIXTURES)}, &owner),
                ::testing::IsEmpty());
    EXPECT_EQ(ScriptStoredText(), QStringLiteral("Script stored"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

}  // namespace
}  // namespace qz::test
