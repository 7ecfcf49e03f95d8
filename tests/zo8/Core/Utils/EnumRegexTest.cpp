/*
 * Checks the mapping from picture size codes to image types, and a regular-expression helper that
 * must match the entire text.
 */
#include "Core/Utils/Enum.h"
#include "Core/Utils/RegexUtil.h"

#include <gtest/gtest.h>

TEST(Enum, PictureSizeCodes)
{
    for (qint64 code : {0LL, 501LL, 602LL, 9999LL}) {
        EXPECT_EQ(Enum::bigImageType(code), 1u);
        EXPECT_EQ(Enum::middleImageType(code), 2u);
    }
    // Big and middle ignore the code, but small depends on it: 501, 602 and 606 give 3, while 601
    // and 0 give 4.
    EXPECT_EQ(Enum::smallImageType(501), 3u);
    EXPECT_EQ(Enum::smallImageType(602), 3u);
    EXPECT_EQ(Enum::smallImageType(606), 3u);
    EXPECT_EQ(Enum::smallImageType(601), 4u);
    EXPECT_EQ(Enum::smallImageType(0), 4u);
}

// The phone number with a leading x contains a match but is rejected as a whole. A pattern that
// does not compile, such as "[", yields false.
TEST(RegexUtil, MatchesTheWholeTextOnly)
{
    struct Case {
        const char *pattern;
        QString text;
        bool match;
    };
    const Case cases[] = {
        {"[0-9]*", QStringLiteral("2024"), true},
        {"[0-9]*", QStringLiteral(""), true},
        {"[0-9]*", QStringLiteral("20a4"), false},
        {"1[0-9]{10}", QStringLiteral("13800138000"), true},
        {"1[0-9]{10}", QStringLiteral("x13800138000"), false},
        {"[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}", QStringLiteral("a.b@c.com"), true},
        {"[a-z]+", QStringLiteral("ABC"), false},
        {"(?i)[a-z]+", QStringLiteral("ABC"), true},
        {"[\\u4e00-\\u9fa5]{2,8}", QStringLiteral("张三"), true},
        {"[", QStringLiteral("["), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RegexUtil::regex(QLatin1String(c.pattern), c.text), c.match) << c.pattern << " / " << qPrintable(c.text);
    // A null text never matches, even though an empty one satisfies "[0-9]*" above.
    EXPECT_FALSE(RegexUtil::regex(QStringLiteral(".*"), QString()));
}
