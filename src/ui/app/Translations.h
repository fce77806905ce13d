#pragma once

// The desktop's language for the program's texts and for Qt's own (dialog
// buttons, the file dialogs), where a translation exists; a text without one
// stays as written.

#include <QLocale>
#include <QStringList>

class QObject;

namespace qz::ui {

// The folder under the program's data folder that holds its own
// translations, `quarnzorvel_<language>.qm`.
inline constexpr char kTranslationsFolder[] = "translations";

// Installs Qt's translation for `locale` (from Qt's translations folder) and
// the program's own from the first of `ownFolders` that has one. The
// translators belong to `owner` and leave with it. Returns the files
// installed.
QStringList InstallTranslations(const QLocale& locale, const QStringList& ownFolders, QObject* owner);

}  // namespace qz::ui
