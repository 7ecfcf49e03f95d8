#include "DiscussGroupLogo.h"

#include "Model/DiscussData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Database/datastorage/db/QVRDBHelper.h"

QString DiscussGroupLogo::dId() const
{
    return m_discussion ? m_discussion->dId : QString();
}

QVariant DiscussGroupLogo::manIds() const
{
    return m_discussion ? QVariant(m_discussion->manIds) : QVariant();
}

QStringList DiscussGroupLogo::getJoinManUrls()
{
    return m_discussion ? m_discussion->getJoinManUrls() : QStringList();
}

QString DiscussGroupLogo::getFullTitle() const
{
    return m_discussion ? m_discussion->getFullTitle() : QString();
}

bool DiscussShowStore::iconStrs(const QString &dId, const QString &userMid, QVariantList *out)
{
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    const auto record = db ? db->searchSingle<DiscussShowData>(
                                 QVRDBWhere(QStringLiteral("userMid=? and dId=?"), {userMid, dId}))
                           : nullptr;
    if (!record)
        return false;
    if (out)
        *out = DiscussJson::list(record->iconStrs);
    return true;
}

void DiscussShowStore::insert(const QString &dId, const QString &userMid, const QString &manIds,
                              const QString &iconStrsJson)
{
    auto record = std::make_shared<DiscussShowData>();
    record->dId = dId;
    record->setUserMid(userMid);
    record->manIds = manIds;
    record->iconStrs = iconStrsJson;
    record->status = -1;
    record->inserToStorage();
}
