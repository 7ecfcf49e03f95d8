#include "QVRUrlScanner.h"

#include <array>
#include <vector>

namespace {

// The address pattern is matched without regard to case, so the Kelvin sign
// and the long s count as the letters k and s.
char16_t fold(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return char16_t(c - u'A' + u'a');
    if (c == 0x212A)
        return u'k';
    if (c == 0x017F)
        return u's';
    return c;
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isLetterOrDigit(char16_t c)
{
    const char16_t f = fold(c);
    return (f >= u'a' && f <= u'z') || isAsciiDigit(c);
}

// [a-zA-Z0-9.]
bool isPrefixChar(char16_t c)
{
    return isLetterOrDigit(c) || c == u'.';
}

// [a-zA-Z0-9-]
bool isLabelChar(char16_t c)
{
    return isLetterOrDigit(c) || c == u'-';
}

// [a-zA-Z0-9./,;?'+&%$#=~_-]
bool isPathChar(char16_t c)
{
    if (isLetterOrDigit(c))
        return true;
    switch (c) {
    case u'.': case u'/': case u',': case u';': case u'?': case u'\'': case u'+': case u'&':
    case u'%': case u'$': case u'#': case u'=': case u'~': case u'_': case u'-':
        return true;
    default:
        return false;
    }
}

// \s with Unicode properties: the separators and the horizontal and
// vertical spaces.
bool isUnicodeSpace(char32_t c)
{
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || c == 0x180E)
        return true;
    return (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F
           || c == 0x3000;
}

// What may follow a host when no path does: anything but Han characters,
// spaces, letters, digits and the address punctuation.
bool isTrailerChar(char32_t c)
{
    if (c >= 0x4E00 && c <= 0x9FA5)
        return false;
    if (isUnicodeSpace(c))
        return false;
    if (c <= 0xFFFF && isLetterOrDigit(char16_t(c)))
        return false;
    switch (c) {
    case U'.': case U'/': case U',': case U';': case U'(': case U')': case U'?': case U'<': case U'=':
    case U'\\': case U'*': case U'\'': case U'+': case U'&': case U'%': case U'$': case U'#': case U'~':
    case U'_': case U'-': case U'（': case U'）':
        return false;
    default:
        return true;
    }
}

// Top-level domains in the pattern's order: the first that fits wins.
const char *const kTopLevel[] = {
    "top", "com", "net", "org", "edu", "gov", "int", "mil", "cn", "tel", "biz", "cc", "tv", "info", "name", "hk",
    "mobi", "asia", "cd", "travel", "pro", "museum", "coop", "aero", "ad", "ae", "af", "ag", "ai", "al", "am",
    "an", "ao", "aq", "ar", "as", "at", "au", "aw", "az", "ba", "bb", "bd", "be", "bf", "bg", "bh", "bi", "bj",
    "bm", "bn", "bo", "br", "bs", "bt", "bv", "bw", "by", "bz", "ca", "cc", "cf", "cg", "ch", "ci", "ck", "cl",
    "cm", "cn", "co", "cq", "cr", "cu", "cv", "cx", "cy", "cz", "de", "dj", "dk", "dm", "do", "dz", "ec", "ee",
    "eg", "eh", "es", "et", "ev", "fi", "fj", "fk", "fm", "fo", "fr", "ga", "gb", "gd", "ge", "gf", "gh", "gi",
    "gl", "gm", "gn", "gp", "gr", "gt", "gu", "gw", "gy", "hk", "hm", "hn", "hr", "ht", "hu", "id", "ie", "il",
    "in", "io", "iq", "ir", "is", "it", "jm", "jo", "jp", "ke", "kg", "kh", "ki", "km", "kn", "kp", "kr", "kw",
    "ky", "kz", "la", "lb", "lc", "li", "lk", "lr", "ls", "lt", "lu", "lv", "ly", "ma", "mc", "md", "mg", "mh",
    "ml", "mm", "mn", "mo", "mp", "mq", "mr", "ms", "mt", "mv", "mw", "mx", "my", "mz", "na", "nc", "ne", "nf",
    "ng", "ni", "nl", "no", "np", "nr", "nt", "nu", "nz", "om", "qa", "pa", "pe", "pf", "pg", "ph", "pk", "pl",
    "pm", "pn", "pr", "pt", "pw", "py", "re", "ro", "ru", "rw", "sa", "sb", "sc", "sd", "se", "sg", "sh", "si",
    "sj", "sk", "sl", "sm", "sn", "so", "sr", "st", "su", "sy", "sz", "tc", "td", "tf", "tg", "th", "tj", "tk",
    "tm", "tn", "to", "tp", "tr", "tt", "tv", "tw", "tz", "ua", "ug", "uk", "us", "uy", "va", "vc", "ve", "vg",
    "vn", "vu", "wf", "ws", "ye", "yu", "za", "zm", "zr", "zw",
};

// The scheme words before "://".
const char *const kSchemes[] = {"https", "http", "sftp", "ftp", "irc6", "ircs", "irc", "git", "afp", "telnet", "smb"};

// The top-level domains by first letter, each list in the pattern's order.
const std::array<std::vector<const char *>, 26> &topLevelByLetter()
{
    static const std::array<std::vector<const char *>, 26> buckets = [] {
        std::array<std::vector<const char *>, 26> b;
        for (const char *tld : kTopLevel)
            b[size_t(tld[0] - 'a')].push_back(tld);
        return b;
    }();
    return buckets;
}

class Scanner {
public:
    explicit Scanner(const QString &text) : s(text), n(text.size())
    {
        // labelEnd[i]: one past the run of [a-zA-Z0-9-] that starts at i.
        labelEnd.resize(size_t(n) + 1);
        labelEnd[size_t(n)] = n;
        for (qsizetype i = n - 1; i >= 0; --i)
            labelEnd[size_t(i)] = isLabelChar(at(i)) ? labelEnd[size_t(i) + 1] : i;
        // bestDot[i]: within the run of [a-zA-Z0-9.] holding i, the last dot
        // after which a domain follows (where the greedy prefix settles);
        // -1 when there is none.
        bestDot.assign(size_t(n), -1);
        qsizetype i = 0;
        while (i < n) {
            if (!isPrefixChar(at(i))) {
                ++i;
                continue;
            }
            qsizetype j = i;
            qsizetype best = -1;
            while (j < n && isPrefixChar(at(j))) {
                if (at(j) == u'.' && domainEnd(j + 1) >= 0)
                    best = j;
                ++j;
            }
            for (qsizetype k = i; k < j; ++k)
                bestDot[size_t(k)] = best;
            i = j;
        }
    }

    QList<QVRTextRange> run()
    {
        QList<QVRTextRange> found;
        qsizetype p = 0;
        while (p < n) {
            const qsizetype end = matchAt(p);
            if (end > p) {
                found.append(QVRTextRange{int(p), int(end - p)});
                p = end;
            } else {
                p += codePointLength(p);
            }
        }
        return found;
    }

private:
    const QString &s;
    const qsizetype n;
    std::vector<qsizetype> labelEnd;
    std::vector<qsizetype> bestDot;

    char16_t at(qsizetype i) const { return i < n ? s[i].unicode() : u'\0'; }

    qsizetype codePointLength(qsizetype i) const
    {
        return (i + 1 < n && s[i].isHighSurrogate() && s[i + 1].isLowSurrogate()) ? 2 : 1;
    }

    char32_t codePoint(qsizetype i) const
    {
        return codePointLength(i) == 2 ? QChar::surrogateToUcs4(s[i], s[i + 1]) : char32_t(s[i].unicode());
    }

    bool hasWordAt(qsizetype i, const char *word) const
    {
        for (; *word; ++word, ++i) {
            if (i >= n || fold(at(i)) != char16_t(*word))
                return false;
        }
        return true;
    }

    // One past the end of the match starting at p, or -1.
    qsizetype matchAt(qsizetype p) const
    {
        const char16_t first = fold(at(p));
        const bool mayHaveScheme = first == u'h' || first == u's' || first == u'f' || first == u'i'
                                   || first == u'g' || first == u'a' || first == u't';
        for (const char *scheme : kSchemes) {
            if (!mayHaveScheme)
                break;
            const qsizetype length = qsizetype(qstrlen(scheme));
            if (hasWordAt(p, scheme) && hasWordAt(p + length, "://")) {
                const qsizetype host = hostEnd(p + length + 3);
                if (host >= 0)
                    return trailerEnd(host);
                break;
            }
        }
        const qsizetype host = hostEnd(p);
        return host >= 0 ? trailerEnd(host) : -1;
    }

    qsizetype hostEnd(qsizetype p) const
    {
        const qsizetype ip = ipEnd(p);
        if (ip >= 0)
            return portEnd(ip);
        if (hasWordAt(p, "www.")) {
            const qsizetype end = domainEnd(p + 4);
            if (end >= 0)
                return end;
        }
        if (p < n && isPrefixChar(at(p)) && bestDot[size_t(p)] > p)
            return domainEnd(bestDot[size_t(p)] + 1);
        return domainEnd(p);
    }

    // \d{1,3}(\.\d{1,3}){3}, with Unicode digits; the port is read apart.
    qsizetype ipEnd(qsizetype p) const
    {
        for (int group = 0; group < 4; ++group) {
            int digits = 0;
            while (digits < 3 && p < n && QChar::isDigit(codePoint(p))) {
                p += codePointLength(p);
                ++digits;
            }
            if (digits == 0)
                return -1;
            if (group < 3) {
                if (at(p) != u'.')
                    return -1;
                ++p;
            }
        }
        return p;
    }

    // (:[0-9]{1,5})? from t.
    qsizetype portEnd(qsizetype t) const
    {
        if (at(t) == u':' && isAsciiDigit(at(t + 1))) {
            ++t;
            for (int d = 0; d < 5 && isAsciiDigit(at(t)); ++d)
                ++t;
        }
        return t;
    }

    // [a-zA-Z0-9-]+\.<top-level domain>(?![a-zA-Z0-9-])(:[0-9]{1,5})?: an
    // ending counts only as a whole word ("weekly.html" is no address in
    // Haiti).
    qsizetype domainEnd(qsizetype r) const
    {
        if (r >= n)
            return -1;
        const qsizetype f = labelEnd[size_t(r)];
        if (f == r || at(f) != u'.')
            return -1;
        const char16_t first = fold(at(f + 1));
        if (first < u'a' || first > u'z')
            return -1;
        for (const char *tld : topLevelByLetter()[size_t(first - u'a')]) {
            if (!hasWordAt(f + 1, tld))
                continue;
            const qsizetype t = f + 1 + qsizetype(qstrlen(tld));
            if (isLabelChar(at(t)))
                continue;
            return portEnd(t);
        }
        return -1;
    }

    // A path after '/', else a run of trailing characters (possibly none).
    qsizetype trailerEnd(qsizetype t) const
    {
        if (at(t) == u'/') {
            ++t;
            while (t < n && isPathChar(at(t)))
                ++t;
            return t;
        }
        while (t < n && isTrailerChar(codePoint(t)))
            t += codePointLength(t);
        return t;
    }
};

}  // namespace

QList<QVRTextRange> QVRUrlScanner::findAll(const QString &text)
{
    // Every address has a dot in its host (an IP address or a domain before
    // its ending): a text without one needs no tables.
    if (!text.contains(QLatin1Char('.')))
        return {};
    return Scanner(text).run();
}
