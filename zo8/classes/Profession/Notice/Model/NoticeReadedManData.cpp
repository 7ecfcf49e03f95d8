/*
 * Defines the model of a reader's row, without a database table.
 */
#include "NoticeReadedManData.h"

QVR_MODEL_DEFINE(NoticeReadedManData)
