#pragma once

// Screens whose texts the census still finds below the chosen size or cut,
// each with what it found there at 超大 and 特大: their own code sets those
// sizes in points (or their rows' heights) without the chosen scale. The
// census reports their findings without failing; any other screen with a
// finding fails it. A screen leaves this list once it is mended.

struct UnmendedScreen {
    const char *identifier;
    const char *found;
};

inline constexpr UnmendedScreen kUnmendedScreens[] = {
    {"AboutPelmoViewController", "1 text cut, e.g. Label \"佩莫 1.0.0\" (needs 30 points of height, has 24)"},
    {"AddApprovalViewController", "2 texts at the standard size, e.g. Label#name \"李娜\" at 12; 1 text cut, e.g. Label \"内容\" (needs 34 points of height, has 28)"},
    {"AttendCustomWorkdayViewController", "1 text cut, e.g. Label \"休\" (needs 15 points of height, has 11)"},
    {"AttendKuaijieViewController", "1 text cut, e.g. Label \"上班前后2小时内，如果定\" (needs 50 points of height, has 44)"},
    {"AttendRankShareViewController", "1 text at the standard size, e.g. Label \"打卡时间\" at 13"},
    {"AttendRankViewController", "1 text at the standard size, e.g. Button#monthLabel \"2027年1月2日\" at 13"},
    {"AttendReportSearchViewController", "1 text cut, e.g. QPushButton#cancelButton \"取消\" (needs 32 points of height, has 28)"},
    {"AttendSingInManageViewController", "1 text cut, e.g. Label \"公开后同事之间可以查看彼\" (needs 25 points of height, has 20)"},
    {"AttendSingInRecordViewController", "1 text at the standard size, e.g. Button#monthLabel \"2027年1月2日\" at 13"},
    {"AttendTakePhotoViewController", "1 text at the standard size, e.g. Button \"拍照\" at 17"},
    {"AttendanceWorkdayViewController", "1 text at the standard size, e.g. Button \"✓ 规则时间\" at 14"},
};
