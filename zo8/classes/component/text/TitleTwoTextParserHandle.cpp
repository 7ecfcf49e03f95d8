/*
 * Builds the "author回复name:" title and the name links that lie over it. _createTitle does the work
 * for both uses: createTitle takes the finished string, while addLink runs it again just to
 * collect the names and computes the link ranges from their lengths. Any change to the order or
 * wording of the pieces must therefore be matched in addLink.
 */
#include "TitleTwoTextParserHandle.h"

#include "Foundation/NSStrUtil.h"
#include "TextTitleParserContext.h"
#include "UIKit/RichText/MatchParser.h"

TitleTwoTextParserHandle *TitleTwoTextParserHandle::shareHandle()
{
    static TitleTwoTextParserHandle *handle = new TitleTwoTextParserHandle();
    return handle;
}

QString TitleTwoTextParserHandle::primaryKey(const QVariant &context)
{
    const auto ctx = TextTitleParserContext::fromVariant(context);
    // A missing member or null mid becomes "(null)", while an empty mid stays empty in the key.
    const QString from = (ctx && ctx->from && !ctx->from->mid.isNull()) ? ctx->from->mid : QStringLiteral("(null)");
    const QString to = (ctx && ctx->to && !ctx->to->mid.isNull()) ? ctx->to->mid : QStringLiteral("(null)");
    return QStringLiteral("TitleTwoTextParserHandle+%1+%2").arg(from, to);
}

std::optional<QVRAttributedString> TitleTwoTextParserHandle::_createTitle(const QVariant &context, QString *string1,
                                                                          QString *string2)
{
    const auto ctx = TextTitleParserContext::fromVariant(context);
    if (!ctx || !ctx->from || NSStrUtil::isEmptyOrNull(ctx->from->mid))
        return std::nullopt;
    QVRAttributedString title;
    const QString author = ctx->from->displayName;
    // Without an author name the replied-to name is left out as well, and the title is just ":".
    if (!author.isEmpty()) {
        title.append(author, titleFormat(keywordColor()));
        if (string1)
            string1->append(author);
        if (ctx->to && NSStrUtil::notEmptyOrNull(ctx->to->mid) && !ctx->to->displayName.isEmpty()) {
            title.append(QStringLiteral("回复"), titleFormat(Qt::black));
            title.append(ctx->to->displayName, titleFormat(keywordColor()));
            if (string2)
                string2->append(ctx->to->displayName);
        }
    }
    title.append(QStringLiteral(":"), titleFormat(Qt::black));
    return title;
}

std::optional<QVRAttributedString> TitleTwoTextParserHandle::createTitle(const QVariant &context)
{
    return _createTitle(context, nullptr, nullptr);
}

void TitleTwoTextParserHandle::addLink(MatchParser *parser, const LinkStyle &link)
{
    QString author;
    QString to;
    _createTitle(parser->context, &author, &to);
    if (!author.isEmpty())
        parser->addLink(QVRTextRange{0, int(author.size())}, author, MatchParser::LinkTypeName, link);
    // The 2 is the length of "回复". For "Ann" and "Bob" the title is "Ann回复Bob:", with links at {0,
    // 3} and {5, 3}.
    if (!to.isEmpty())
        parser->addLink(QVRTextRange{int(author.size()) + 2, int(to.size())}, to, MatchParser::LinkTypeName, link);
}
