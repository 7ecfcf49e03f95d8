#include "EquipmentDetailsData.h"

QVR_MODEL_DEFINE(EquipmentDetailsData)
