#pragma once

namespace qz::test {

// With QZ_CASE_COST=FILE in the environment, appends one line per finished
// case to FILE: wall ms, CPU ms (this process and the children it reaped),
// and the case's full name. Shows which cases wait and which compute:
//   QZ_CASE_COST=/tmp/cost build-asan/bin/qz_ui_tests
//   sort -rn /tmp/cost | head
void InstallCaseCost();

}  // namespace qz::test
