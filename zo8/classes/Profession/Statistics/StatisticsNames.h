#pragma once

#include <QString>

namespace StatisticsNames {
// The shown name of a member in a company from the contact store; empty
// when the store has none (or the id is empty).
QString displayName(const QString &mid, const QString &coId);
}
