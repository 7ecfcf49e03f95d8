/*
 * Pairs the header's QVR_MODEL with its defining macro; no other code.
 */
#include "WorkFileData.h"

QVR_MODEL_DEFINE(WorkFileData)
