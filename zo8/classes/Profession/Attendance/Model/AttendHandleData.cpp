/*
 * Supplies the model definition behind the approval handling entries of a day.
 */
#include "AttendHandleData.h"

QVR_MODEL_DEFINE(AttendHandleData)
