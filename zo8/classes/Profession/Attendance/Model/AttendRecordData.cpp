/*
 * Maps a punch kind to its approval id; noon kinds 3 and 4 follow kind 2, so codes are not in day
 * order.
 */
#include "AttendRecordData.h"

QVR_MODEL_DEFINE(AttendRecordData)

QString AttendRecordData::approveIdOfKind(int kind) const
{
    switch (kind) {
    case 1: return approveIdOn;
    case 2: return approveIdOff;
    case 3: return approveIdOnNoon;
    case 4: return approveIdOffNoon;
    default: return {};
    }
}
