/*
 * Wraps the two people of a reply row in a shared pointer inside a QVariant, so copies of the
 * variant refer to one context object.
 */
#include "TextTitleParserContext.h"

QVariant TextTitleParserContext::context(const std::optional<ContactNameEntry> &from,
                                         const std::optional<ContactNameEntry> &to)
{
    auto ctx = std::make_shared<TextTitleParserContext>();
    ctx->from = from;
    ctx->to = to;
    return QVariant::fromValue(ctx);
}

std::shared_ptr<TextTitleParserContext> TextTitleParserContext::fromVariant(const QVariant &value)
{
    // Other contents, an empty variant included, give null, which callers must check.
    if (!value.canConvert<std::shared_ptr<TextTitleParserContext>>())
        return nullptr;
    return value.value<std::shared_ptr<TextTitleParserContext>>();
}
