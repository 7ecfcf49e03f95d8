/*
 * Holds the record's model and table macros with its default constructor and destructor.
 */
#include "AttentionElementData.h"

#include "Core/Database/DatabaseConfiguration.h"

QVR_MODEL_DEFINE(AttentionElementData)
PELMO_DATABASE_TABLE(AttentionElementData)

AttentionElementData::AttentionElementData() = default;
AttentionElementData::~AttentionElementData() = default;
