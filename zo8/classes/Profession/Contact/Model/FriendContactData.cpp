#include "FriendContactData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Model/LocalPhoneContactData.h"

PELMO_DATABASE_TABLE(FriendContactData)
PELMO_DATABASE_TABLE(NewFriendData)
PELMO_DATABASE_TABLE(FriendWaitCheckData)

namespace {

// The phone-book entry (any owner) with that mobile number.
std::shared_ptr<LocalPhoneContactData> phoneEntryOf(const QString &mobile)
{
    if (mobile.isEmpty())
        return nullptr;
    return ContactData::loadSingleDataFromStorage<LocalPhoneContactData>(QStringLiteral("mobile=?"), {mobile});
}

}  // namespace

FriendContactData::FriendContactData() = default;
FriendContactData::~FriendContactData() = default;

FriendContactData::FriendContactData(const FriendContactData &other)
    : ContactData(other)
    , fmid(other.fmid)
    , birthday(other.birthday)
    , summary(other.summary)
    , status(other.status)
    , msgAuthority(other.msgAuthority)
    , msgMask(other.msgMask)
    , labelList(other.labelList)
{
    std::lock_guard<std::mutex> guard(other.m_labelsLock);
    m_labels = other.m_labels;
}

FriendContactData &FriendContactData::operator=(const FriendContactData &other)
{
    if (this == &other)
        return *this;
    ContactData::operator=(other);
    fmid = other.fmid;
    birthday = other.birthday;
    summary = other.summary;
    status = other.status;
    msgAuthority = other.msgAuthority;
    msgMask = other.msgMask;
    labelList = other.labelList;
    std::optional<FriendLabelList> labels;
    {
        std::lock_guard<std::mutex> guard(other.m_labelsLock);
        labels = other.m_labels;
    }
    std::lock_guard<std::mutex> guard(m_labelsLock);
    m_labels = labels;
    return *this;
}

FriendLabelList FriendContactData::labels() const
{
    {
        std::lock_guard<std::mutex> guard(m_labelsLock);
        if (m_labels)
            return *m_labels;
    }
    const auto parsed = FriendLabelData::labelsFromJson(labelListValue());
    std::lock_guard<std::mutex> guard(m_labelsLock);
    if (!m_labels && parsed)
        m_labels = *parsed;
    return m_labels.value_or(FriendLabelList());
}

void FriendContactData::setLabels(const FriendLabelList &labels)
{
    std::lock_guard<std::mutex> guard(m_labelsLock);
    m_labels = labels;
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

std::shared_ptr<LocalPhoneContactData> NewFriendData::localPhoneContact()
{
    if (!m_phoneLooked) {
        m_phoneLooked = true;
        m_phone = phoneEntryOf(mobile);
    }
    return m_phone;
}

FriendWaitCheckData::FriendWaitCheckData() = default;
FriendWaitCheckData::~FriendWaitCheckData() = default;

QString FriendWaitCheckData::createPrimaryKey() const
{
    return QStringLiteral("%1+%2+%3").arg(applyId, friendMid(), userMid());
}

std::shared_ptr<LocalPhoneContactData> FriendWaitCheckData::localPhoneContact()
{
    if (!m_phoneLooked) {
        m_phoneLooked = true;
        m_phone = phoneEntryOf(mobile);
    }
    return m_phone;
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
