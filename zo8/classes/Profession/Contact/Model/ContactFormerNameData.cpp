#include "ContactFormerNameData.h"

#include "Core/Database/DatabaseConfiguration.h"

QVR_MODEL_DEFINE(ContactFormerNameData)

namespace {
// Deleted with the rest of a member's data.
[[maybe_unused]] const bool kFormerNamesRegistered = DatabaseConfiguration::registerRecordClass<ContactFormerNameData>(
    DatabaseConfiguration::TableRule{DatabaseConfiguration::Reset::Drop, false, true, false});
}  // namespace

ContactFormerNameData::ContactFormerNameData() = default;
ContactFormerNameData::~ContactFormerNameData() = default;

QString ContactFormerNameData::createPrimaryKey() const
{
    return QStringLiteral("%1+%2+%3").arg(userMid(), mid, mName);
}
