/*
 * Builds the keys of colleague rows, turns a colleague's profile into page rows, and reports
 * stored or deleted rows to the contact module. Labels are parsed once and cached, whereas
 * attachments are parsed on each call. The page builders return ordered lists of one-entry maps
 * and leave out fields without a value.
 */
#include "CompanyContactData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/ContactModuleProtocol.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRJsonReader.h"

QVR_MODEL_DEFINE(CompanyContactData)
QVR_MODEL_DEFINE(ContactEmployeeData)
QVR_MODEL_DEFINE(NewContactData)

PELMO_DATABASE_TABLE(CompanyContactData)
PELMO_DATABASE_TABLE(NewContactData)

CompanyContactData::CompanyContactData() = default;
CompanyContactData::~CompanyContactData() = default;

FriendLabelList CompanyContactData::labels() const
{
    // The lambda hands over the label text only when the cache needs it. setLabels() fills the
    // same cache and does not write labelList.
    return m_labels.get([this] { return labelListValue(); });
}

void CompanyContactData::setLabels(const FriendLabelList &labels)
{
    m_labels.set(labels);
}

QString CompanyContactData::createPrimaryKey() const
{
    // Owner "7", member "9" and company "3" give "7+9+3". Without a company the key is "7+9+",
    // keeping its final plus; without a member it is "7+3". Stored rows are found by this exact
    // text, so changing the format would orphan them.
    QString key;
    for (const QString &part : {userMid(), mid, coId()}) {
        if (part.isEmpty())
            continue;
        key += part;
        key += QLatin1Char('+');
    }
    // The last part's "+" goes when a company id closes the key.
    if (!coId().isEmpty())
        key.chop(1);
    return key;
}

ContactEmployeeData::ContactEmployeeData() = default;
ContactEmployeeData::~ContactEmployeeData() = default;

std::optional<QVariantList> ContactEmployeeData::files() const
{
    // Unset text and text that is not an array both give nullopt. An array without objects gives
    // an empty list, and elements that are not objects are dropped.
    if (fileList.isNull())
        return std::nullopt;
    const QVariant value = QVRJsonReader::parse(QStringView(fileList));
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QVariantList out;
    for (const QVariant &element : value.toList())
        if (element.typeId() == QMetaType::QVariantMap)
            out.append(element);
    return out;
}

QVariantList ContactEmployeeData::contactEmployeeCount() const
{
    // The order here is the order of the rows. Each field gets its own map because a single
    // QVariantMap would sort the fields by name.
    const QList<QPair<QString, QString>> fields = {
        {QStringLiteral("displayName"), displayName()}, {QStringLiteral("jobnumber"), jobnumber},
        {QStringLiteral("position"), position},         {QStringLiteral("departmentName"), departmentNameValue()},
        {QStringLiteral("mobile"), mobileValue()},      {QStringLiteral("short_code"), short_code},
        {QStringLiteral("link_tele"), link_tele},       {QStringLiteral("email"), emailValue()},
        {QStringLiteral("birthday"), birthday},         {QStringLiteral("summary"), summary},
    };
    QVariantList rows;
    for (const auto &[name, value] : fields)
        if (NSStrUtil::notEmptyOrNull(value))
            rows.append(QVariantMap{{name, value}});
    return rows;
}

QVariantList ContactEmployeeData::detailedInformationCount(const QString &viewedMid) const
{
    QVariantList rows;
    // Marker row, with the same word as field and value; it comes first and is left out when
    // members view themselves. The viewedMid argument decides, not this record's mid.
    if (viewedMid != PelmoMainModuleProtocol::currentMid())
        rows.append(QVariantMap{{QStringLiteral("lab"), QStringLiteral("lab")}});
    const QList<QPair<QString, QString>> fields = {
        {QStringLiteral("departmentName"), departmentNameValue()},
        {QStringLiteral("mobile"), mobileValue()},
        {QStringLiteral("short_code"), short_code},
        {QStringLiteral("mSign"), mSignValue()},
    };
    for (const auto &[name, value] : fields)
        if (NSStrUtil::notEmptyOrNull(value))
            rows.append(QVariantMap{{name, value}});
    const auto attached = files();
    // Another marker row: it says only that attachments exist, and the caller gets them from
    // files().
    if (attached && !attached->isEmpty())
        rows.append(QVariantMap{{QStringLiteral("fileList"), QStringLiteral("fileList")}});
    return rows;
}

NewContactData::NewContactData() = default;
NewContactData::~NewContactData() = default;

void CompanyContactData::dbDidInserted(bool result)
{
    ContactData::dbDidInserted(result);
    // The index hears only of writes that succeeded, and only while a contact module exists.
    // NewContactData inherits these three hooks, so storing an application reports it here as
    // well.
    if (ContactModuleProtocol *module = ContactModuleProtocol::shared(); module && result)
        module->contactRowStored(*this);
}

void CompanyContactData::dbDidUpdated(bool result)
{
    ContactData::dbDidUpdated(result);
    if (ContactModuleProtocol *module = ContactModuleProtocol::shared(); module && result)
        module->contactRowStored(*this);
}

void CompanyContactData::dbDidIDeleted(bool result)
{
    ContactData::dbDidIDeleted(result);
    // The record itself is passed on, so its fields are still readable after its row is gone.
    if (ContactModuleProtocol *module = ContactModuleProtocol::shared(); module && result)
        module->contactRowDeleted(*this);
}
