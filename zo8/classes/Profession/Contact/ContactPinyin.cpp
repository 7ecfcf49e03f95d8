/*
 * Finds the section letter for a name from two sources: a compiled-in string with one letter per
 * character of a Unicode block, and a surname list read from the program's resources on first use.
 * nameInitial ties them together by asking surnameOf first and falling back to the per-character
 * letter. The surname list is built once and then only read, so pointers and references into it
 * stay valid until the program ends.
 */
#include "ContactPinyin.h"

#include "foundation/Log.h"

#include <QFile>
#include <QHash>
#include <QTextStream>

#include <mutex>

// Resources of a static library must be pulled in by name, outside any
// namespace.
static void initContactResources()
{
    Q_INIT_RESOURCE(contact);
}

namespace {

constexpr char16_t kFirst = 0x4E00;
constexpr char16_t kLast = 0x9FA5;

constexpr char kInitials[] =
#include "PinyinInitialTable.inc"
    ;
// 0x9FA5 - 0x4E00 + 1 = 20902 letters are needed; a table of another length would shift or overrun
// the look-up by c - kFirst.
static_assert(sizeof(kInitials) - 1 == kLast - kFirst + 1, "one letter per character of the block");

struct Surnames {
    QList<ContactPinyin::Surname> list;
    // Key: the one character, or the two characters as (first << 16 | second).
    QHash<quint32, int> byText;
};

Surnames loadSurnames()
{
    initContactResources();
    Surnames out;
    QFile file(QStringLiteral(":/contact/surnames.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        Log::error(QStringLiteral("surname table missing"));
        return out;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Fields are reading-ordered as surname, reading with its syllables parted by an
        // apostrophe, and weight; blank lines and lines starting with # are passed over above.
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() < 3)
            continue;
        const QString &text = parts.at(0);
        if (text.size() > 2)
            continue;
        // 万俟 gives 0x4E07 << 16 | 0x4FDF = 0x4E074FDF. A single character stays below 0x10000, so
        // the two kinds of key cannot collide.
        const quint32 key = text.size() == 2 ? (quint32(text.at(0).unicode()) << 16) | text.at(1).unicode()
                                             : quint32(text.at(0).unicode());
        out.byText.insert(key, int(out.list.size()));
        QString initials;
        for (const QString &syllable : parts.at(1).split(QLatin1Char('\'')))
            initials.append(syllable.left(1));
        if (initials.size() != text.size())
            continue;
        out.list.append({text, QString(parts.at(1)).remove(QLatin1Char('\'')), initials, parts.at(2).toInt()});
    }
    return out;
}

const Surnames &surnameTable()
{
    // Loaded by the first caller while others wait. If the resource cannot be opened, the table
    // stays empty for the life of the process.
    static const Surnames table = loadSurnames();
    return table;
}

}  // namespace

char16_t ContactPinyin::hanziPinyinInitial(char16_t c)
{
    if (c < kFirst || c > kLast)
        return u'#';
    return char16_t(kInitials[c - kFirst]);
}

const QList<ContactPinyin::Surname> &ContactPinyin::surnames()
{
    return surnameTable().list;
}

const ContactPinyin::Surname *ContactPinyin::surnameOf(QStringView name)
{
    const Surnames &table = surnameTable();
    if (name.isEmpty())
        return nullptr;
    // The two-character key goes first; otherwise a compound surname could be taken for a
    // one-character one.
    if (name.size() >= 2) {
        const auto it = table.byText.constFind((quint32(name.at(0).unicode()) << 16) | name.at(1).unicode());
        if (it != table.byText.constEnd())
            return &table.list.at(*it);
    }
    const auto it = table.byText.constFind(quint32(name.at(0).unicode()));
    return it != table.byText.constEnd() ? &table.list.at(*it) : nullptr;
}

char16_t ContactPinyin::nameInitial(QStringView name)
{
    if (name.isEmpty())
        return u'#';
    if (const Surname *surname = surnameOf(name))
        return QChar(surname->reading.at(0)).toUpper().unicode();
    const char16_t c = name.at(0).unicode();
    if (c < 128)
        return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : (c >= u'A' && c <= u'Z') ? c : u'#';
    const char16_t letter = hanziPinyinInitial(c);
    // The table is lower-case, so 32 is taken off: 'z' (122) becomes 'Z' (90). '#' must be passed
    // through unchanged.
    return letter == u'#' ? letter : char16_t(letter - 32);
}
