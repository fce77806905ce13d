/*
 * Loads translation catalogues into QTranslator objects and installs them on the application: Qt's
 * own first, then the program's from the first folder that yields one; a translator that fails to
 * load or install is deleted, so only installed ones stay under `owner`.
 */
#include "ui/app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace qz::ui {

namespace {

// QTranslator tries the locale's languages in the desktop's order
// ("de_AT", then "de").
bool Install(const QLocale& locale, const QString& name, const QString& folder, QObject* owner, QStringList& installed)
{
    auto* translator = new QTranslator(owner);
    if (translator->load(locale, name, QStringLiteral("_"), folder) &&
        QCoreApplication::installTranslator(translator)) {
        installed << translator->filePath();
        return true;
    }
    delete translator;
    return false;
}

}  // namespace

QStringList InstallTranslations(const QLocale& locale, const QStringList& ownFolders, QObject* owner)
{
    QStringList installed;
    Install(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath), owner, installed);
    for (const QString& folder : ownFolders) {
        // Stops at the first folder with a matching file, so earlier folders win over later ones.
        if (Install(locale, QStringLiteral("quarnzorvel"), folder, owner, installed))
            break;
    }
    return installed;
}

}  // namespace qz::ui
