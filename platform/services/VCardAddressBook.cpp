/*
 * Reads a vCard file into people with lasting record ids, once the user has allowed it. The bytes
 * pass through logicalLines, parseLine and the decoders of single values into parse, which gives
 * each card a key unique in the file; copyArrayOfAllPeople then turns keys into numbers through
 * the id map. Without a stored grant for the account it returns an empty list, so requestAccess
 * has to be answered first. The shared book is guarded by g_slotLock, the id map by each book's
 * own m_lock.
 */
#include "VCardAddressBook.h"

#include "foundation/AppFolders.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "ui/AlertView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QTimeZone>
#include <cmath>
#include <optional>

namespace {

// Callers must hold g_slotLock: the static sets itself up on first use, but reading and replacing
// the pointer is not guarded here.
std::shared_ptr<AddressBook> &slot()
{
    static std::shared_ptr<AddressBook> s;
    return s;
}

std::mutex g_slotLock;

// One logical line, cut up but not decoded. An empty name marks a line that could not be read;
// value stays raw bytes because its decoding depends on the parameters.
struct Line {
    QString name;                 // upper case, group removed
    QHash<QString, QString> params;  // upper-case names; bare values under "TYPE"
    QList<QString> bareParams;    // upper case
    QByteArray value;
};

// Searches the comma list under the name, then the bare parameters, which match whatever name is
// asked for: NOTE;QUOTED-PRINTABLE counts as ENCODING=QUOTED-PRINTABLE.
bool hasParam(const Line &line, const QString &name, const QString &value)
{
    const QString v = line.params.value(name);
    for (const QString &part : v.split(QLatin1Char(',')))
        if (part.compare(value, Qt::CaseInsensitive) == 0)
            return true;
    return line.bareParams.contains(value.toUpper());
}

// Turns =XX into the byte it names, so =E5=BC=A0 becomes the three UTF-8 bytes of one character.
// An = without a hex number after it is kept, except at the very end, where it is dropped.
QByteArray decodeQuotedPrintable(const QByteArray &in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (c == '=' && i + 2 < in.size()) {
            bool ok = false;
            const int byte = in.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(byte));
                i += 2;
                continue;
            }
        }
        if (c == '=' && i == in.size() - 1)
            break;  // soft break left over
        out.append(c);
    }
    return out;
}

// \n and \N become a line feed, other escaped characters stand for themselves: a\,b gives a,b. A
// lone backslash at the end is kept.
QString unescapeText(const QString &in)
{
    QString out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in.at(i);
        if (c == QLatin1Char('\\') && i + 1 < in.size()) {
            const QChar n = in.at(++i);
            out.append((n == QLatin1Char('n') || n == QLatin1Char('N')) ? QChar(QLatin1Char('\n')) : n);
        } else {
            out.append(c);
        }
    }
    return out;
}

// Splits on separators that are not escaped.
QStringList splitComponents(const QString &in, QChar separator)
{
    QStringList out;
    QString current;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in.at(i);
        // The backslash stays with its character because unescapeText runs on each part later.
        // Smith\;Lee;Ann gives Smith\;Lee and Ann.
        if (c == QLatin1Char('\\') && i + 1 < in.size()) {
            current.append(c);
            current.append(in.at(++i));
        } else if (c == separator) {
            out.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    out.append(current);
    return out;
}

// item1.TEL;TYPE=home;TYPE=cell:123 gives the name TEL, TYPE as home,cell and the value 123.
// Without a colon the name stays empty, which parse takes as a damaged line.
Line parseLine(const QByteArray &raw)
{
    Line line;
    // The value starts at the first colon outside a quoted parameter.
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i) == '"')
            quoted = !quoted;
        else if (raw.at(i) == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon < 0)
        return line;
    const QString head = QString::fromUtf8(raw.left(colon));
    line.value = raw.mid(colon + 1);
    QStringList parts = head.split(QLatin1Char(';'));
    QString name = parts.takeFirst().trimmed();
    if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot >= 0)
        name = name.mid(dot + 1);
    line.name = name.toUpper();
    for (const QString &part : parts) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0) {
            line.bareParams.append(part.trimmed().toUpper());
            continue;
        }
        QString value = part.mid(eq + 1).trimmed();
        value.remove(QLatin1Char('"'));
        const QString key = part.left(eq).trimmed().toUpper();
        // A repeated parameter is joined with commas, the form hasParam splits again; a plain
        // insert would lose the earlier value.
        const QString before = line.params.value(key);
        line.params.insert(key, before.isEmpty() ? value : before + QLatin1Char(',') + value);
    }
    return line;
}

