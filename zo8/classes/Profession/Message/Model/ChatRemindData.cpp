/*
 * Supplies the definitions behind the QVR_MODEL declaration of ChatRemindData.
 */
#include "ChatRemindData.h"

QVR_MODEL_DEFINE(ChatRemindData)
