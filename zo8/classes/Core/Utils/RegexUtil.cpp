#include "RegexUtil.h"

#include <QHash>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

// Compiling costs far more than matching and callers test the same few
// patterns on every keystroke. Per thread, since a matcher is not shared.
const icu::RegexPattern *compiledPattern(const QString &pattern)
{
    thread_local QHash<QString, std::shared_ptr<icu::RegexPattern>> cache;
    if (const auto found = cache.constFind(pattern); found != cache.constEnd())
        return found->get();
    const icu::UnicodeString icuPattern(reinterpret_cast<const UChar *>(pattern.utf16()),
                                        static_cast<int32_t>(pattern.size()));
    UParseError parseError{};
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(icuPattern, 0, parseError, status));
    if (U_FAILURE(status))
        compiled.reset();
    // Patterns come from code, so the cache stays small; the bound guards
    // against a caller building them from input.
    if (cache.size() >= 64)
        cache.clear();
    cache.insert(pattern, compiled);
    return compiled.get();
}

}  // namespace

bool RegexUtil::regex(const QString &pattern, const QString &text)
{
    if (text.isNull() || pattern.isNull())
        return false;
    // ICU's syntax is the one the patterns were written for; matches() is
    // anchored at both ends.
    const icu::RegexPattern *compiled = compiledPattern(pattern);
    if (!compiled)
        return false;
    const icu::UnicodeString icuText(reinterpret_cast<const UChar *>(text.utf16()),
                                     static_cast<int32_t>(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(icuText, status));
    if (U_FAILURE(status) || !matcher)
        return false;
    const UBool matched = matcher->matches(status);
    return U_SUCCESS(status) && matched;
}
