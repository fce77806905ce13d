#include "core/common/Version.h"

#include "generated/BuildVersion.h"

namespace qz {

QString ProgramVersion()
{
    // "+ 0" turns a version part CMake left empty into 0.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(QZ_VERSION_MAJOR + 0)
        .arg(QZ_VERSION_MINOR + 0)
        .arg(QZ_VERSION_PATCH + 0)
        .arg(QZ_VERSION_TWEAK + 0);
}

}  // namespace qz
