#include "LocalPhoneContactData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRJsonReader.h"
#include "Foundation/QVRJsonWriter.h"
#include "foundation/Log.h"

#include <QDateTime>

QVR_MODEL_DEFINE(LocalPhoneContactData)

PELMO_DATABASE_TABLE(LocalPhoneContactData)

LocalPhoneContactData::LocalPhoneContactData() = default;
LocalPhoneContactData::~LocalPhoneContactData() = default;

bool LocalPhoneContactData::couldInsertToDb(const QString &property) const
{
    return BaseData::couldInsertToDb(property) && property != QLatin1String("selected");
}

void LocalPhoneContactData::updateStatus(std::function<void(LocalPhoneContactData *)> callback)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - updateTime.toLongLong() < kLookupInterval) {
        Log::debug(QStringLiteral("upupupup"));
        return;
    }
    std::lock_guard<std::mutex> guard(m_requestLock);
    if (!m_request.expired() || !NSStrUtil::notEmptyOrNull(mobile))
        return;
    auto self = std::dynamic_pointer_cast<LocalPhoneContactData>(weak_from_this().lock());
    // The hub in use (a registered one first): asking for the application's
    // own would make it the registered one.
    auto *hub = dynamic_cast<PelmoMainModule *>(PelmoMainModuleProtocol::mainModule());
    const auto network = (hub ? hub : PelmoMainModule::mainModule())->networkModule();
    if (!self || !network)
        return;
    QVariantMap person;
    if (!mobileMid.isEmpty())
        person.insert(QStringLiteral("fmid"), mobileMid);
    person.insert(QStringLiteral("mobile"), mobile);
    if (!name.isEmpty())
        person.insert(QStringLiteral("name"), name);
    auto param = ServiceParam::param(kLookupRequest);
    param->put(QStringLiteral("manMsg"), QString::fromUtf8(QVRJsonWriter::write(QVariantList{person}, false)));
    std::weak_ptr<LocalPhoneContactData> weak = self;
    m_request = network->baseNetworkTask(
        param,
        [weak, callback](const QVRResponsePtr &response) {
            const auto entry = weak.lock();
            if (!entry)
                return;
            entry->updateTime = QString::number(QDateTime::currentMSecsSinceEpoch());
            QVariantMap last;
            if (const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get())) {
                QVariant list = answer->list;
                if (list.typeId() == QMetaType::QString)
                    list = QVRJsonReader::parse(QStringView(list.toString()));
                const QVariantList items = list.toList();
                if (!items.isEmpty())
                    last = items.last().toMap();
            }
            if (!last.isEmpty()) {
                entry->fStatus = last.value(QStringLiteral("fStatus")).toULongLong();
                entry->mobileMid = last.value(QStringLiteral("mobileMid")).toString();
            } else {
                entry->fStatus = NotRegistered;
                entry->mobileMid.clear();
            }
            entry->updateToStorage();
            if (callback)
                callback(entry.get());
        },
        nullptr);
}

void LocalPhoneContactData::stopUpdateStatus()
{
    std::lock_guard<std::mutex> guard(m_requestLock);
    if (const auto request = m_request.lock(); request && request->isExecuting()) {
        request->cancel();
        m_request.reset();
    }
}
