/*
 * Registers the sign-in count model, without a database table.
 */
#include "SingInListData.h"

QVR_MODEL_DEFINE(SingInListData)
