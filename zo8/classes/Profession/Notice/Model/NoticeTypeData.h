#pragma once

// A notice category of a company (key owner+company+category id).

#include "Core/Screens/TypeData.h"

class NoticeTypeData : public TypeData {
    Q_GADGET
    QVR_MODEL(NoticeTypeData)
public:
    NoticeTypeData();
    ~NoticeTypeData() override;
};
