/*
 * Checks text and variants against regular expressions for mobile numbers, web addresses and
 * numbers. The expressions are function-local statics, compiled once on first use and shared by
 * later calls. The mobile and number checks must cover the whole text and get this from
 * anchoredPattern, while the web address check uses its own pattern as it stands.
 */
#include "QVRValidateUtil.h"

#include "NSStrUtil.h"
#include "QVRFoundationNumber.h"

#include <QRegularExpression>

namespace {

// An optional scheme with user information, a host name with a known
// top-level domain or a dotted IPv4 address, an optional port and path.
static const char16_t kWebAddressPattern[] = uR"QVR(((?:(http|https|Http|Https|rtsp|Rtsp):\/\/(?:(?:[a-zA-Z0-9\$\-\_\.\+\!\*\'\(\)\,\;\?\&\=]|(?:\%[a-fA-F0-9]{2})){1,64}(?:\:(?:[a-zA-Z0-9\$\-\_\.\+\!\*\'\(\)\,\;\?\&\=]|(?:\%[a-fA-F0-9]{2})){1,25})?\@)?)?((?:(?:[a-zA-Z0-9\x{00A0}-\x{D7FF}\x{F900}-\x{FDCF}\x{FDF0}-\x{FFEF}][a-zA-Z0-9\x{00A0}-\x{D7FF}\x{F900}-\x{FDCF}\x{FDF0}-\x{FFEF}\-]{0,64}\.)+(?:(?:aero|arpa|asia|a[cdefgilmnoqrstuwxz])|(?:biz|b[abdefghijmnorstvwyz])|(?:cat|com|coop|c[acdfghiklmnoruvxyz])|d[ejkmoz]|(?:edu|e[cegrstu])|f[ijkmor]|(?:gov|g[abdefghilmnpqrstuwy])|h[kmnrtu]|(?:info|int|i[delmnoqrst])|(?:jobs|j[emop])|k[eghimnprwyz]|l[abcikrstuvy]|(?:mil|mobi|museum|m[acdeghklmnopqrstuvwxyz])|(?:name|net|n[acefgilopruz])|(?:org|om)|(?:pro|p[aefghklmnrstwy])|qa|r[eosuw]|s[abcdeghijklmnortuvyz]|(?:tel|travel|t[cdfghjklmnoprtvwz])|u[agksyz]|v[aceginu]|w[fs]|(?:δοκιμή|испытание|рф|срб|טעסט|آزمایشی|إختبار|الاردن|الجزائر|السعودية|المغرب|امارات|بھارت|تونس|سورية|فلسطين|قطر|مصر|परीक्षा|भारत|ভারত|ਭਾਰਤ|ભારત|இந்தியா|இலங்கை|சிங்கப்பூர்|பரிட்சை|భారత్|ලංකා|ไทย|テスト|中国|中國|台湾|台灣|新加坡|测试|測試|香港|테스트|한국|xn\-\-0zwm56d|xn\-\-11b5bs3a9aj6g|xn\-\-3e0b707e|xn\-\-45brj9c|xn\-\-80akhbyknj4f|xn\-\-90a3ac|xn\-\-9t4b11yi5a|xn\-\-clchc0ea0b2g2a9gcd|xn\-\-deba0ad|xn\-\-fiqs8s|xn\-\-fiqz9s|xn\-\-fpcrj9c3d|xn\-\-fzc2c9e2c|xn\-\-g6w251d|xn\-\-gecrj9c|xn\-\-h2brj9c|xn\-\-hgbk6aj7f53bba|xn\-\-hlcj6aya9esc7a|xn\-\-j6w193g|xn\-\-jxalpdlp|xn\-\-kgbechtv|xn\-\-kprw13d|xn\-\-kpry57d|xn\-\-lgbbat1ad8j|xn\-\-mgbaam7a8h|xn\-\-mgbayh7gpa|xn\-\-mgbbh1a71e|xn\-\-mgbc0a9azcg|xn\-\-mgberp4a5d4ar|xn\-\-o3cw4h|xn\-\-ogbpf8fl|xn\-\-p1ai|xn\-\-pgbs0dh|xn\-\-s9brj9c|xn\-\-wgbh1c|xn\-\-wgbl6a|xn\-\-xkc2al3hye2a|xn\-\-xkc2dl3a5ee0h|xn\-\-yfro4i67o|xn\-\-ygbi2ammx|xn\-\-zckzah|xxx)|y[et]|z[amw]))|(?:(?:25[0-5]|2[0-4][0-9]|[0-1][0-9]{2}|[1-9][0-9]|[1-9])\.(?:25[0-5]|2[0-4][0-9]|[0-1][0-9]{2}|[1-9][0-9]|[1-9]|0)\.(?:25[0-5]|2[0-4][0-9]|[0-1][0-9]{2}|[1-9][0-9]|[1-9]|0)\.(?:25[0-5]|2[0-4][0-9]|[0-1][0-9]{2}|[1-9][0-9]|[0-9])))(?:\:\d{1,5})?)(\/(?:(?:[a-zA-Z0-9\x{00A0}-\x{D7FF}\x{F900}-\x{FDCF}\x{FDF0}-\x{FFEF}\;\/\?\:\@\&\=\#\~\-\.\+\!\*\'\(\)\,\_])|(?:\%[a-fA-F0-9]{2}))*)?(?:\b|$))QVR";

// Ignoring case lets host names and their endings match in capitals too. The scheme part is
// optional, so a bare host name with a listed ending also matches.
const QRegularExpression &webAddressExpression()
{
    static const QRegularExpression re(QString::fromUtf16(kWebAddressPattern),
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::DotMatchesEverythingOption);
    return re;
}

// hasMatch alone is content with a match anywhere in the text. Covering the whole text comes from
// the pattern, so callers must pass one built with anchoredPattern.
bool wholeMatch(const QRegularExpression &re, const QString &text)
{
    return re.match(text).hasMatch();
}

}  // namespace

