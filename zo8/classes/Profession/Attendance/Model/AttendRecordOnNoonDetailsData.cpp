/*
 * Supplies the model definition for punch details with the suffix "OnNoon".
 */
#include "AttendRecordOnNoonDetailsData.h"

QVR_MODEL_DEFINE(AttendRecordOnNoonDetailsData)
