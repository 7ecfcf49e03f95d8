/*
 * Defines the notice category's model and the database table that NoticeData::typeData() searches.
 */
#include "NoticeTypeData.h"

#include "Core/Database/DatabaseConfiguration.h"

QVR_MODEL_DEFINE(NoticeTypeData)
PELMO_DATABASE_TABLE(NoticeTypeData)

NoticeTypeData::NoticeTypeData() = default;
NoticeTypeData::~NoticeTypeData() = default;