// Accepts 11 digits starting with 1 if at least one pattern fits. "13812345678" fits the first: 1,
// then 38, then eight digits. "18312345678" fails there, as 183 is not in its ranges, but fits the
// second: 1, 83, one digit, then seven more. A number starting with 154 fits none. Spaces, dashes
// or a country prefix make the match fail.
bool QVRValidateUtil::isMobile(const QString &text)
{
    // anchoredPattern adds to the inner ^ and $: a plain $ also matches before a final newline,
    // while the added end anchor does not, so text with a trailing line break is refused.
    static const QRegularExpression patterns[] = {
        QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral(R"(^1(3[0-9]|5[0-35-9]|8[0125-9]|7[0-9])\d{8}$)"))),
        QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral(R"(^1(34[0-8]|(3[5-9]|5[017-9]|8[2378]|47)\d)\d{7}$)"))),
        QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral(R"(^1((33|53|8[09])[0-9]|349)\d{7}$)"))),
        QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral(R"(^1(3[0-2]|5[256]|8[56])\d{8}$)"))),
    };
    if (text.isEmpty())
        return false;
    for (const QRegularExpression &re : patterns) {
        if (wholeMatch(re, text))
            return true;
    }
    return false;
}

bool QVRValidateUtil::isURL(const QVariant &text)
{
    // Only a variant that really holds a QString is examined; other types are refused rather than
    // converted to text.
    if (text.typeId() != QMetaType::QString || NSStrUtil::isEmptyOrNull(text))
        return false;
    return webAddressExpression().match(text.toString()).hasMatch();
}

bool QVRValidateUtil::isNumber(const QVariant &value)
{
    // Variants that already count as numbers pass here; only strings go on to the pattern.
    if (QVRFoundationNumber::isNumber(value))
        return true;
    if (value.typeId() != QMetaType::QString)
        return false;
    // Text must start and end with a digit, so "12" passes while "-5", "+5" and the empty string
    // do not.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+(.[0-9]+)?")));
    return wholeMatch(re, value.toString());
}

// Accepts digits of which at least one is not zero: "007" and "10" pass, "0" and "000" do not. The
// length is not limited, so a text that passes may still be too large for an integer type.
bool QVRValidateUtil::isUInteger(const QString &text)
{
    // Only null text stops here; empty text that is not null fails in the pattern, which needs a
    // digit.
    if (text.isNull())
        return false;
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("^[0-9]*[1-9][0-9]*$")));
    return wholeMatch(re, text);
}
