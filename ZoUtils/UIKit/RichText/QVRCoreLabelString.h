#pragma once

// Rich-text layout of a string with caching: a text is matched and laid out
// once per width, line limit, delegate configuration, font and chat flag,
// and its measured size is kept apart for row heights. Both caches are
// bounded (least recently used entries go first). Main thread only: the
// parsers are shared by every label that shows the same text.

#include "MatchParser.h"
#include "QVRStringSize.h"

#include <QFont>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QVRMatchParserDelegate;
class QVRMemoryCache;

class QVRCoreLabelString {
public:
    using Complete = std::function<void(const std::shared_ptr<MatchParser> &parser)>;

    // The parser of the string, from the layout cache or built and cached.
    static std::shared_ptr<MatchParser> calculate(const QString &string, const QFont &font, double width,
                                                  int numberOfLines, QVRMatchParserDelegate *delegate,
                                                  const QVariant &context, bool inTalk = false);
    // The measured size; complete (when given) receives the parser only when
    // the size was not cached yet.
    static std::shared_ptr<QVRStringSize> calculateSize(const QString &string, const QFont &font, double width,
                                                        int numberOfLines, QVRMatchParserDelegate *delegate,
                                                        const QVariant &context, const Complete &complete = {},
                                                        bool inTalk = false);
    // Drops the string's entries (plain and chat) from both caches.
    static void clearup(const QString &string, const QFont &font, double width, int numberOfLines,
                        QVRMatchParserDelegate *delegate, const QVariant &context);

    // The cache key: the MD5 of the layout key text.
    static QString cacheKey(const QString &string, const QFont &font, double width, int numberOfLines,
                            QVRMatchParserDelegate *delegate, const QVariant &context, bool inTalk);

    static QVRMemoryCache &shareCache();
    static QVRMemoryCache &shareHegihtCache();
};
