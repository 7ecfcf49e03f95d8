#pragma once

// The region picker's current choice: province, city and area.

#include <QString>

struct AreaObject {
    QString p_id;
    QString c_id;
    QString a_id;
    QString p_name;
    QString c_name;
    QString a_name;
};
