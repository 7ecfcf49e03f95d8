// The rich-text parser on any text; on short texts the address scanner must
// also agree with the address pattern it stands in for.

#include "FuzzSupport.h"

#include "UIKit/RichText/MatchParser.h"
#include "UIKit/RichText/QVRUrlScanner.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzInitialiseApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Malformed UTF-8 turns into replacement characters, so no input is turned away here.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // The limit counts UTF-16 units, not bytes; longer texts skip the comparison and go straight
    // to the parser.
    if (text.size() <= 256) {
        QList<QVRTextRange> expected;
        auto it = MatchParser::regularForURL().globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            expected.append(QVRTextRange{int(m.capturedStart(0)), int(m.capturedLength(0))});
        }
        // List equality covers count, order, start and length of the matches.
        fuzzCheck(QVRUrlScanner::findAll(text) == expected, "the scanner finds what the pattern finds");
    }
    MatchParser parser;
    parser.width = 250;
    parser.numberOfLimitLines = 3;
    // Accepting names by even length lets the input reach both answers, and repeatably: a
    // four-letter name is accepted, a five-letter one refused.
    parser.match(text, [](const QString &name) { return name.size() % 2 == 0; });
    for (const MatchParserLink &link : parser.links()) {
        fuzzCheck(link.range.location >= 0 && link.range.length >= 0, "link ranges are not negative");
        // The end is exclusive: in 10 characters, location 7 with length 3 passes and length 4
        // fails.
        fuzzCheck(link.range.location + link.range.length <= parser.attrString().string().size(),
                  "links lie inside the styled text");
    }
    return 0;
}
