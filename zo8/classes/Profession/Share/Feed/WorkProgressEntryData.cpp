#include "WorkProgressEntryData.h"

#include "WorkProgressEntrySupport.h"

#include "component/text/MentionText.h"

QString WorkProgressEntryData::contentValue() const
{
    return MentionText::shownText(content);
}

QVariant WorkProgressEntryData::context() const
{
    return WorkProgressEntrySupport::replyContext(*this, isRootEntry(), m_context);
}
