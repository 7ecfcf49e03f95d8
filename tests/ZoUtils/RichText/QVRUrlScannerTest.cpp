/*
 * Holds the address scanner to the regular expression from MatchParser, which serves as the
 * reference. Chosen, random and character-by-character texts go through expectSame(), which runs
 * both over the same text and compares the ranges they find. The last test instead gives very long
 * input to the scanner alone and states the expected result directly.
 */
#include "UIKit/RichText/MatchParser.h"
#include "UIKit/RichText/QVRUrlScanner.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

// What the address pattern itself finds; the scanner must agree exactly.
QList<QVRTextRange> patternMatches(const QString &text)
{
    // Ranges count UTF-16 units, as QString does, and come from left to right without overlapping.
    QList<QVRTextRange> found;
    auto it = MatchParser::regularForURL().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        found.append(QVRTextRange{int(m.capturedStart(0)), int(m.capturedLength(0))});
    }
    return found;
}

// Turns ranges into text such as "(2,10)", so a failure prints both lists in readable form. Order
// matters, and an empty list gives an empty string.
std::string show(const QList<QVRTextRange> &ranges)
{
    std::string out;
    for (const QVRTextRange &r : ranges)
        out += "(" + std::to_string(r.location) + "," + std::to_string(r.length) + ")";
    return out;
}

// A mismatch is recorded without ending the test, so the loops below check HasFailure()
// themselves.
void expectSame(const QString &text)
{
    const QList<QVRTextRange> expected = patternMatches(text);
    const QList<QVRTextRange> got = QVRUrlScanner::findAll(text);
    EXPECT_EQ(show(got), show(expected)) << "text: " << text.toStdString();
}

}  // namespace

TEST(QVRUrlScannerTest, AgreesWithThePatternOnChosenTexts)
{
    const char *const texts[] = {
        "方案见 www.example.com/doc/123 谢谢",
        "https://zo8.example.cn/task?id=42 这个任务",
        "ftp://10.0.0.1:21/a 和 1234.5.6.7 和 1.2.3.4567",
        "www.example.com.cn 与 a.community 与 x.co 与 a.b.c.d.net:8080!x",
        "HTTP://WWW.EXAMPLE.COM/Path 与 Mail.Example.ORG",
        "a.-b.com a-b.c-d.cn www.a 与 www.com.com",
        "see a.com!@#（x） and b.org，好 and c.net\u3000d",
        "git://x.io irc6://y.tv telnet://z.museum smb://host.travel:99999/",
        "http://nothing here 和 http:// 和 ://a.com",
        "…a.b.c.d.e.f.g.h.i.j.com…",
        "http://127.0.0.1:18080/news/weekly.html 与 1.2.3.4:8 与 1.2.3.45678:99999x 与 1.2.3.4:/a",
        "weekly.html a.comx a.com-b a.co.uk:80/x a.c\u212Am x.com\u212A b.cn\u017F",
    };
    // The table holds UTF-8 bytes, so each entry is decoded before scanning.
    for (const char *text : texts)
        expectSame(QString::fromUtf8(text));
}

TEST(QVRUrlScannerTest, AgreesWithThePatternOnRandomTexts)
{
    // Pieces that exercise every branch: schemes, www, dots and dashes,
    // digits for addresses, top-level domains, ports, paths, and the
    // characters that may or may not trail a host (case folds included).
    const QStringList pieces{
        "a", "w", "www.", ".", ".", "-", "/", "com", "cn", "co", "c", "n", "1", "12", "255", ":", ":80", " ",
        "http://", "HTTPS://", "ftp:", "(", "（", "）", "中", "，", "!", "@", "?", "#", "=", "\u212A", "\u017F",
        "\uFF19", "\u0661", "\u2003", "\u00A0", "\u180E", "😀", "𝟏", "M", "E", "travel", "ORG", "io", "k", "s",
        "se", "\\", "'", "\n", "html", "ht", ":18080",
    };
    // The fixed seed produces the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(20);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        // The upper bound is exclusive: a text has 1 to 13 pieces.
        const int count = int(random.bounded(1, 14));
        for (int i = 0; i < count; ++i)
            text += pieces[int(random.bounded(pieces.size()))];
        expectSame(text);
        // Stops at the first bad text instead of printing thousands of similar failures.
        if (HasFailure())
            return;
    }
}

TEST(QVRUrlScannerTest, AgreesWithThePatternOnEveryCharacter)
{
    // Each character of the basic plane and the digits and faces beyond it,
    // as part of a label, of an address, of a path and as a trailer.
    for (char32_t c = 1; c < 0x1F650; ++c) {
        // Skips the surrogates, which are not characters by themselves. Beyond the basic plane,
        // only U+1D7CE to U+1D7FF and U+1F600 to U+1F64F remain.
        if ((c >= 0xD800 && c < 0xE000) || (c >= 0x10000 && c < 0x1D7CE) || (c >= 0x1D800 && c < 0x1F600))
            continue;
        // Characters beyond the basic plane take two UTF-16 units, so they also test that
        // positions after them are counted properly.
        const QString ch = QString::fromUcs4(&c, 1);
        for (const QString &text : {QStringLiteral("x") + ch + QStringLiteral(".com"),
                                    QStringLiteral("1.2.3.") + ch + QStringLiteral("9"),
                                    QStringLiteral("a.com") + ch + QStringLiteral("x"),
                                    QStringLiteral("a.com/") + ch})
            expectSame(text);
        if (HasFailure())
            return;
    }
}

TEST(QVRUrlScannerTest, LongHostileRunsAreScanned)
{
    // 32,000 characters of one-letter labels with no top-level domain at the end, so nothing may
    // match.
    QString hostile;
    for (int i = 0; i < 16000; ++i)
        hostile += QStringLiteral("a.");
    EXPECT_TRUE(QVRUrlScanner::findAll(hostile).isEmpty());
    const QString tail = hostile + QStringLiteral("com");
    const QList<QVRTextRange> found = QVRUrlScanner::findAll(tail);
    // Adding "com" turns the whole run into one address, which must start at 0 and span all 32,003
    // characters. The assertion also guards the first() calls below against an empty list.
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().location, 0);
    EXPECT_EQ(found.first().length, tail.size());
}
