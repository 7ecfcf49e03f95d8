/*
 * Keeps an outbox entry and the publication it sends in step. initWithObject ties the two by one
 * transport id and saves the publication as JSON text with its class name, from which entityObject
 * can rebuild it once the live object is gone. A status change is set on the entry first and then
 * reaches observers, row, live entity and notification; a progress change reaches only observers
 * and notification.
 */
#include "PelmoMsgSenderModel.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/QVRJSONSerializingDictionary.h"
#include "Foundation/QVRKVOObject.h"
#include "Core/Model/File/PelmoTransportNotification.h"
#include "Core/Model/File/PelmoUploadFileModel.h"
#include "Core/Model/File/TransferStorage.h"
#include "foundation/NotificationCenter.h"

#include <QJsonDocument>
#include <QJsonObject>

QVR_MODEL_DEFINE(PelmoMsgSenderModel)

PELMO_DATABASE_TABLE(PelmoMsgSenderModel)

PelmoMsgSenderModel::PelmoMsgSenderModel() = default;
PelmoMsgSenderModel::~PelmoMsgSenderModel() = default;
PelmoMsgSenderModel::PelmoMsgSenderModel(const PelmoMsgSenderModel &other) = default;
PelmoMsgSenderModel &PelmoMsgSenderModel::operator=(const PelmoMsgSenderModel &other) = default;

std::shared_ptr<PelmoMsgSenderModel> PelmoMsgSenderModel::initWithObject(const std::shared_ptr<BaseData> &object)
{
    auto entry = std::make_shared<PelmoMsgSenderModel>();
    entry->setTransportId(TransferStorage::newTransportId());
    if (object) {
        entry->setCoId(object->coId());
        // Set before toDictionary runs, since anything set later would miss the saved text.
        object->relateTransportId = quint64(entry->transportId());
        object->local = true;
        entry->entity = QVRJSONSerializingDictionary::QVRJSONString(object->toDictionary());
        entry->entityClassName = object->className();
        entry->m_entityObject = object;
    } else {
        // Without an object, entity and entityClassName stay empty too, so entityObject returns
        // null.
        entry->setCoId(QStringLiteral("0"));
    }
    return entry;
}

std::shared_ptr<BaseData> PelmoMsgSenderModel::entityObject()
{
    // Rebuilds at most once and keeps the result, so later calls return the same object. A failed
    // rebuild leaves null and is tried again on the next call.
    if (!m_entityObject && !entity.isEmpty() && !entityClassName.isEmpty()) {
        const QJsonDocument document = QJsonDocument::fromJson(entity.toUtf8());
        const QVRRecordClass *cls = QVRRecordClass::forName(entityClassName);
        // The class is chosen at run time by its stored name. Text that is no JSON object, an
        // unknown name or a class outside BaseData builds nothing.
        if (document.isObject() && cls && cls->metaObject()->inherits(&BaseData::staticMetaObject)) {
            m_entityObject = std::dynamic_pointer_cast<BaseData>(cls->create());
            if (m_entityObject)
                m_entityObject->initWithDictionary(document.object().toVariantMap());
        }
    }
    // Copied on each call, because the plain setTransportStatus changes the entry without touching
    // the entity.
    copyStatusToEntity();
    return m_entityObject;
}

void PelmoMsgSenderModel::copyStatusToEntity() const
{
    if (!m_entityObject)
        return;
    // A transfer record keeps its own status; any other record the in-memory one.
    if (auto *transfer = dynamic_cast<QVRTransportProtocol *>(m_entityObject.get()))
        transfer->setTransportStatus(m_transportStatus);
    else
        m_entityObject->transportStatus = m_transportStatus;
}

std::shared_ptr<PelmoUploadFileModel> PelmoMsgSenderModel::firstFile() const
{
    QVRDBMapper *db = TransferStorage::db();
    // An entry never given an id has 0, and no query is made for it.
    if (!db || m_transportId < 1)
        return nullptr;
    return db->searchSingle<PelmoUploadFileModel>(
        QVRDBWhere(QStringLiteral("relateTransportId=?"), {QString::number(m_transportId)}));
}

void PelmoMsgSenderModel::setTransportStatusWithKVO(quint64 status)
{
    if (m_transportStatus == 3)
        return;
    m_transportStatus = status;
    QVRKVOObject::observeValueForKeyPath(*this, QStringLiteral("transportStatus"));
    // Before the insert this writes nothing; the insert stores the state.
    updateToStorage();
    // Comes before the post, so that observers of the notification find the entity already in the
    // new state.
    copyStatusToEntity();
    // lock gives null where shared_from_this would throw, so an entry no shared_ptr owns still
    // changes state but posts nothing.
    if (auto self = std::dynamic_pointer_cast<QVRJsonModel>(weak_from_this().lock()))
        PelmoTransportNotification::postOnMain(PelmoTransportNotification::statusName(), self);
}

void PelmoMsgSenderModel::setTransportProgressWithKVO(float progress)
{
    if (progress == m_transportProgress)
        return;
    m_transportProgress = progress;
    QVRKVOObject::observeValueForKeyPath(*this, QStringLiteral("transportProgress"));
    if (auto self = std::dynamic_pointer_cast<QVRJsonModel>(weak_from_this().lock()))
        NotificationCenter::defaultCenter().post(PelmoTransportNotification::progressName(), QVariant::fromValue(self));
}

QString PelmoMsgSenderModel::createPrimaryKey() const
{
    return QString::number(m_transportId);
}

bool PelmoMsgSenderModel::couldInsertToDb(const QString &name) const
{
    if (name == QLatin1String("fileUploadModels"))
        return false;
    if (name == QLatin1String("transportStatus"))
        return true;  // stored here, unlike the base's in-memory status
    return BaseData::couldInsertToDb(name);
}

bool PelmoMsgSenderModel::inserToStorage()
{
    willStorage();
    auto *helper = dynamic_cast<QVRDBHelper *>(getUsingQVRDBMapper());
    auto self = weak_from_this().lock();
    // Registering the live entry needs a shared pointer to it and a QVRDBHelper; lacking either,
    // the base's insert is used.
    if (!helper || !self)
        return BaseData::inserToStorage();
    return helper->insertToDBUserCache(self, true);
}

void PelmoMsgSenderModel::correctionLaunching()
{
    // Works on the rows alone; an entry already loaded keeps its state.
    TransferStorage::failUnfinished(QStringLiteral("PelmoMsgSenderModel"));
}
