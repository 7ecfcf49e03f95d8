#include "ContactData.h"

#include <QHash>

#include <mutex>

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Database/datastorage/db/QVRDBMapper.h"

QVR_MODEL_DEFINE(ContactData)
QVR_MODEL_DEFINE(CachedContactData)

PELMO_DATABASE_TABLE(CachedContactData)

namespace {

QVRDBMapper *contactDataDatabase()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

}  // namespace

ContactData::ContactData() = default;
ContactData::~ContactData() = default;

ContactData::ContactData(const ContactData &other)
    : UserInfoData(other)
    , selected(other.selected)
    , isUnSelect(other.isUnSelect)
{
    m_isGetDetail.store(other.m_isGetDetail.load());
    m_getDetailCallback = other.getDetailCallback();
}

ContactData &ContactData::operator=(const ContactData &other)
{
    if (this == &other)
        return *this;
    UserInfoData::operator=(other);
    selected = other.selected;
    isUnSelect = other.isUnSelect;
    m_isGetDetail.store(other.m_isGetDetail.load());
    setGetDetailCallback(other.getDetailCallback());
    return *this;
}

void ContactData::getDetail() const
{
    if (m_isGetDetail.exchange(true))
        return;
    const DetailCallback callback = getDetailCallback();
    if (callback)
        callback();
}

ContactData::DetailCallback ContactData::getDetailCallback() const
{
    std::lock_guard<std::mutex> guard(m_callbackLock);
    return m_getDetailCallback;
}

void ContactData::setGetDetailCallback(DetailCallback callback)
{
    std::lock_guard<std::mutex> guard(m_callbackLock);
    m_getDetailCallback = std::move(callback);
}

void ContactData::installDetailLoader(const std::shared_ptr<ContactData> &record)
{
    if (!record)
        return;
    std::weak_ptr<ContactData> weak = record;
    record->setGetDetailCallback([weak] {
        const auto self = weak.lock();
        if (!self)
            return;
        QVRDBMapper *db = self->getUsingQVRDBMapper();
        const QVRRecordClass *cls = QVRRecordClass::forRecord(*self);
        if (db && cls) {
            const auto rows = db->searchBase(*cls, QVRDBWhere(QStringLiteral("primaryKey=?"), {self->primaryKeyValue()}),
                                             QString(), 0, 1, QString(), false);
            if (const auto row = rows.isEmpty() ? nullptr : std::dynamic_pointer_cast<QVRJsonModel>(rows.first()))
                self->copyData(*row);
        }
        // The row had no loader, so the copy leaves none; the record is
        // complete (or stays light for good).
        self->setGetDetailCallback(nullptr);
    });
}

void ContactData::getDetails(const QList<std::shared_ptr<ContactData>> &records)
{
    // Lists of one company share their records (the contacts tab, a picker,
    // a department's page, a reload asked for by an update), and each groups
    // off the main thread: one completion at a time, so that none reads a
    // record another is overwriting, and a record seen complete here is
    // whole, not still being written.
    static std::mutex completing;
    std::lock_guard guard(completing);
    QHash<const QVRRecordClass *, QList<std::shared_ptr<ContactData>>> light;
    for (const auto &record : records)
        if (record && !record->isGetDetail() && record->getDetailCallback())
            if (const QVRRecordClass *cls = QVRRecordClass::forRecord(*record))
                light[cls].append(record);
    constexpr qsizetype kChunk = 500;
    for (auto it = light.cbegin(); it != light.cend(); ++it) {
        const QList<std::shared_ptr<ContactData>> &list = it.value();
        QVRDBMapper *db = list.first()->getUsingQVRDBMapper();
        if (!db)
            continue;
        for (qsizetype from = 0; from < list.size(); from += kChunk) {
            const auto part = list.mid(from, kChunk);
            QHash<QString, std::shared_ptr<QVRJsonModel>> rows;
            const auto read = [&](const QString &column, const QVariantList &keys) {
                if (keys.isEmpty())
                    return;
                QString marks = QStringLiteral("?");
                marks += QStringLiteral(",?").repeated(keys.size() - 1);
                for (const auto &row : db->searchBase(*it.key(), QVRDBWhere(QStringLiteral("%1 in (%2)").arg(column, marks), keys),
                                                      QString(), 0, 0, QString(), false))
                    if (auto model = std::dynamic_pointer_cast<ContactData>(row))
                        rows.insert(model->primaryKeyValue(), model);
            };
            // A rowid is one seek where a key is two (its index, then the
            // row). A row replaced since the light read has a new rowid, or
            // its rowid now holds another key: those go by key.
            QVariantList rowids;
            for (const auto &record : part)
                if (record->rowid() > 0)
                    rowids.append(record->rowid());
            read(QStringLiteral("rowid"), rowids);
            QVariantList keys;
            for (const auto &record : part)
                if (!rows.contains(record->primaryKeyValue()))
                    keys.append(record->primaryKeyValue());
            read(QStringLiteral("primaryKey"), keys);
            for (const auto &record : part) {
                // A record completed meanwhile by its own reader is left alone.
                if (record->m_isGetDetail.exchange(true))
                    continue;
                if (const auto row = rows.value(record->primaryKeyValue())) {
                    const auto *full = dynamic_cast<const ContactData *>(row.get());
                    if (!full || !record->takeRow(*full))
                        record->copyData(*row);
                }
                record->m_isGetDetail.store(true);
                record->setGetDetailCallback(nullptr);
            }
        }
    }
}

PelmoImageStruct ContactData::displayImage() const
{
    return PelmoImageStruct::imageStruct(0, QStringLiteral("%1&th=%2").arg(mLogoValue()).arg(4));
}

QVariantMap ContactData::toDictionary() const
{
    QVariantMap out = BaseData::toDictionary();
    out.insert(QStringLiteral("primaryKey"), primaryKeyValue());
    return out;
}

bool ContactData::couldInsertToDb(const QString &name) const
{
    return UserInfoData::couldInsertToDb(name) && name != QLatin1String("selected");
}

bool ContactData::propertyCouldCopy(const QString &name) const
{
    // Both picker marks belong to the record shown, not to the row it is
    // completed from.
    return UserInfoData::propertyCouldCopy(name) && name != QLatin1String("selected")
           && name != QLatin1String("isUnSelect");
}

std::shared_ptr<QVRDBRecord> ContactData::loadSingle(const QVRRecordClass &cls, const QString &condition,
                                                     const QVariantList &values)
{
    QVRDBMapper *db = contactDataDatabase();
    if (!db)
        return nullptr;
    return db->searchSingle(cls, QVRDBWhere(condition, values), QString(), true);
}

void ContactData::loadSingleAsync(const QVRRecordClass &cls, const QString &condition, const QVariantList &values,
                                  std::function<void(const std::shared_ptr<QVRDBRecord> &)> complete)
{
    QVRDBMapper *db = contactDataDatabase();
    if (!db) {
        if (complete)
            complete(nullptr);
        return;
    }
    db->searchCallback(cls, QVRDBWhere(condition, values), QString(), 0, 1,
                       [complete](QVRDBMapper::Records rows) {
                           if (complete)
                               complete(rows.isEmpty() ? nullptr : rows.first());
                       },
                       true);
}

CachedContactData::CachedContactData() = default;
CachedContactData::~CachedContactData() = default;
