#pragma once

// Reply rows of detail screens: the title "回复" + name + ":" naming the
// member replied to, whose name is a name link.

#include "BaseTextParserHandle.h"

class TitleOneTextParserHandle : public BaseTextParserHandle {
public:
    static TitleOneTextParserHandle *shareHandle();

    QString primaryKey(const QVariant &context) override;
    std::optional<QVRAttributedString> createTitle(const QVariant &context) override;
    void addLink(MatchParser *parser, const LinkStyle &link) override;

    // Builds the title; the name used in it is appended to string1.
    std::optional<QVRAttributedString> _createTitle(const QVariant &context, QString *string1);

protected:
    TitleOneTextParserHandle() = default;
};
