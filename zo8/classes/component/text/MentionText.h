#pragma once

// The text a reader sees for one that carries mention tokens: every
// "@[name:number]", "@[name：id]" and "@[标签：title：id]" shows as "@name"
// (or "@title"). The tokens' formats are fixed by what peers send.

#include <QString>

class MentionText {
public:
    static QString shownText(const QString &content);
};
