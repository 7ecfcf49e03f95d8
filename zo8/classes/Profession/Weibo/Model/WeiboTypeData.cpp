/*
 * Registers the category record as a model with its own database table.
 */
#include "WeiboTypeData.h"

#include "Core/Database/DatabaseConfiguration.h"

QVR_MODEL_DEFINE(WeiboTypeData)
PELMO_DATABASE_TABLE(WeiboTypeData)

WeiboTypeData::WeiboTypeData() = default;
WeiboTypeData::~WeiboTypeData() = default;
