#include "Enum.h"

uint Enum::bigImageType(qint64)
{
    return 1;
}

uint Enum::middleImageType(qint64)
{
    return 2;
}

uint Enum::smallImageType(qint64 itype)
{
    return (itype == 501 || itype == 602 || itype == 606) ? 3 : 4;
}
