#pragma once

// Visibility names for screens that hold only the number.

#include <QString>

namespace ProjectEnum {
// "所有同事可见" for 1, "项目成员可见" for 2, else empty.
QString getProjectVisual(qint64 vb);
}  // namespace ProjectEnum
