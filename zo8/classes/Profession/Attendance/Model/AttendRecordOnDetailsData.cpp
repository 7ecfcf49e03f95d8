/*
 * Supplies the model definition for punch details with the suffix "On".
 */
#include "AttendRecordOnDetailsData.h"

QVR_MODEL_DEFINE(AttendRecordOnDetailsData)