// Quoted-printable is undone on the bytes before they are read as UTF-8, as one character may span
// several =XX groups. Backslash escapes are left in, since N has to be split first.
QString textValue(const Line &line)
{
    QByteArray bytes = line.value;
    if (hasParam(line, QStringLiteral("ENCODING"), QStringLiteral("QUOTED-PRINTABLE")))
        bytes = decodeQuotedPrintable(bytes);
    return QString::fromUtf8(bytes);
}

// Unreadable text gives an invalid date, and parse then falls back to the file's time.
QDateTime parseRevision(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QDateTime date = QDateTime::fromString(t, Qt::ISODate);
    if (!date.isValid()) {
        static const char *const formats[] = {"yyyyMMdd'T'HHmmss'Z'", "yyyyMMdd'T'HHmmss", "yyyyMMdd"};
        for (const char *format : formats) {
            date = QDateTime::fromString(t, QString::fromLatin1(format));
            if (date.isValid())
                break;
        }
        if (!date.isValid())
            date = QDateTime(QDate::fromString(t, Qt::ISODate), QTime(0, 0));
        // The compact forms were read as local time, so the zone is changed without moving the
        // clock: 20240131T101500Z stays 10:15, now in UTC.
        if (date.isValid())
            date.setTimeZone(QTimeZone::utc());
    }
    return date.isValid() ? date.toUTC() : QDateTime();
}

bool hasHan(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

// N's components (family; given; additional; prefixes; suffixes) as a
// composite name: Chinese names family first without blanks.
QString compositeFromN(const QString &value)
{
    const QStringList parts = splitComponents(value, QLatin1Char(';'));
    auto part = [&parts](int i) { return unescapeText(parts.value(i)).trimmed(); };
    const QString family = part(0), given = part(1), middle = part(2), prefix = part(3), suffix = part(4);
    if (hasHan(family) || hasHan(given))
        return prefix + family + middle + given + suffix;
    // Empty parts are left out so that no double blanks appear: Smith;John;Q;Dr; gives Dr John Q
    // Smith.
    QStringList words;
    for (const QString &w : {prefix, given, middle, family, suffix})
        if (!w.isEmpty())
            words.append(w);
    return words.join(QLatin1Char(' '));
}

// Takes only pictures embedded as base64: a data: URI that says so, or a value whose parameters
// name the encoding.
QByteArray photoData(const Line &line)
{
    const QByteArray value = line.value.trimmed();
    if (value.startsWith("data:")) {
        const qsizetype comma = value.indexOf(',');
        if (comma < 0 || !value.left(comma).contains(";base64"))
            return {};
        return QByteArray::fromBase64(value.mid(comma + 1));
    }
    if (hasParam(line, QStringLiteral("ENCODING"), QStringLiteral("b"))
        || hasParam(line, QStringLiteral("ENCODING"), QStringLiteral("BASE64")))
        return QByteArray::fromBase64(value);
    return {};  // a link: nothing is fetched
}

// Physical lines joined into logical ones (folding, quoted-printable soft
// breaks).
QList<QByteArray> logicalLines(const QByteArray &text)
{
    QList<QByteArray> out;
    QByteArray normalised = text;
    // CRLF goes first; replacing single CRs before it would turn each CRLF into two line ends.
    normalised.replace("\r\n", "\n");
    normalised.replace('\r', '\n');
    bool softBreak = false;
    for (const QByteArray &physical : normalised.split('\n')) {
        if (!out.isEmpty() && (softBreak || physical.startsWith(' ') || physical.startsWith('\t'))) {
            QByteArray &last = out.last();
            // After a soft break the next line is taken whole, since a leading blank there is
            // text. A folded line loses its first blank or tab, which only marks the fold.
            if (softBreak) {
                last.chop(1);  // the "="
                last.append(physical);
            } else {
                last.append(physical.mid(1));
            }
        } else {
            out.append(physical);
        }
        // Looks at the joined line, so a value broken over several lines still shows the encoding
        // in its head. Without the encoding test, base64 padding at a line end would pass for a
        // soft break.
        const QByteArray &current = out.last();
        softBreak = current.endsWith('=') && current.toUpper().contains("QUOTED-PRINTABLE");
    }
    return out;
}

// Ids are kept as JSON numbers, so the largest is the largest whole number
// a double holds exactly.
constexpr qint64 kLargestRecordId = (qint64(1) << 53) - 1;

// A stored id or "next": a finite whole number from 1 to the largest id;
// anything else (text, a fraction, 1e300, a negative) is no id.
std::optional<qint64> storedRecordId(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range is checked before the cast, as converting a double beyond qint64 is undefined.
    if (!std::isfinite(number) || number < 1 || number > double(kLargestRecordId) || std::floor(number) != number)
        return std::nullopt;
    return qint64(number);
}

}  // namespace

