/*
 * Converts QString names and paths into standard-library strings for the leftover helpers, which
 * do the matching and removing.
 */
#include "core/common/SaveFileLeftovers.h"

#include "hex/SaveFileNames.h"

#include <QFile>

#include <filesystem>

namespace qz {

bool IsSaveFileLeftover(const QString& candidate, const QString& fileName)
{
    return IsSaveFileLeftoverName(candidate.toStdString(), fileName.toStdString(), FileNamesIgnoreCase());
}

int RemoveSaveFileLeftovers(const QString& path)
{
#if defined(Q_OS_WIN)
    // Windows paths go through wide characters; elsewhere QFile::encodeName gives the file
    // system's own byte encoding.
    return RemoveSaveFileLeftoversOf(std::filesystem::path(path.toStdWString()));
#else
    return RemoveSaveFileLeftoversOf(std::filesystem::path(QFile::encodeName(path).toStdString()));
#endif
}

}  // namespace qz
