#pragma once

// Picture size codes appended to a picture's address as "&th=<code>".

#include "Core/Utils/BaseEnum.h"

#include <QtGlobal>

class Enum : public BaseEnum {
public:
    static uint bigImageType(qint64 itype);
    static uint middleImageType(qint64 itype);
    // Chat pictures and videos and the colleague circle get the small
    // thumbnail, everything else the smallest one.
    static uint smallImageType(qint64 itype);
};
