/*
 * Builds the "回复name:" title of a reply and makes the name in it a link. createTitle() and
 * addLink() both go through _createTitle(), so the linked name is the one shown.
 */
#include "TitleOneTextParserHandle.h"

#include "Foundation/NSStrUtil.h"
#include "TextTitleParserContext.h"
#include "UIKit/RichText/MatchParser.h"

TitleOneTextParserHandle *TitleOneTextParserHandle::shareHandle()
{
    static TitleOneTextParserHandle *handle = new TitleOneTextParserHandle();
    return handle;
}

QString TitleOneTextParserHandle::primaryKey(const QVariant &context)
{
    const auto ctx = TextTitleParserContext::fromVariant(context);
    // A missing member and a null mid share the "(null)" key.
    const QString to = (ctx && ctx->to && !ctx->to->mid.isNull()) ? ctx->to->mid : QStringLiteral("(null)");
    return QStringLiteral("TitleOneTextParserHandle+%1").arg(to);
}

std::optional<QVRAttributedString> TitleOneTextParserHandle::_createTitle(const QVariant &context, QString *string1)
{
    const auto ctx = TextTitleParserContext::fromVariant(context);
    if (!ctx || !ctx->to || NSStrUtil::isEmptyOrNull(ctx->to->mid))
        return std::nullopt;
    QVRAttributedString title;
    const QString name = ctx->to->displayName;
    // With a mid but no display name the result is an empty title, not nullopt, and string1 stays
    // untouched.
    if (!name.isEmpty()) {
        title.append(QStringLiteral("回复"), titleFormat(Qt::black));
        title.append(name, titleFormat(keywordColor()));
        title.append(QStringLiteral(":"), titleFormat(Qt::black));
        if (string1)
            string1->append(name);
    }
    return title;
}

std::optional<QVRAttributedString> TitleOneTextParserHandle::createTitle(const QVariant &context)
{
    return _createTitle(context, nullptr);
}

void TitleOneTextParserHandle::addLink(MatchParser *parser, const LinkStyle &link)
{
    QString name;
    _createTitle(parser->context, &name);
    // The name starts at 2, after the two characters of "回复": "Anna" gets start 2 and length 4,
    // leaving the colon at 6 outside the link. A changed prefix needs a changed start.
    if (!name.isEmpty())
        parser->addLink(QVRTextRange{2, int(name.size())}, name, MatchParser::LinkTypeName, link);
}