AddressBook::~AddressBook() = default;

// Makes a default book on first use, and again after setShared was given null. The returned
// pointer keeps its book alive when another takes its place.
std::shared_ptr<AddressBook> AddressBook::shared()
{
    std::lock_guard guard(g_slotLock);
    if (!slot())
        slot() = std::make_shared<VCardAddressBook>();
    return slot();
}

void AddressBook::setShared(std::shared_ptr<AddressBook> book)
{
    std::lock_guard guard(g_slotLock);
    slot() = std::move(book);
}

QString VCardAddressBook::defaultPath()
{
    return QDir(AppFolders::dataRoot()).filePath(QStringLiteral("AddressBook/contacts.vcf"));
}

VCardAddressBook::VCardAddressBook(PathProvider path, Asker asker)
    : m_path(std::move(path)), m_asker(asker ? std::move(asker) : Asker(&VCardAddressBook::askOnMain))
{
}

VCardAddressBook::~VCardAddressBook() = default;

QString VCardAddressBook::path() const
{
    const QString configured = m_path ? m_path() : QString();
    return configured.isEmpty() ? defaultPath() : configured;
}

QString VCardAddressBook::accessKey(const QString &account)
{
    return QStringLiteral("AddressBookAccess:%1").arg(account);
}

// A stored refusal and a missing answer look the same here; requestAccess tells them apart.
bool VCardAddressBook::isGranted(const QString &account)
{
    return UserDefaults::standardUserDefaults().stringForKey(accessKey(account)) == QLatin1String("1");
}

void VCardAddressBook::forgetAccess(const QString &account)
{
    UserDefaults::standardUserDefaults().removeObjectForKey(accessKey(account));
}

void VCardAddressBook::askOnMain(const AccessCallback &answer)
{
    // The answer is captured by copy, as the block may run after this call has returned. Index 0
    // counts as refusal, any other as a grant.
    dispatchMainAsync([answer] {
        auto *alert = new AlertView(QStringLiteral("允许访问通讯录？"),
                                    QStringLiteral("通讯录中的姓名和号码会发送到服务器，用于找出已注册的同事和好友。"),
                                    QStringLiteral("不允许"), {QStringLiteral("好")},
                                    [answer](int index, const QString &) { answer(index != 0); });
        alert->show();
    });
}

