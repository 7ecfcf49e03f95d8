/*
 * Looks up a reply's author and the member answered in the hub's contact store, and unpacks the
 * attachments for display. Without a hub, a member id or a known contact, title and logo fall back
 * to null text.
 */
#include "CRMMainReplyData.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/RecordJson.h"
#include "component/text/TextTitleParserContext.h"

QVR_MODEL_DEFINE(CRMMainReplyData)

namespace {
std::optional<PelmoContactSummary> mainReplier(const QString &mid, const QString &coId)
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    if (!hub || mid.isEmpty())
        return std::nullopt;
    return hub->contact(mid, coId);
}

// Unlike mainReplier, this still gives an entry for a member the store does not know, with the id
// and a null name.
std::optional<ContactNameEntry> mainReplierEntry(const QString &mid, const QString &coId)
{
    if (mid.isEmpty())
        return std::nullopt;
    const auto known = mainReplier(mid, coId);
    return ContactNameEntry{mid, known ? known->displayName : QString(), 0};
}
}  // namespace

CRMMainReplyData::CRMMainReplyData() = default;
CRMMainReplyData::~CRMMainReplyData() = default;
CRMMainReplyData::CRMMainReplyData(const CRMMainReplyData &other) = default;
CRMMainReplyData &CRMMainReplyData::operator=(const CRMMainReplyData &other) = default;

QVariant CRMMainReplyData::context() const
{
    // Built once, so later changes to mid or up_mid do not show in it; a copy of the reply carries
    // the built value along.
    if (!m_context.isValid())
        m_context = TextTitleParserContext::context(mainReplierEntry(mid, coId()), mainReplierEntry(up_mid, coId()));
    return m_context;
}

QString CRMMainReplyData::displayTitle() const
{
    const auto known = mainReplier(mid, coId());
    return known ? known->displayName : QString();
}

PelmoImageStruct CRMMainReplyData::displayImage() const
{
    const auto known = mainReplier(mid, coId());
    return PelmoImageStruct::imageStruct(0, known ? known->mLogo : QString());
}

QVariantList CRMMainReplyData::displayFiles() const
{
    QVariantList out;
    for (const QVariant &item : RecordJson::list(files)) {
        // Array items that are not objects are skipped.
        if (item.typeId() == QMetaType::QVariantMap)
            out.append(item);
    }
    return out;
}
