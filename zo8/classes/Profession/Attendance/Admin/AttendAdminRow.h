#pragma once

// The two-line rows of the attendance administration lists (a member with
// a line under the name and a column at the right): a 15-point name in a
// 22-point line, a 12-point line of 18 under it, 55 high at the standard
// size, each line grown with its text at the chosen size.

#include "utils/ChosenFontScale.h"

namespace AttendAdminRow {

constexpr int kHeight = 55;
inline int nameHeight() { return ChosenFontScale::grown(22, 15.0); }
inline int detailHeight() { return ChosenFontScale::grown(18, 12.0); }
inline int height() { return kHeight + (nameHeight() - 22) + (detailHeight() - 18); }

}  // namespace AttendAdminRow
