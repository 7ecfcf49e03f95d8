/*
 * Answers a rich-text parser's questions with fixed values and one lookup. Links and titles are
 * left empty here, and a subclass such as TitleOneTextParserHandle overrides them, reusing the
 * colour and title format. The name check asks the store registered in ContactNameLookupProtocol
 * at each call, so a store registered later takes effect without any set-up here.
 */
#include "BaseTextParserHandle.h"

#include "ContactNameLookupProtocol.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "UIKit/RichText/MatchParser.h"
#include "UIKit/SettingColor.h"
#include "utils/ChosenFontScale.h"
#include "ui/UIStyle.h"

BaseTextParserHandle *BaseTextParserHandle::shareHandle()
{
    static BaseTextParserHandle *handle = new BaseTextParserHandle();
    return handle;
}

QColor BaseTextParserHandle::keywordColor()
{
    return SettingColor::colorWithIntegerValue(0x576B95, 1);
}

QTextCharFormat BaseTextParserHandle::titleFormat(const QColor &color)
{
    // 14 points at the standard size; the names grow with the chosen size
    // as the reply texts beside them do.
    QTextCharFormat format;
    format.setFont(ChosenFontScale::font(14.0),
                   QTextCharFormat::FontPropertiesAll);
    format.setForeground(color);
    return format;
}

// The same text for every context, because nothing this class makes depends on it.
// TitleOneTextParserHandle, whose title does, adds the member's mid to its key.
QString BaseTextParserHandle::primaryKey(const QVariant &context)
{
    (void)context;
    return QStringLiteral("BaseTextParserHandle");
}

std::optional<QVRAttributedString> BaseTextParserHandle::createTitle(const QVariant &context)
{
    (void)context;
    return std::nullopt;
}

void BaseTextParserHandle::addLink(MatchParser *parser, const LinkStyle &link)
{
    (void)parser;
    (void)link;
}

void BaseTextParserHandle::initParser(MatchParser *parser)
{
    parser->keyWorkColor = keywordColor();
}

bool BaseTextParserHandle::atCallback(const QString &name)
{
    const ContactNameLookupProtocol *store = ContactNameLookupProtocol::shared();
    // Without a registered store no name is accepted, and an empty name never reaches the store.
    if (!store || name.isEmpty())
        return false;
    return store->isKnownName(PelmoMainModuleProtocol::currentMid(), name);
}
