/*
 * Supplies the model definition for punch details with the suffix "OffNoon".
 */
#include "AttendRecordOffNoonDetailsData.h"

QVR_MODEL_DEFINE(AttendRecordOffNoonDetailsData)
