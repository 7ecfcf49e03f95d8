#pragma once

// A colleague-circle category of a company (key owner+company+category id).

#include "Core/Screens/TypeData.h"

class WeiboTypeData : public TypeData {
    Q_GADGET
    QVR_MODEL(WeiboTypeData)
public:
    WeiboTypeData();
    ~WeiboTypeData() override;
};
