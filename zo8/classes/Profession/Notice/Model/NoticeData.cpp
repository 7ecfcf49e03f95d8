/*
 * Turns the JSON texts of a notice's scope into display text and into stored records, and builds
 * the key that keeps its list copy and its message copy apart. The three scope readers share one
 * path: arrayOf() parses the text, then each entry's id is looked up as a department or a contact.
 * Look-ups go through the hub's database or contacts under the login member, so their results
 * depend on who is logged in. A notice in the outbox takes its files and picture in
 * setupFromSenderModel(), and its server id in uploadFinish().
 */
#include "NoticeData.h"

#include "NoticeTypeData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"

QVR_MODEL_DEFINE(NoticeData)
PELMO_DATABASE_TABLE(NoticeData)

namespace {

// Null before the hub exists or while it has no database module; both callers test for it and then
// answer null themselves.
QVRDBMapper *noticeDatabase()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

// The objects of a stored JSON array; null when the text holds no array.
std::optional<QVariantList> arrayOf(const QString &text)
{
    // Leading blanks are tolerated, but an empty text or a JSON object counts as no list. The
    // callers pass that difference on: null means no list was given.
    if (!text.trimmed().startsWith(QLatin1Char('[')))
        return std::nullopt;
    return RecordJson::list(text);
}

// One query for each id, restricted to the login member's rows because departments are stored per
// member. The id is bound as text, whether the JSON held a number or a string.
std::shared_ptr<DepartmentData> storedDepartment(const QVariant &dpId)
{
    QVRDBMapper *db = noticeDatabase();
    if (!db)
        return nullptr;
    return db->searchSingle<DepartmentData>(QVRDBWhere(QStringLiteral("userMid=? and departmentId=?"),
                                                       {PelmoMainModuleProtocol::currentMid(), dpId.toString()}));
}

}  // namespace

NoticeData::NoticeData() = default;
NoticeData::~NoticeData() = default;

QStringList NoticeData::jsonKeys()
{
    return {QStringLiteral("scMans"), QStringLiteral("scDps"), QStringLiteral("files")};
}

QString NoticeData::createPrimaryKey() const
{
    // Member "u1", company "c1" and id 57 give "u1+c1+57+0" for the list copy and "u1+c1+57+1" for
    // the message copy. The last part lets both rows exist at once, so temp must be right before
    // the key is made.
    return userMid() + QLatin1Char('+') + coId() + QLatin1Char('+') + QString::number(id) + QLatin1Char('+')
        + QLatin1String(temp ? "1" : "0");
}

std::shared_ptr<NoticeTypeData> NoticeData::typeData() const
{
    QVRDBMapper *db = noticeDatabase();
    if (clId.isNull() || !db)
        return nullptr;
    // The category is searched in the notice's own company, since the query binds coId() beside
    // clId.
    return db->searchSingle<NoticeTypeData>(QVRDBWhere(QStringLiteral("userMid=? and coId=? and clId=?"),
                                                       {PelmoMainModuleProtocol::currentMid(), coId(), clId}));
}

QString NoticeData::getNoticeScope() const
{
    QString text;
    if (const auto departments = arrayOf(scDps)) {
        for (const QVariant &item : *departments) {
            const QVariant dpId = item.toMap().value(QStringLiteral("dpId"));
            const auto department = storedDepartment(dpId);
            // Three cases: a stored department adds its name if it has one, an id other than 0
            // without a stored row adds nothing, and id 0 without a row is the group of members
            // without a department. Text that is no number also converts to 0 and lands in the
            // last case.
            if (department || dpId.toLongLong() != 0) {
                if (department && !department->departmentName.isEmpty())
                    text += department->departmentName + QStringLiteral("  ");
            } else {
                text += QStringLiteral("未分配部门  ");
            }
        }
    }
    if (const auto members = arrayOf(scMans)) {
        const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
        for (const QVariant &item : *members) {
            const QString mid = item.toMap().value(QStringLiteral("mid")).toString();
            const auto contact = hub && !mid.isEmpty() ? hub->contact(mid, coId()) : std::nullopt;
            if (contact && !contact->displayName.isEmpty())
                text += contact->displayName + QStringLiteral("  ");
        }
    }
    return text.isEmpty() ? kWholeCompany : text;
}

std::optional<QList<std::shared_ptr<DepartmentData>>> NoticeData::getScDps() const
{
    const auto departments = arrayOf(scDps);
    if (!departments)
        return std::nullopt;
    QList<std::shared_ptr<DepartmentData>> out;
    for (const QVariant &item : *departments) {
        // Departments that are not stored are skipped, so the result can be shorter than the
        // scope, or empty without being null.
        if (auto department = storedDepartment(item.toMap().value(QStringLiteral("dpId"))))
            out.append(department);
    }
    return out;
}

std::optional<QList<std::shared_ptr<ContactData>>> NoticeData::getScMans() const
{
    const auto members = arrayOf(scMans);
    if (!members)
        return std::nullopt;
    QList<std::shared_ptr<ContactData>> out;
    for (const QVariant &item : *members) {
        if (auto contact = ContactData::getContact(item.toMap().value(QStringLiteral("mid")).toString(), coId()))
            out.append(contact);
    }
    return out;
}

void NoticeData::setupFromSenderModel()
{
    // Transport ids start at 1 here; with a lower one the files text is emptied, whatever it held
    // before.
    files = relateTransportId >= 1 ? PelmoFileUploadModule::files(qint64(relateTransportId)) : QString();
    // No break on the first match, so with pictures A and B imgUrl ends as B's. When no file is a
    // picture, imgUrl keeps its value.
    for (const auto &file : RecordJson::fileModels(files)) {
        if (file->isImage())
            imgUrl = file->url;
    }
    local = true;
}

void NoticeData::uploadFinish(const NoticeData &answered)
{
    // The id is part of createPrimaryKey(), so a key made while it was 0 does not match the one
    // made after this.
    id = answered.id;
}