// A stored answer is passed on at once, on the caller's thread, and an empty account is not asked
// about. Otherwise the callback runs wherever the asker answers.
void VCardAddressBook::requestAccess(const QString &account, AccessCallback callback)
{
    const QString stored = UserDefaults::standardUserDefaults().stringForKey(accessKey(account));
    if (!stored.isEmpty() || account.isEmpty()) {
        if (callback)
            callback(stored == QLatin1String("1"));
        return;
    }
    // Captures copies and not this, so a late answer does not need the book. The answer is stored
    // before the callback runs, which may therefore read the people straight away.
    m_asker([account, callback](bool granted) {
        UserDefaults::standardUserDefaults().setString(accessKey(account),
                                                       granted ? QStringLiteral("1") : QStringLiteral("0"));
        Log::info(QStringLiteral("address book: access %1").arg(granted ? QStringLiteral("granted")
                                                                         : QStringLiteral("refused")));
        if (callback)
            callback(granted);
    });
}

// Walks the lines with a little state: BEGIN starts an empty card, properties fill it, END checks
// it, gives it a key and adds it. Lines outside a card are ignored.
QList<VCardAddressBook::Card> VCardAddressBook::parse(const QByteArray &text, const QDateTime &fileTime)
{
    QList<Card> cards;
    QSet<QString> keys;
    // The next number to try per base key: cards sharing one key (number-only
    // cards all have "name:") are numbered in one step each.
    QHash<QString, int> nextSuffix;
    bool inCard = false;
    bool broken = false;
    Card card;
    QString uid;
    QString nValue;
    for (const QByteArray &raw : logicalLines(text)) {
        if (raw.trimmed().isEmpty())
            continue;
        const Line line = parseLine(raw);
        if (line.name.isEmpty()) {
            // A line without a readable name spoils the whole card it stands in; outside a card it
            // has no effect.
            broken = inCard;
            continue;
        }
        const QString value = QString::fromUtf8(line.value).trimmed();
        if (line.name == QLatin1String("BEGIN") && value.compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            // A BEGIN inside a card means that its END is missing: the half-read card is dropped
            // and the new one starts clean.
            if (inCard)
                Log::info(QStringLiteral("address book: a card without its end skipped"));
            inCard = true;
            broken = false;
            card = Card();
            uid.clear();
            nValue.clear();
            continue;
        }
        if (!inCard)
            continue;
        if (line.name == QLatin1String("END")) {
            inCard = false;
            AddressBookPerson &p = card.person;
            // FN wins over N whichever comes first, so N is used only once the card is complete.
            if (p.compositeName.isEmpty() && !nValue.isEmpty())
                p.compositeName = compositeFromN(nValue);
            if (broken || (p.compositeName.isEmpty() && p.firstPhone.isNull() && p.firstEmail.isNull())) {
                Log::info(QStringLiteral("address book: a card that does not parse skipped"));
                continue;
            }
            if (!p.modificationDate.isValid())
                p.modificationDate = fileTime;
            // Three cards with only a number get the keys name:, name:#2 and name:#3. The numbers
            // follow file order, so the same text gives the same keys.
            const QString base = uid.isEmpty() ? QStringLiteral("name:") + p.compositeName : uid;
            QString key = base;
            if (keys.contains(key)) {
                int &n = nextSuffix[base];
                n = qMax(n, 2);
                // A card's own UID may read like a numbered key: skip it.
                do
                    key = base + QStringLiteral("#%1").arg(n++);
                while (keys.contains(key));
            }
            keys.insert(key);
            card.key = key;
            cards.append(card);
            continue;
        }
        AddressBookPerson &p = card.person;
        if (line.name == QLatin1String("FN")) {
            p.compositeName = unescapeText(textValue(line)).trimmed();
        } else if (line.name == QLatin1String("N")) {
            nValue = textValue(line);
        } else if (line.name == QLatin1String("TEL")) {
            // Once a number is set, later TEL lines are passed over. It may be written as a URI:
            // tel:12345 gives 12345.
            if (p.firstPhone.isNull()) {
                QString number = textValue(line).trimmed();
                if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
                    number = number.mid(4);
                p.firstPhone = number;
            }
        } else if (line.name == QLatin1String("EMAIL")) {
            if (p.firstEmail.isNull())
                p.firstEmail = unescapeText(textValue(line)).trimmed();
        } else if (line.name == QLatin1String("UID")) {
            uid = textValue(line).trimmed();
        } else if (line.name == QLatin1String("REV")) {
            p.modificationDate = parseRevision(textValue(line));
        } else if (line.name == QLatin1String("PHOTO")) {
            p.imageData = photoData(line);
        }
    }
    if (inCard)
        Log::info(QStringLiteral("address book: a card without its end skipped"));
    return cards;
}

