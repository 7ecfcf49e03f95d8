#pragma once

// Configures the MatchParser of one use (a label, a cell): a key part for
// the layout cache, a title put in front of the text, extra links, the
// parser's colours and switches, and whether an @name is a real person.

#include "QVRAttributedString.h"
#include "../QVRTextView.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class MatchParser;

class QVRMatchParserDelegate {
public:
    // Styles a link range of the styled text (highlights, for example).
    using LinkStyle = std::function<void(QVRAttributedString &text, QVRTextRange range)>;

    virtual ~QVRMatchParserDelegate() = default;

    // Names this delegate's configuration for the context in the layout
    // key; delegates that configure parsers differently answer differently.
    virtual QString primaryKey(const QVariant &context) = 0;
    // A title put in front of the text; none for no title.
    virtual std::optional<QVRAttributedString> createTitle(const QVariant &context) = 0;
    // Called after matching; may add caller links with MatchParser::addLink,
    // passing the style on.
    virtual void addLink(MatchParser *parser, const LinkStyle &link) = 0;
    // Sets colours and switches of a new parser.
    virtual void initParser(MatchParser *parser) = 0;
    // True makes the @name (given without "@") a link.
    virtual bool atCallback(const QString &name) = 0;
    // The chat variant of initParser; optional.
    virtual bool respondsToInitParserIntalk() const { return false; }
    virtual void initParserIntalk(MatchParser *parser) { (void)parser; }
};
