/*
 * Turns a reply into what its record stores and what the screens show: JSON fields, a numeric id,
 * and a name and logo looked up through the hub. When the hub or the member id is absent the
 * lookup gives nothing, and the name or logo is left empty.
 */
#include "CRMVisitReplyData.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "component/text/TextTitleParserContext.h"

QVR_MODEL_DEFINE(CRMVisitReplyData)

namespace {
std::optional<PelmoContactSummary> person(const QString &mid, const QString &coId)
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    if (!hub || mid.isEmpty())
        return std::nullopt;
    return hub->contact(mid, coId);
}

std::optional<ContactNameEntry> nameEntry(const QString &mid, const QString &coId)
{
    if (mid.isEmpty())
        return std::nullopt;
    const auto known = person(mid, coId);
    // An unknown member still gets an entry, with an empty name; only an empty mid gives none.
    return ContactNameEntry{mid, known ? known->displayName : QString(), 0};
}
}  // namespace

CRMVisitReplyData::CRMVisitReplyData() = default;
CRMVisitReplyData::~CRMVisitReplyData() = default;
CRMVisitReplyData::CRMVisitReplyData(const CRMVisitReplyData &other) = default;
CRMVisitReplyData &CRMVisitReplyData::operator=(const CRMVisitReplyData &other) = default;

qint64 CRMVisitReplyData::replyNumber() const
{
    bool ok = false;
    // The text " 42 " gives 42, while "12a" and an empty id give 0.
    const qint64 number = replyId.trimmed().toLongLong(&ok);
    return ok ? number : 0;
}

QVariantMap CRMVisitReplyData::replyDictionary() const
{
    QVariantMap out = BaseData::toDictionary();
    out.remove(QStringLiteral("transportStatus"));
    // Written through type(), so an unset 0 goes out as 1.
    out.insert(QStringLiteral("type"), type());
    return out;
}

bool CRMVisitReplyData::couldInsertToDb(const QString &name) const
{
    return name != QLatin1String("context") && BaseData::couldInsertToDb(name);
}

QVariant CRMVisitReplyData::context() const
{
    // Built on the first call and then kept, so later changes of mid or upReplyerId do not alter
    // it.
    if (!m_context.isValid())
        m_context = TextTitleParserContext::context(nameEntry(mid, coId()), nameEntry(upReplyerId, coId()));
    return m_context;
}

QString CRMVisitReplyData::displayTitle() const
{
    const auto known = person(mid, coId());
    return known ? known->displayName : QString();
}

PelmoImageStruct CRMVisitReplyData::displayImage() const
{
    const auto known = person(mid, QString());
    return PelmoImageStruct::imageStruct(0, known ? known->mLogo : QString());
}
