#include "FileSystemMsgGroupData.h"

#include "Core/Model/Contact/ContactData.h"

QVR_MODEL_DEFINE(FileSystemMsgGroupData)

FileSystemMsgGroupData::FileSystemMsgGroupData() = default;
FileSystemMsgGroupData::~FileSystemMsgGroupData() = default;

namespace {

std::shared_ptr<ContactData> changerOf(const FileSystemMsgGroupData &record)
{
    return record.modifyId.isEmpty() ? nullptr : ContactData::getContact(record.modifyId, record.coId());
}

}  // namespace

QString FileSystemMsgGroupData::displayTitle() const
{
    const auto changer = changerOf(*this);
    return changer ? changer->mName : QString();
}

PelmoImageStruct FileSystemMsgGroupData::displayImage() const
{
    if (const auto changer = changerOf(*this))
        return PelmoImageStruct::imageStruct(0, changer->mLogoValue());
    return PelmoImageStruct::imageStruct(1, QStringLiteral("people.png"));
}
