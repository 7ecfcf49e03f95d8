/*
 * Identifies a reply by the number in its id, builds its JSON form and looks up names and logos
 * through the main module. Each lookup goes through replier, where a missing module or an empty
 * mid means no contact, so titles come back null and images get a null logo. The name context is
 * the one result kept between calls.
 */
#include "WorkCycleReplyData.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "component/text/TextTitleParserContext.h"

QVR_MODEL_DEFINE(WorkCycleReplyData)

WorkCycleReplyData::WorkCycleReplyData() = default;
WorkCycleReplyData::~WorkCycleReplyData() = default;
WorkCycleReplyData::WorkCycleReplyData(const WorkCycleReplyData &other) = default;
WorkCycleReplyData &WorkCycleReplyData::operator=(const WorkCycleReplyData &other) = default;

qint64 WorkCycleReplyData::replyNumber() const
{
    // Type decides first: a praise line is 0 even if its replyId holds digits.
    if (type == kPraiseType)
        return 0;
    bool ok = false;
    // " 12 " reads as 12, while "12a" fails to parse and gives 0.
    const qint64 number = replyId.trimmed().toLongLong(&ok);
    return ok ? number : 0;
}

bool WorkCycleReplyData::sameReply(const WorkCycleReplyData &other) const
{
    if (type == kPraiseType && other.type == kPraiseType)
        return true;
    // Values are compared, not text, so "012" and "12" match.
    return replyNumber() == other.replyNumber();
}

QVariantMap WorkCycleReplyData::replyDictionary() const
{
    QVariantMap out = BaseData::toDictionary();
    out.remove(QStringLiteral("transportStatus"));
    return out;
}

bool WorkCycleReplyData::couldInsertToDb(const QString &name) const
{
    return name != QLatin1String("context") && BaseData::couldInsertToDb(name);
}

namespace {
std::optional<PelmoContactSummary> replier(const QString &mid)
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    if (!hub || mid.isEmpty())
        return std::nullopt;
    return hub->contact(mid, QString());
}

std::optional<ContactNameEntry> nameEntry(const QString &mid)
{
    if (mid.isEmpty())
        return std::nullopt;
    const auto person = replier(mid);
    // An unknown person still gets an entry, with the mid and a null name.
    return ContactNameEntry{mid, person ? person->displayName : QString(), 0};
}
}  // namespace

QVariant WorkCycleReplyData::context() const
{
    // Kept after the first valid result, so mid and upReplyerId must be set before the first call.
    if (!m_context.isValid())
        m_context = TextTitleParserContext::context(nameEntry(mid), nameEntry(upReplyerId));
    return m_context;
}

QString WorkCycleReplyData::displayTitle() const
{
    const auto person = replier(mid);
    return person ? person->displayName : QString();
}

PelmoImageStruct WorkCycleReplyData::displayImage() const
{
    const auto person = replier(mid);
    return PelmoImageStruct::imageStruct(0, person ? person->mLogo : QString());
}
