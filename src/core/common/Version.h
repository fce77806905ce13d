#pragma once

#include <QString>

namespace qz {

// The program's four-part version, "major.minor.release.build".
QString ProgramVersion();

}  // namespace qz
