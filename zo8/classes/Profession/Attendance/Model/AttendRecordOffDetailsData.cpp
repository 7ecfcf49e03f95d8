/*
 * Supplies the model definition for punch details with the suffix "Off".
 */
#include "AttendRecordOffDetailsData.h"

QVR_MODEL_DEFINE(AttendRecordOffDetailsData)
