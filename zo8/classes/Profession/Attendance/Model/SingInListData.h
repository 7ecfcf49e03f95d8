#pragma once

// One member's count of field sign-ins in an asked period: an element of an
// answer list, never stored.

#include "Core/Model/BaseData.h"

class SingInListData : public BaseData {
    Q_GADGET
    QVR_MODEL(SingInListData)
    Q_PROPERTY(qint64 count MEMBER count)
public:
    qint64 count = 0;
};
