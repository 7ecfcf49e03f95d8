#pragma once

// Reply rows inside lists: the title name + "回复" + name + ":" naming the
// author and the member replied to, both names being name links.

#include "BaseTextParserHandle.h"

class TitleTwoTextParserHandle : public BaseTextParserHandle {
public:
    static TitleTwoTextParserHandle *shareHandle();

    QString primaryKey(const QVariant &context) override;
    std::optional<QVRAttributedString> createTitle(const QVariant &context) override;
    void addLink(MatchParser *parser, const LinkStyle &link) override;

    // Builds the title; the author's name is appended to string1 and the
    // replied-to name to string2.
    std::optional<QVRAttributedString> _createTitle(const QVariant &context, QString *string1, QString *string2);

protected:
    TitleTwoTextParserHandle() = default;
};
