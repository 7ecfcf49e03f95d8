#include "FriendContactData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Model/LocalPhoneContactData.h"

QVR_MODEL_DEFINE(FriendContactData)
QVR_MODEL_DEFINE(NewFriendData)
QVR_MODEL_DEFINE(FriendWaitCheckData)
QVR_MODEL_DEFINE(FriendSearchResultData)

PELMO_DATABASE_TABLE(FriendContactData)
PELMO_DATABASE_TABLE(NewFriendData)
PELMO_DATABASE_TABLE(FriendWaitCheckData)

std::shared_ptr<LocalPhoneContactData> NewFriendEntry::phoneEntryOnce(const QString &mobile)
{
    if (!m_phoneLooked) {
        m_phoneLooked = true;
        if (!mobile.isEmpty())
            m_phone = ContactData::loadSingleDataFromStorage<LocalPhoneContactData>(QStringLiteral("mobile=?"), {mobile});
    }
    return m_phone;
}

FriendContactData::FriendContactData() = default;
FriendContactData::~FriendContactData() = default;

FriendLabelList FriendContactData::labels() const
{
    return m_labels.get([this] { return labelListValue(); });
}

void FriendContactData::setLabels(const FriendLabelList &labels)
{
    m_labels.set(labels);
}

QString FriendContactData::createPrimaryKey() const
{
    return QStringLiteral("%1+%2").arg(userMid(), fmid);
}

QString FriendContactData::displayName() const
{
    const QString remark = summaryValue();
    return remark.isEmpty() ? mName : remark;
}

NewFriendData::NewFriendData() = default;
NewFriendData::~NewFriendData() = default;

QString NewFriendData::createPrimaryKey() const
{
    return QStringLiteral("%1+%2").arg(userMid(), friendMid());
}

FriendWaitCheckData::FriendWaitCheckData() = default;
FriendWaitCheckData::~FriendWaitCheckData() = default;

QString FriendWaitCheckData::createPrimaryKey() const
{
    return QStringLiteral("%1+%2+%3").arg(applyId, friendMid(), userMid());
}

void FriendContactData::dbDidInserted(bool result)
{
    ContactData::dbDidInserted(result);
    if (ContactModule *module = ContactModule::shared(); module && result)
        module->contactRowStored(*this);
}

void FriendContactData::dbDidUpdated(bool result)
{
    ContactData::dbDidUpdated(result);
    if (ContactModule *module = ContactModule::shared(); module && result)
        module->contactRowStored(*this);
}

void FriendContactData::dbDidIDeleted(bool result)
{
    ContactData::dbDidIDeleted(result);
    if (ContactModule *module = ContactModule::shared(); module && result)
        module->contactRowDeleted(*this);
}
