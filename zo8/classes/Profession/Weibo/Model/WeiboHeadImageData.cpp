/*
 * Registers the cover record as a model class and as a database table.
 */
#include "WeiboHeadImageData.h"

#include "Core/Database/DatabaseConfiguration.h"

QVR_MODEL_DEFINE(WeiboHeadImageData)
PELMO_DATABASE_TABLE(WeiboHeadImageData)

WeiboHeadImageData::WeiboHeadImageData() = default;
WeiboHeadImageData::~WeiboHeadImageData() = default;
