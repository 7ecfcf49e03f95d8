#pragma once

// The layout context of a reply row: its author and the member replied to.
// Travels to the parser delegates inside a QVariant.

#include "ContactNameLookupProtocol.h"

#include <QMetaType>
#include <QVariant>
#include <memory>
#include <optional>

class TextTitleParserContext {
public:
    std::optional<ContactNameEntry> from;
    std::optional<ContactNameEntry> to;

    // context:toMid: (author, member replied to), wrapped for a label.
    static QVariant context(const std::optional<ContactNameEntry> &from, const std::optional<ContactNameEntry> &to);
    // The context inside a label's context value; null for anything else.
    static std::shared_ptr<TextTitleParserContext> fromVariant(const QVariant &value);
};

Q_DECLARE_METATYPE(std::shared_ptr<TextTitleParserContext>)
