/*
 * Expands the model macro for ChatReadData once, outside the header.
 */
#include "ChatReadData.h"

QVR_MODEL_DEFINE(ChatReadData)
