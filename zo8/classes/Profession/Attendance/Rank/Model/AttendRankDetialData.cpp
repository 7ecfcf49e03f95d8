/*
 * Supplies the model definition for the record declared in the header.
 */
#include "AttendRankDetialData.h"

QVR_MODEL_DEFINE(AttendRankDetialData)
