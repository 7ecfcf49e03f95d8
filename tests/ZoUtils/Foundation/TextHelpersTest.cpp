/*
 * Pins down, largely through tables of inputs and results, the helpers that read, check and format
 * text, numbers and dates. Several have conventions of their own: number readers take the leading
 * part of a text and stop at the limits of the type, the word null counts as empty, and time
 * stamps are cut to whole seconds. The tests do not depend on one another, but some date checks
 * use the current clock and the local time zone.
 */
#include "Foundation/BaseTimeUtil.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRFoundationData.h"
#include "Foundation/QVRFoundationNumber.h"
#include "Foundation/QVRFoundationString.h"
#include "Foundation/QVRTimeUtilDate.h"
#include "Foundation/QVRValidateUtil.h"

#include <QDateTime>
#include <QRegularExpression>
#include <gtest/gtest.h>

struct EmptyCase {
    QVariant value;
    bool notEmpty;
    const char *what;
};

TEST(NSStrUtil, NotEmptyOrNullTable)
{
    // Numbers count as not empty, 0 and false included, while a map or a list counts as empty even
    // with contents. The words null and (null) are matched after trimming and only in lower case.
    const EmptyCase cases[] = {
        {QVariant(0), true, "number 0"},
        {QVariant(false), true, "JSON false is a number"},
        {QVariant(2.5), true, "double"},
        {QVariant(QStringLiteral("")), false, "empty text"},
        {QVariant(QString()), false, "null text"},
        {QVariant(QStringLiteral("  \t\n ")), false, "blanks and line ends"},
        {QVariant(QStringLiteral("null")), false, "null word"},
        {QVariant(QStringLiteral(" (null) ")), false, "(null) with blanks"},
        {QVariant(QStringLiteral("NULL")), true, "other case is text"},
        {QVariant(QStringLiteral(" a ")), true, "letter with blanks"},
        {QVariant(), false, "nothing"},
        {QVariant::fromValue(nullptr), false, "null object"},
        {QVariant(QVariantMap{{"a", 1}}), false, "a map"},
        {QVariant(QVariantList{1}), false, "a list"},
    };
    for (const EmptyCase &c : cases) {
        // The two functions must stay exact opposites for each row.
        EXPECT_EQ(NSStrUtil::notEmptyOrNull(c.value), c.notEmpty) << c.what;
        EXPECT_EQ(NSStrUtil::isEmptyOrNull(c.value), !c.notEmpty) << c.what;
    }
    EXPECT_FALSE(NSStrUtil::notEmptyOrNull(QStringLiteral("null")));
    EXPECT_TRUE(NSStrUtil::notEmptyOrNull(QStringLiteral("x")));
}

TEST(NSStrUtil, TrimNodeAndMimeTypes)
{
    // Only the outer blanks go; the one between a and b stays. A value that is not text gives a
    // null text.
    EXPECT_EQ(NSStrUtil::trimString(QStringLiteral(" a b \n")), "a b");
    EXPECT_TRUE(NSStrUtil::trimString(5).isNull());
    EXPECT_EQ(NSStrUtil::makeNode(12), "<node>12</node>");
    // The charset parameter after the semicolon must not prevent the match.
    EXPECT_TRUE(NSStrUtil::couldShow(QStringLiteral("text/html; charset=utf-8")));
    EXPECT_FALSE(NSStrUtil::couldShow(QStringLiteral("image/png")));
    EXPECT_TRUE(NSStrUtil::couldDownloadFile(QStringLiteral("application/pdf")));
    EXPECT_FALSE(NSStrUtil::couldDownloadFile(QStringLiteral("text/plain")));
    EXPECT_FALSE(NSStrUtil::couldDownloadFile(3));
}

