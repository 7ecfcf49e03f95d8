#include "NewIdData.h"

#include "QVRRecordClass.h"

QVR_REGISTER_RECORD(NewIdData)
