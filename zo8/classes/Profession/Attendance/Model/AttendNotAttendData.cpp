/*
 * Supplies the model definition for the entries of an exemption list.
 */
#include "AttendNotAttendData.h"

QVR_MODEL_DEFINE(AttendNotAttendData)