TEST(QVRFoundationString, Md5AndReadings)
{
    // A null text hashes like zero bytes.
    EXPECT_EQ(QVRFoundationString::md5(QString()), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(QVRFoundationString::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(QVRFoundationString::md5(QString::fromUtf8("中")), QVRFoundationData::md5(QString::fromUtf8("中").toUtf8()));
    EXPECT_EQ(QVRFoundationData::md5(QByteArray("message digest")), "f96b697d7cb7938d525a2f31aaf161d0");
    // The text's UTF-8 up to its first NUL, broken surrogates as the UTF-8
    // conversion writes them.
    for (const QString &text : {QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), QString(QChar(0xD800)),
                                QStringLiteral("x") + QChar(0xDC00) + QStringLiteral("y"),
                                QStringLiteral("长文本 ") + QString(300, QChar(0x4E2D))}) {
        QByteArray bytes = text.toUtf8();
        // indexOf() returns -1 when there is no NUL, and the full size is kept then. With one,
        // "ab", NUL, "cd" is cut to "ab" before hashing.
        bytes.truncate(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));
        EXPECT_EQ(QVRFoundationString::md5(text), QVRFoundationData::md5(bytes)) << text.size();
    }

    // Leading blanks are skipped and reading stops at the first character that does not fit.
    // Values beyond the range stop at the limit, so 99999999999 gives 2147483647.
    EXPECT_EQ(QVRFoundationString::intValue(" 42abc"), 42);
    EXPECT_EQ(QVRFoundationString::intValue("99999999999"), std::numeric_limits<int>::max());
    EXPECT_EQ(QVRFoundationString::longLongValue("-9223372036854775808"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(QVRFoundationString::longLongValue("99999999999999999999"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(QVRFoundationString::unsignedLongLongValue("42"), 42u);
    EXPECT_EQ(QVRFoundationString::unsignedLongLongValue("18446744073709551615"), 18446744073709551615ull);
    // A minus sign wraps instead of giving 0: 2^64 - 2 is 18446744073709551614.
    EXPECT_EQ(QVRFoundationString::unsignedLongLongValue("-2"), 18446744073709551614ull);
    EXPECT_EQ(QVRFoundationString::longValue("12.9"), 12);
    EXPECT_DOUBLE_EQ(QVRFoundationString::doubleValue(" -1.5e2x"), -150.0);
    // An exponent mark without digits is ignored and the part before it counts.
    EXPECT_DOUBLE_EQ(QVRFoundationString::doubleValue("3e"), 3.0);
    EXPECT_DOUBLE_EQ(QVRFoundationString::doubleValue("abc"), 0.0);
    // Leading blanks and zeros are passed over until the 7 decides; "000" has no such digit and is
    // false.
    EXPECT_TRUE(QVRFoundationString::boolValue(" 007"));
    EXPECT_TRUE(QVRFoundationString::boolValue("true"));
    EXPECT_FALSE(QVRFoundationString::boolValue("000"));
    EXPECT_FALSE(QVRFoundationString::boolValue("no"));
    EXPECT_EQ(QVRFoundationNumber::length(QVariant(1234)), 4);
    EXPECT_EQ(QVRFoundationNumber::description(QVariant(1.5)), "1.5");
    EXPECT_EQ(QVRFoundationNumber::description(QVariant(12.0)), "12");
}

struct PatternCase {
    const char *text;
    bool expected;
};

TEST(QVRValidateUtil, MobileNumbers)
{
    // The accepted rows have exactly eleven digits; one more, one fewer or a letter at the end is
    // refused, and so is the prefix 128.
    const PatternCase cases[] = {
        {"13812345678", true}, {"15012345678", true}, {"17712345678", true}, {"18912345678", true},
        {"12812345678", false}, {"1381234567", false}, {"138123456789", false}, {"1381234567a", false},
        {"", false},
    };
    for (const PatternCase &c : cases)
        EXPECT_EQ(QVRValidateUtil::isMobile(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(QVRValidateUtil, WebAddresses)
{
    const PatternCase cases[] = {
        {"see http://example.com/path?a=1 for more", true},
        {"www.example.cn", true},
        {"https://user:pw@host.org:8080/x", true},
        {"visit 10.150.3.4 now", true},
        {"192.168.150.1", true},
        {"just words", false},
        {"   ", false},
        {"null", false},
        {"a.invalidtld", false},
    };
    for (const PatternCase &c : cases)
        EXPECT_EQ(QVRValidateUtil::isURL(QString::fromLatin1(c.text)), c.expected) << c.text;
    EXPECT_TRUE(QVRValidateUtil::isURL(QString::fromUtf8("网址：例子.中国")));
    EXPECT_FALSE(QVRValidateUtil::isURL(12));
}

TEST(QVRValidateUtil, Numbers)
{
    const PatternCase numbers[] = {
        {"12.5", true}, {"12a5", true}, {"12", true}, {"12.", false}, {"-3", false}, {"", false}, {".5", false},
    };
    for (const PatternCase &c : numbers)
        EXPECT_EQ(QVRValidateUtil::isNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
    // An actual number passes whatever its sign, although the text "-3" is refused above.
    EXPECT_TRUE(QVRValidateUtil::isNumber(-3));
    EXPECT_FALSE(QVRValidateUtil::isNumber(QVariantMap()));

    // Digits only, and at least one of them not zero: "007" passes, "000" does not.
    const PatternCase uintegers[] = {{"007", true}, {"000", false}, {"10", true}, {"1.0", false}, {"", false}};
    for (const PatternCase &c : uintegers)
        EXPECT_EQ(QVRValidateUtil::isUInteger(QString::fromLatin1(c.text)), c.expected) << c.text;
    EXPECT_FALSE(QVRValidateUtil::isUInteger(QString()));
}

TEST(BaseTimeUtil, StampsAreWholeSecondsTimes1000)
{
    // The cut goes towards zero, so -1500 gives -1000 and not -2000.
    const struct {
        qint64 msecs;
        qint64 stamp;
    } cases[] = {{1999, 1000}, {0, 0}, {999, 0}, {-1500, -1000}, {1700000000123, 1700000000000}};
    for (const auto &c : cases)
        EXPECT_EQ(QVRTimeUtilDate::timeIntervalSince1970MS(QDateTime::fromMSecsSinceEpoch(c.msecs)), c.stamp) << c.msecs;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(BaseTimeUtil::now().endsWith("000"));
    // 500 ms is cut to stamp 0, for which the year is reported as 0 and not 1970.
    EXPECT_EQ(QVRTimeUtilDate::year(QDateTime::fromMSecsSinceEpoch(500)), 0);
}

TEST(BaseTimeUtil, DateStampsAndComponents)
{
    // Space padding, not zeros: 5 January 2026 reads "2026 1 5".
    EXPECT_EQ(QString::asprintf("%4d%2d%2d", 2026, 1, 5), "2026 1 5");
    const QDate today = QDate::currentDate();
    const QString stamp = BaseTimeUtil::nowString();
    // If midnight passes between the two readings of the date, the expected value is unclear and
    // the check is skipped.
    if (QDate::currentDate() == today) {
        EXPECT_EQ(stamp, QString::asprintf("%4d%2d%2d", today.year(), today.month(), today.day()));
    }
    // Eight characters for the padded date (4 + 2 + 2), an underscore, then one to six digits.
    static const QRegularExpression randomForm(QStringLiteral("^.{8}_\\d{1,6}$"));
    EXPECT_TRUE(randomForm.match(BaseTimeUtil::nowStringWithRandom()).hasMatch());

    // A stamp of 0 stands for no date, so there are no components.
    EXPECT_FALSE(BaseTimeUtil::getComponent(0).has_value());
    const auto before1970 = BaseTimeUtil::getComponent(-1500);
    ASSERT_TRUE(before1970.has_value());
    // -1500 ms is cut to -1 s. Which day and year that falls in depends on the local time zone, so
    // the expected values come from Qt's own conversion.
    const QDateTime expected = QDateTime::fromSecsSinceEpoch(-1).toLocalTime();
    EXPECT_EQ(before1970->year, expected.date().year());
    EXPECT_EQ(before1970->second, expected.time().second());
    EXPECT_EQ(before1970->day, expected.date().day());

    // 5 January 2026 12:00 local time was a Monday in week 2 (Sunday-first weeks).
    const QDateTime monday(QDate(2026, 1, 5), QTime(12, 0, 7));
    // The extra 999 ms must not carry over: the second stays 7.
    const auto c = BaseTimeUtil::getComponent(monday.toMSecsSinceEpoch() + 999);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->year, 2026);
    EXPECT_EQ(c->month, 1);
    EXPECT_EQ(c->day, 5);
    EXPECT_EQ(c->hour, 12);
    EXPECT_EQ(c->second, 7);
    // Weekdays count from Sunday as 1, so Monday is 2. 1 January 2026 was a Thursday; week 1
    // therefore ended on Saturday the 3rd and week 2 began on Sunday the 4th.
    EXPECT_EQ(c->weekday, 2);
    EXPECT_EQ(c->weekOfYear, 2);
    EXPECT_EQ(QVRTimeUtilDate::minute(monday), 0);
}
