/*
 * Draws a repeatable list of people from a single number stream that starts at the seed. The
 * surname table is read from the source tree once and shared by all generators, while each
 * generator holds its own stream position and e-mail serial. people() takes its draws for a person
 * in a fixed order, so adding, removing or moving one changes what follows for the same seed. A
 * second call on the same generator goes on where the first stopped.
 */
#include "WorldGenerator.h"
#include "SourceTree.h"

#include <QFile>
#include <QJsonArray>
#include <QTextStream>

namespace {

struct GivenName {
    const char16_t *text;
    // Lower-case; the first letter goes into the acronym, so it must not be empty.
    const char *reading;
};

// Common characters of given names with their readings (乐 and 长 read as in
// names: le, chang).
constexpr GivenName kGiven[] = {
    {u"伟", "wei"},   {u"芳", "fang"},  {u"娜", "na"},     {u"敏", "min"},   {u"静", "jing"},  {u"丽", "li"},
    {u"强", "qiang"}, {u"磊", "lei"},   {u"军", "jun"},    {u"洋", "yang"},  {u"勇", "yong"},  {u"艳", "yan"},
    {u"杰", "jie"},   {u"娟", "juan"},  {u"涛", "tao"},    {u"明", "ming"},  {u"超", "chao"},  {u"秀", "xiu"},
    {u"霞", "xia"},   {u"平", "ping"},  {u"刚", "gang"},   {u"桂", "gui"},   {u"英", "ying"},  {u"华", "hua"},
    {u"建", "jian"},  {u"国", "guo"},   {u"文", "wen"},    {u"辉", "hui"},   {u"玉", "yu"},    {u"兰", "lan"},
    {u"红", "hong"},  {u"鹏", "peng"},  {u"飞", "fei"},    {u"宇", "yu"},    {u"浩", "hao"},   {u"晨", "chen"},
    {u"欣", "xin"},   {u"怡", "yi"},    {u"佳", "jia"},    {u"子", "zi"},    {u"涵", "han"},   {u"轩", "xuan"},
    {u"博", "bo"},    {u"睿", "rui"},   {u"雪", "xue"},    {u"梅", "mei"},   {u"琳", "lin"},   {u"婷", "ting"},
    {u"慧", "hui"},   {u"志", "zhi"},   {u"海", "hai"},    {u"波", "bo"},    {u"斌", "bin"},   {u"峰", "feng"},
    {u"宁", "ning"},  {u"凯", "kai"},   {u"亮", "liang"},  {u"晓", "xiao"},  {u"云", "yun"},   {u"春", "chun"},
    {u"林", "lin"},   {u"丹", "dan"},   {u"萍", "ping"},   {u"颖", "ying"},  {u"倩", "qian"},  {u"思", "si"},
    {u"雨", "yu"},    {u"嘉", "jia"},   {u"俊", "jun"},    {u"东", "dong"},  {u"成", "cheng"}, {u"新", "xin"},
    {u"宏", "hong"},  {u"振", "zhen"},  {u"乐", "le"},     {u"长", "chang"}, {u"安", "an"},    {u"欧", "ou"},
};

// Order matters: ids are counted up from it, and the drawn index points into it.
const char *const kDepartments[] = {"总经办", "研发部", "产品部", "市场部", "销售部", "财务部", "人事部", "客服部"};

// Reads lines of surname, reading and weight, separated by spaces; shorter lines and those
// starting with "#" are skipped. An unreadable file gives an empty table, and people() then
// returns nobody.
QList<WorldGenerator::Surname> loadSurnames()
{
    QList<WorldGenerator::Surname> out;
    QFile file(sourceFile(QStringLiteral("zo8/classes/Profession/Contact/resources/surnames.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() < 3)
            continue;
        WorldGenerator::Surname s;
        s.text = parts.at(0);
        // An apostrophe parts the syllables of a compound surname: "ou'yang" gives the initials
        // "oy" and the reading "ouyang".
        for (const QString &syllable : parts.at(1).split(QLatin1Char('\'')))
            s.initials.append(syllable.left(1));
        s.reading = QString(parts.at(1)).remove(QLatin1Char('\''));
        // Text that is no number becomes weight 0, and such a surname is not drawn.
        s.weight = parts.at(2).toInt();
        out.append(s);
    }
    return out;
}

}  // namespace

QJsonObject GeneratedPerson::toJson(const QString &coId) const
{
    QJsonObject o{{QStringLiteral("mid"), mid},
                  {QStringLiteral("mName"), mName},
                  {QStringLiteral("pinyin"), pinyin},
                  {QStringLiteral("name_acronym"), name_acronym},
                  {QStringLiteral("mobile"), mobile},
                  {QStringLiteral("email"), email},
                  {QStringLiteral("mLogo"), QString()},
                  {QStringLiteral("departmentId"), departmentId},
                  {QStringLiteral("departmentName"), departmentName},
                  {QStringLiteral("orderNum"), orderNum},
                  {QStringLiteral("status"), status}};
    // Without a company the key is left out, not sent empty.
    if (!coId.isEmpty())
        o.insert(QStringLiteral("coId"), coId);
    return o;
}

WorldGenerator::WorldGenerator(quint64 seed)
    : m_state(seed ^ 0x9E3779B97F4A7C15ull)
{
}

// splitmix64: fixed output for a seed everywhere.
quint64 WorldGenerator::next()
{
    // Unsigned arithmetic wraps at 64 bits, which the mixing relies on; the state moves by the
    // same step at each call.
    quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

const QList<WorldGenerator::Surname> &WorldGenerator::surnames()
{
    // Read at first use and kept for the life of the process, even when the read came back empty.
    static const QList<Surname> table = loadSurnames();
    return table;
}

QList<GeneratedDepartment> WorldGenerator::departments()
{
    QList<GeneratedDepartment> out;
    qint64 id = 30001;
    for (const char *name : kDepartments)
        out.append({id++, QString::fromUtf8(name)});
    return out;
}

QList<GeneratedPerson> WorldGenerator::people(int count, bool withLeavers)
{
    const QList<Surname> &table = surnames();
    int total = 0;
    for (const Surname &s : table)
        total += s.weight;
    const QList<GeneratedDepartment> departs = departments();
    constexpr int kGivenCount = int(sizeof(kGiven) / sizeof(kGiven[0]));
    QList<GeneratedPerson> out;
    out.reserve(count);
    // An empty table, or one with no weight, ends the loop at once; otherwise below(0) would
    // divide by zero and first() would have no element.
    for (int i = 0; i < count && total > 0; ++i) {
        GeneratedPerson p;
        static const char kHex[] = "0123456789abcdef";
        const quint64 high = next();
        const quint64 low = next();
        // Sixteen hex digits from the highest four bits down, so leading zeros stay and the two
        // halves always make 32 characters.
        for (int b = 15; b >= 0; --b)
            p.mid.append(QLatin1Char(kHex[(high >> (b * 4)) & 0xF]));
        for (int b = 15; b >= 0; --b)
            p.mid.append(QLatin1Char(kHex[(low >> (b * 4)) & 0xF]));

        // Weighted pick: with weights 5, 3 and 2, a pick of 6 passes the first surname, drops to 1
        // and stops at the second. As pick is below the total, the walk ends on a match.
        int pick = int(below(quint64(total)));
        const Surname *surname = &table.first();
        for (const Surname &s : table) {
            if (pick < s.weight) {
                surname = &s;
                break;
            }
            pick -= s.weight;
        }
        p.mName = surname->text;
        p.pinyin = surname->reading;
        p.name_acronym = surname->initials;
        // One person in three gets a single-character given name. The characters are drawn
        // independently, so a name may repeat one.
        const int givenCount = below(3) == 0 ? 1 : 2;
        for (int g = 0; g < givenCount; ++g) {
            const GivenName &given = kGiven[below(kGivenCount)];
            p.mName += QString::fromUtf16(given.text);
            p.pinyin += QLatin1String(given.reading);
            p.name_acronym += QLatin1Char(given.reading[0]);
        }
        // Padded to nine digits, so a draw of 42 gives 13000000042 and the number always has
        // eleven.
        p.mobile = QStringLiteral("13%1").arg(quint64(below(1000000000ull)), 9, 10, QLatin1Char('0'));
        // The serial keeps addresses apart when two people share a reading, as in zhangwei1 and
        // zhangwei2.
        p.email = QStringLiteral("%1%2@example.com").arg(p.pinyin).arg(++m_serial);
        const GeneratedDepartment &depart = departs.at(int(below(quint64(departs.size()))));
        p.departmentId = depart.departmentId;
        p.departmentName = depart.name;
        p.orderNum = int(below(6));
        // Drawn even without leavers, so that withLeavers changes nothing but the status. Of a
        // hundred rolls, 0 gives status 2, 1 gives 4, 2 and 3 give 3, and the rest leave 1.
        const quint64 roll = below(100);
        if (withLeavers && roll < 2)
            p.status = roll == 0 ? 2 : 4;
        else if (withLeavers && roll < 4)
            p.status = 3;
        out.append(p);
    }
    return out;
}
