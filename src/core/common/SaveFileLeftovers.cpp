#include "core/common/SaveFileLeftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qz {

namespace {

constexpr int kRandomLetters = 6;

bool IsAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

Qt::CaseSensitivity FileNameCase()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

}  // namespace

bool IsSaveFileLeftover(const QString& candidate, const QString& fileName)
{
    if (fileName.isEmpty() || candidate.size() != fileName.size() + 1 + kRandomLetters ||
        !candidate.startsWith(fileName, FileNameCase()) || candidate[fileName.size()] != QLatin1Char('.'))
        return false;
    bool upper = false;
    bool lower = false;
    for (int i = fileName.size() + 1; i < candidate.size(); ++i) {
        const QChar c = candidate[i];
        if (!IsAsciiLetter(c))
            return false;
        (c.isUpper() ? upper : lower) = true;
    }
    return upper && lower;
}

int RemoveSaveFileLeftovers(const QString& path)
{
    const QFileInfo target(path);
    const QString name = target.fileName();
    if (name.isEmpty())
        return 0;
    QDir folder = target.absoluteDir();
    // Only names of the right length are looked at closely (a name with
    // wildcard characters of its own is matched by hand alone).
    if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?')) && !name.contains(QLatin1Char('[')))
        folder.setNameFilters({name + QLatin1Char('.') + QString(kRandomLetters, QLatin1Char('?'))});
    int removed = 0;
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.isSymLink() || !IsSaveFileLeftover(entry.fileName(), name))
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

}  // namespace qz
