/*
 * Hands out one shared instance, created at the first call.
 */
#include "LocationShareModel.h"

LocationShareModel &LocationShareModel::sharedModel()
{
    static LocationShareModel shared;
    return shared;
}
