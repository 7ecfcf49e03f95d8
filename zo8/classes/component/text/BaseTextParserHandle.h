#pragma once

// The parser delegate of the program's rich-text labels for plain texts:
// keyword colour 0x576B95, @names accepted when the contact store knows
// them, no title. One shared instance per class.

#include "UIKit/RichText/QVRMatchParserDelegate.h"

class BaseTextParserHandle : public QVRMatchParserDelegate {
public:
    static BaseTextParserHandle *shareHandle();

    QString primaryKey(const QVariant &context) override;
    std::optional<QVRAttributedString> createTitle(const QVariant &context) override;
    void addLink(MatchParser *parser, const LinkStyle &link) override;
    void initParser(MatchParser *parser) override;
    bool atCallback(const QString &name) override;

    // Keyword and name colour.
    static QColor keywordColor();
    // Title words: the system font of 14 points at the standard size (times
    // the chosen size / 16) in the colour.
    static QTextCharFormat titleFormat(const QColor &color);

protected:
    BaseTextParserHandle() = default;
};