// Reads the file afresh on each call. Without a grant, or when the file cannot be opened, the list
// is empty and the id map is left alone.
QList<AddressBookPerson> VCardAddressBook::copyArrayOfAllPeople(const QString &account)
{
    if (!isGranted(account))
        return {};
    const QString file = path();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QList<Card> cards = parse(in.readAll(), QFileInfo(file).lastModified().toUTC());

    // Ids by key, kept beside the file so that they survive edits.
    std::lock_guard guard(m_lock);
    // The lock is held from before this read until the map is written, so two calls on this book
    // cannot give one number to different people.
    const QString mapPath = file + QStringLiteral(".ids.json");
    QJsonObject map;
    if (QFile mapFile(mapPath); mapFile.open(QIODevice::ReadOnly))
        map = QJsonDocument::fromJson(mapFile.readAll()).object();
    const QJsonObject stored = map.value(QStringLiteral("ids")).toObject();
    bool changed = false;

    // An id is kept only while it is a whole number in range and no other
    // key holds it: the cards in the book's order first, then the keys of
    // cards that are gone for now. The rest are dropped or numbered anew.
    QMap<QString, qint64> ids;  // sorted as the object it becomes
    QSet<qint64> taken;
    qint64 largest = 0;
    const auto claim = [&](const QString &key) {
        const std::optional<qint64> id = storedRecordId(stored.value(key));
        if (!id || taken.contains(*id))
            return false;
        taken.insert(*id);
        largest = qMax(largest, *id);
        ids.insert(key, *id);
        return true;
    };
    QList<qsizetype> unnumbered;
    for (qsizetype i = 0; i < cards.size(); ++i)
        if (!claim(cards.at(i).key))
            unnumbered.append(i);
    // Valid ids of cards no longer in the file are kept, so a person who comes back has the old
    // number and no new card gets it.
    for (auto it = stored.begin(); it != stored.end(); ++it)
        if (!ids.contains(it.key()) && !claim(it.key()))
            changed = true;  // a gone card's bad or doubled id is forgotten
    // next ends up above the largest id in use, even when the stored one is missing or too small.
    // With a and b both stored as 3 and next as 2, a keeps 3, b gets 4 and 5 is stored.
    const std::optional<qint64> storedNext = storedRecordId(map.value(QStringLiteral("next")));
    qint64 next = qMax(storedNext.value_or(1), largest + 1);
    changed = changed || !unnumbered.isEmpty() || storedNext != next;
    for (qsizetype i : std::as_const(unnumbered)) {
        if (next > kLargestRecordId) {
            Log::warning(QStringLiteral("address book: no record id left"));
            break;
        }
        ids.insert(cards.at(i).key, next++);
    }

    QList<AddressBookPerson> people;
    people.reserve(cards.size());
    for (const Card &card : cards) {
        AddressBookPerson person = card.person;
        // A card left without a number reads as 0 here and is not listed.
        person.recordId = ids.value(card.key);
        if (person.recordId > 0)
            people.append(person);
    }
    if (changed) {
        QJsonObject idObject;
        for (auto it = ids.cbegin(); it != ids.cend(); ++it)
            idObject.insert(it.key(), double(it.value()));
        map.insert(QStringLiteral("ids"), idObject);
        map.insert(QStringLiteral("next"), double(next));
        // QSaveFile replaces the map only on commit, so a failed write leaves the old one. The
        // people are returned all the same.
        QSaveFile out(mapPath);
        if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(map).toJson()) < 0 || !out.commit())
            Log::warning(QStringLiteral("address book: the id map could not be written"));
    }
    return people;
}
