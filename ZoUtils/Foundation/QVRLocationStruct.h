#pragma once

// A plain place: address and coordinates as text.

#include <QString>

struct QVRLocationStruct {
    QString address;
    QString longitude;
    QString latitude;
};
