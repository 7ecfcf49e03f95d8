/*
 * Describes an attachment set that can be stored and picked up again later. Items and parameters
 * are each kept in two forms: held in memory, or recovered on first use from the upload records
 * and from the JSON text. The transport id is both the set's primary key and the link to its
 * records, so it has to be set before either is relied on.
 */
#include "FileUploadRequest.h"

#include "Core/Model/File/TransferStorage.h"
#include "Core/Model/File/PelmoUploadFileModel.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Network/ServiceParam.h"
#include "Database/datastorage/db/QVRDBHelper.h"

#include <QJsonDocument>
#include <QJsonObject>

QVR_MODEL_DEFINE(FileUploadRequest)

PELMO_DATABASE_TABLE(FileUploadRequest)

FileUploadRequest::FileUploadRequest() = default;
FileUploadRequest::~FileUploadRequest() = default;
// A copy shares the parameter object with its source, so a change made to it through one shows in
// the other.
FileUploadRequest::FileUploadRequest(const FileUploadRequest &other) = default;
FileUploadRequest &FileUploadRequest::operator=(const FileUploadRequest &other) = default;

QVariantList FileUploadRequest::files() const
{
    // An empty search result is not remembered: the next call searches again, so records stored in
    // the meantime are found.
    if (!m_files.isEmpty() || m_transportId < 1)
        return m_files;
    QVRDBMapper *db = TransferStorage::db();
    if (!db)
        return m_files;
    const auto records = db->search<PelmoUploadFileModel>(
        QVRDBWhere(QStringLiteral("relateTransportId=?"), {m_transportId}), QString(), 0, 100);
    for (const auto &record : records)
        m_files.append(QVariant::fromValue(QVRJsonModelPtr(record)));
    return m_files;
}

std::shared_ptr<ServiceParam> FileUploadRequest::param() const
{
    // Once built, the object is kept, and a later change to paramString no longer reaches it. Text
    // that is not a JSON object gives an empty parameter set.
    if (!m_param) {
        const QVariantMap pairs = QJsonDocument::fromJson(paramString.toUtf8()).object().toVariantMap();
        m_param = ServiceParam::initWithParams(pairs);
    }
    return m_param;
}

QString FileUploadRequest::createPrimaryKey() const
{
    return QString::number(m_transportId);
}

void FileUploadRequest::willStorage()
{
    // From the held parameters only; a set without them keeps its text.
    if (m_param)
        paramString = QString::fromUtf8(
            QJsonDocument(QJsonObject::fromVariantMap(m_param->getParams())).toJson(QJsonDocument::Compact));
}

bool FileUploadRequest::couldInsertToDb(const QString &name) const
{
    // The items are left out of the row because they have records of their own, found by
    // relateTransportId.
    if (name == QLatin1String("files"))
        return false;
    if (name == QLatin1String("transportStatus"))
        return true;
    return BaseData::couldInsertToDb(name);
}
