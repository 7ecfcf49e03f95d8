#include "RegexUtil.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

bool RegexUtil::regex(const QString &pattern, const QString &text)
{
    if (text.isNull() || pattern.isNull())
        return false;
    // ICU's syntax is the one the patterns were written for; matches() is
    // anchored at both ends.
    const icu::UnicodeString icuPattern(reinterpret_cast<const UChar *>(pattern.utf16()),
                                        static_cast<int32_t>(pattern.size()));
    const icu::UnicodeString icuText(reinterpret_cast<const UChar *>(text.utf16()),
                                     static_cast<int32_t>(text.size()));
    UParseError parseError{};
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(icuPattern, 0, parseError, status));
    if (U_FAILURE(status) || !compiled)
        return false;
    const std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(icuText, status));
    if (U_FAILURE(status) || !matcher)
        return false;
    const UBool matched = matcher->matches(status);
    return U_SUCCESS(status) && matched;
}
