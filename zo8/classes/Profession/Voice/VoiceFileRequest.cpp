/*
 * Expands the model macro that pairs with QVR_MODEL in the class.
 */
#include "VoiceFileRequest.h"

QVR_MODEL_DEFINE(VoiceFileRequest)
