/*
 * Keeps pending local notifications in a map by identifier and, beside it, in an order of
 * (instant, identifier) whose first key sets one single-shot timer. When the timer fires, each due
 * entry is first dropped or moved to its next occurrence, then delivered to the presenter or the
 * desktop and to the handler. Scheduling, cancelling and firing mark the list dirty, arm the timer
 * and post a save, which takes the list as JSON here and writes it on a serial queue. A map entry
 * holds the iterator of its place in the order, so both containers must change together.
 */
#include "UserNotificationCenter.h"

#include "foundation/AppFolders.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QUuid>

#include <charconv>
#include <cstring>

namespace {
const char kService[] = "org.freedesktop.Notifications";
const char kPath[] = "/org/freedesktop/Notifications";
// Qt timers take a signed 32-bit interval.
constexpr qint64 kMaxTimerMs = 0x7fffffff;

using Repeat = LocalNotification::Repeat;

// User info read back from the file holds numbers as doubles and callers
// may hold them as text, so numbers compare by value.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Equal texts need no number parsing (the common case: "type" values).
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString
        && a.toString() == b.toString())
        return true;
    // A stored 42.0 and a caller's text "42" both become 42 and match. If either side does not
    // convert, the texts are compared.
    bool okA = false, okB = false;
    const qlonglong x = a.toLongLong(&okA);
    const qlonglong y = b.toLongLong(&okB);
    if (okA && okB)
        return x == y;
    return a.toString() == b.toString();
}

// The k-th repeat, counted from the anchor; k = 0 gives the anchor itself. addMonths and addYears
// clip to the last day of the month: from 31 January, k = 1 is 28 or 29 February and k = 2 is 31
// March again.
QDateTime occurrence(const QDateTime &anchor, Repeat repeat, qint64 k)
{
    switch (repeat) {
    case Repeat::Day:
        return anchor.addDays(k);
    case Repeat::Week:
        return anchor.addDays(7 * k);
    case Repeat::Month:
        return anchor.addMonths(int(k));
    case Repeat::Year:
        return anchor.addYears(int(k));
    case Repeat::None:
        break;
    }
    return anchor;
}

// The first occurrence after `after`, counted from the anchor so a monthly
// one on the 31st comes back to the 31st after a shorter month.
QDateTime nextAfter(const QDateTime &anchor, Repeat repeat, const QDateTime &after)
{
    // A one-shot has no later date, and an anchor still ahead is itself the next occurrence.
    if (repeat == Repeat::None || anchor > after)
        return anchor;
    const QDate a = anchor.date(), t = after.date();
    qint64 k = 0;
    switch (repeat) {
    case Repeat::Day:
        k = a.daysTo(t);
        break;
    case Repeat::Week:
        k = a.daysTo(t) / 7;
        break;
    case Repeat::Month:
        k = qint64(t.year() - a.year()) * 12 + t.month() - a.month();
        break;
    case Repeat::Year:
        k = t.year() - a.year();
        break;
    case Repeat::None:
        break;
    }
    // The estimate looks at dates and not at times of day, so it starts one step early and the
    // loop walks up. A daily anchor of 1 May 09:00 with `after` at 4 May 08:00 gives 3, lowered to
    // 2; 3 May 09:00 is not later, so k becomes 3 and the result is 4 May 09:00.
    k = qMax<qint64>(0, k - 1);
    while (occurrence(anchor, repeat, k) <= after)
        ++k;
    return occurrence(anchor, repeat, k);
}

// Indexed by the Repeat value when writing and turned back into one when reading, so the order has
// to match the enumerators. The words go into the saved file: after renaming one, entries saved
// with the old word read as not repeating.
const char *const kRepeatNames[] = {"", "day", "week", "month", "year"};

// Text that matches none of the names, as from a missing member, gives no repeat.
Repeat repeatFromName(const QString &name)
{
    for (int i = 1; i < 5; ++i) {
        if (name == QLatin1String(kRepeatNames[i]))
            return Repeat(i);
    }
    return Repeat::None;
}
}

UserNotificationCenter *UserNotificationCenter::current()
{
    // The application object owns the centre. Once it has deleted the centre the QPointer is null,
    // and a later call makes a new one and loads the store again.
    static QPointer<UserNotificationCenter> center;
    if (!center) {
        center = new UserNotificationCenter(QCoreApplication::instance());
        center->restore(defaultStorePath());
    }
    return center;
}

UserNotificationCenter::UserNotificationCenter(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &UserNotificationCenter::fireDue);
}

UserNotificationCenter::~UserNotificationCenter()
{
    // A posted save is tied to this object and will not run once it is gone, so a change still
    // waiting for it is written now.
    flush();
}

// The user is not asked here: the answer is yes when at least one type is requested and the
// setting is not off.
void UserNotificationCenter::requestAuthorization(int types, std::function<void(bool)> completion)
{
    const bool granted = types != 0 && enabledTypes() != 0;
    if (completion)
        dispatchMainAsync([completion, granted] { completion(granted); });
}

int UserNotificationCenter::enabledTypes() const
{
    const QString key = QString::fromLatin1(kEnabledKey);
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // A setting that was never stored counts as on; a stored false turns all types off at once.
    if (defaults.contains(key) && !defaults.boolForKey(key))
        return 0;
    return kAllTypes;
}

void UserNotificationCenter::registerForRemoteNotifications(std::function<void(const QByteArray &)> completion)
{
    const QString key = QStringLiteral("UserNotificationDeviceToken");
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    QByteArray token = QByteArray::fromHex(defaults.stringForKey(key).toLatin1());
    // The token is made locally from two random UUIDs of 16 bytes each and kept as 64 hex digits,
    // so later calls return the same one. A stored value that does not decode to 32 bytes, an
    // absent one included, is replaced.
    if (token.size() != 32) {
        token = QUuid::createUuid().toRfc4122() + QUuid::createUuid().toRfc4122();
        defaults.setString(key, QString::fromLatin1(token.toHex()));
    }
    if (completion)
        dispatchMainAsync([completion, token] { completion(token); });
}

bool UserNotificationCenter::schedule(const LocalNotification &notification)
{
    if (notification.identifier.isEmpty())
        return false;
    // One pending for the same time (a reload scheduling what it scheduled
    // before) is replaced where it stands: its place in the order and its
    // instant hold, and no local time is converted again.
    const auto it = m_pending.find(notification.identifier);
    if (it != m_pending.end() && it->next == notification.fireDate) {
        it->notification = notification;
        it->next = notification.fireDate;
        // The new fireDate equals next, so its instant is already in nextMs. fireMs may still
        // belong to an older anchor, when a repeating notification had moved on from it.
        it->fireMs = it->nextMs;
    } else {
        // The old entry, if there is one, has to go first: overwriting it in the map would leave
        // its key behind in the order.
        remove(notification.identifier);
        insert(notification, notification.fireDate);
    }
    changed();
    return true;
}

void UserNotificationCenter::cancel(const QString &identifier)
{
    // An unknown identifier changes nothing and so causes no save.
    if (!m_pending.contains(identifier))
        return;
    remove(identifier);
    changed();
}

// An entry matches when its user info holds all the given values; further keys in it do not
// matter. Identifiers in keep are spared, and empty values match every entry that is not kept.
// Returns how many were cancelled.
int UserNotificationCenter::cancelMatching(const QVariantMap &values, const QSet<QString> &keep)
{
    // Removed during the walk: thousands may match.
    int matched = 0;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        const QVariantMap &info = it->notification.userInfo;
        bool all = keep.isEmpty() || !keep.contains(it.key());
        for (auto v = values.cbegin(); v != values.cend() && all; ++v) {
            const auto found = info.constFind(v.key());
            all = found != info.cend() && sameValue(*found, v.value());
        }
        if (!all) {
            ++it;
            continue;
        }
        // The order's key goes first, while the map entry that holds its iterator still exists.
        m_order.erase(it->order);
        it = m_pending.erase(it);
        ++matched;
    }
    if (matched != 0)
        changed();
    return matched;
}

void UserNotificationCenter::cancelAll()
{
    if (m_pending.isEmpty())
        return;
    m_pending.clear();
    m_order.clear();
    changed();
}

// The list comes in the map's own order, which need not be the order of firing.
QList<LocalNotification> UserNotificationCenter::pendingNotifications() const
{
    QList<LocalNotification> out;
    out.reserve(m_pending.size());
    for (const Pending &p : m_pending)
        out.append(p.notification);
    return out;
}

QDateTime UserNotificationCenter::nextFireDate() const
{
    if (m_order.empty())
        return {};
    return m_pending.value(m_order.begin()->second).next;
}

void UserNotificationCenter::setClock(Clock clock)
{
    m_clock = std::move(clock);
    arm();
}

QDateTime UserNotificationCenter::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

// The identifier must not be pending already; callers remove or check for it first.
void UserNotificationCenter::insert(const LocalNotification &notification, const QDateTime &next)
{
    // Working out an instant of a local date costs a time-zone look-up.
    const qint64 nextMs = next.toMSecsSinceEpoch();
    const qint64 fireMs = next == notification.fireDate ? nextMs : notification.fireDate.toMSecsSinceEpoch();
    // The identifier is part of the key, so notifications for the same instant each keep a place.
    // The returned iterator is stored in the entry, which lets a removal skip the search.
    const auto order = m_order.emplace(nextMs, notification.identifier).first;
    m_pending.insert(notification.identifier, Pending{notification, next, fireMs, nextMs, order});
}

void UserNotificationCenter::remove(const QString &identifier)
{
    const auto it = m_pending.find(identifier);
    if (it == m_pending.end())
        return;
    m_order.erase(it->order);
    m_pending.erase(it);
}

void UserNotificationCenter::fire(const QString &identifier)
{
    // The entry is moved on before delivery, so a handler that cancels or reschedules this
    // identifier works on the new state and is not overwritten afterwards. An identifier no longer
    // pending delivers nothing.
    if (const auto notification = advance(identifier))
        deliver(*notification, true);
}

QStringList UserNotificationCenter::dueIdentifiers() const
{
    const qint64 at = now().toMSecsSinceEpoch();
    QStringList due;
    // The order is sorted by instant, so the walk ends at the first one still ahead; one due
    // exactly now is included. The identifiers are copied out because firing changes the order.
    for (const Key &key : m_order) {
        if (key.first > at)
            break;
        due.append(key.second);
    }
    return due;
}

void UserNotificationCenter::fireDue()
{
    const QStringList due = dueIdentifiers();
    // A handler may schedule or cancel; fire() skips what left meanwhile.
    for (const QString &id : std::as_const(due))
        fire(id);
    // Needed even when nothing was due, since the timer is single-shot and a capped interval ends
    // here with an empty list.
    arm();
}

void UserNotificationCenter::deliver(const LocalNotification &notification, bool toHandler)
{
    // The setting silences both the presenter and the desktop, but the handler below is still
    // called. A presenter takes the place of the desktop display.
    if (enabledTypes() != 0) {
        if (m_presenter)
            m_presenter(notification);
        else
            showOnDesktop(notification.title, notification.body);
    }
    if (toHandler && m_handler)
        m_handler(notification);
}

// Takes the notification out and puts a repeating one back at its first occurrence after now, so
// repeats that were missed collapse into one: a daily one last due three days ago is returned once
// and then waits for a future date. fireDate stays the anchor throughout.
std::optional<LocalNotification> UserNotificationCenter::advance(const QString &identifier)
{
    const auto it = m_pending.constFind(identifier);
    if (it == m_pending.cend())
        return std::nullopt;
    // A copy, because remove() destroys the entry it is read from.
    const LocalNotification notification = it->notification;
    remove(identifier);
    if (notification.repeat != LocalNotification::Repeat::None)
        insert(notification, nextAfter(notification.fireDate, notification.repeat, now()));
    changed();
    return notification;
}

void UserNotificationCenter::changed()
{
    m_dirty = true;
    arm();
    // One posted save serves all changes made before the event loop runs it, so scheduling a
    // thousand notifications in a row writes the file once. Without a store path nothing is saved.
    if (m_storePath.isEmpty() || m_savePosted)
        return;
    m_savePosted = true;
    QTimer::singleShot(0, this, [this] {
        m_savePosted = false;
        save(false);
    });
}

void UserNotificationCenter::arm()
{
    if (m_order.empty()) {
        m_timer->stop();
        m_armedFor = -1;
        return;
    }
    // A batch of changes behind the earliest date leaves the timer alone.
    const qint64 first = m_order.begin()->first;
    // A custom clock may have jumped since the timer was started, so with one the delay is worked
    // out again on each call.
    if (m_timer->isActive() && first == m_armedFor && !m_clock)
        return;
    // An interval capped below the real wait just makes fireDue() find
    // nothing and arm again.
    const qint64 delay = qBound<qint64>(0, first - now().toMSecsSinceEpoch(), kMaxTimerMs);
    m_armedFor = first;
    // A date already past gives 0 and fires on the next turn of the event loop. A date 30 days
    // away is 2592000000 ms, above the cap of 2147483647 (about 24.8 days), so the timer wakes
    // once on the way.
    m_timer->start(int(delay));
}

QString UserNotificationCenter::defaultStorePath()
{
    return AppFolders::dataRoot() + QStringLiteral("/pending-notifications.json");
}

void UserNotificationCenter::restore(const QString &storePath)
{
    // Set before the file is opened, so later changes are saved there even when no file exists
    // yet.
    m_storePath = storePath;
    QFile file(storePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonArray list = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("pending")).toArray();
    for (const QJsonValue &value : list) {
        const QJsonObject o = value.toObject();
        LocalNotification n;
        n.identifier = o.value(QLatin1String("identifier")).toString();
        n.title = o.value(QLatin1String("title")).toString();
        n.body = o.value(QLatin1String("body")).toString();
        n.soundName = o.value(QLatin1String("sound")).toString();
        // Milliseconds survive the trip through a double: present-day instants are near 1.8e12,
        // and whole numbers are exact up to 2^53, about 9.0e15.
        n.fireDate = QDateTime::fromMSecsSinceEpoch(qint64(o.value(QLatin1String("fireDate")).toDouble()));
        n.userInfo = o.value(QLatin1String("userInfo")).toObject().toVariantMap();
        n.repeat = repeatFromName(o.value(QLatin1String("repeat")).toString());
        const QJsonValue nextValue = o.value(QLatin1String("next"));
        // For a repeating notification that has already fired, next lies after fireDate, and both
        // are needed to keep the anchor. An entry without next starts at its fireDate.
        const QDateTime next =
            nextValue.isDouble() ? QDateTime::fromMSecsSinceEpoch(qint64(nextValue.toDouble())) : n.fireDate;
        // An entry already pending wins over one in the file, and the first of two with the same
        // identifier is kept.
        if (n.identifier.isEmpty() || !n.fireDate.isValid() || m_pending.contains(n.identifier))
            continue;
        // Inserted without changed(), as what was just read need not be written back.
        insert(n, next);
    }
    // Missed while the client was closed: shown once, without the handler.
    const QStringList missed = dueIdentifiers();
    for (const QString &id : std::as_const(missed)) {
        if (const auto notification = advance(id))
            deliver(*notification, false);
    }
    arm();
}

namespace {
// The pending list is written by hand: Qt's JSON objects cost more than the
// rest of scheduling thousands of notifications. Each notification is
// written through a pointer into room made once for all of it (six bytes at
// most per UTF-16 unit of a text), as growing the buffer text by text cost
// more than the writing.
class JsonOut {
public:
    // The writers below move a raw cursor and do not check for space. room() must first have been
    // called for at least as many bytes as they will write.
    explicit JsonOut(QByteArray &out) : m_out(out) {}

    // Room for `bytes` more at the cursor.
    void room(qsizetype bytes)
    {
        // The offset is taken before resize(), which may move the data and leave the old cursor
        // dangling. Without a cursor, writing starts at the end of the buffer.
        const qsizetype used = m_at ? qsizetype(m_at - m_out.constData()) : m_out.size();
        m_room = bytes;
        if (m_out.size() < used + bytes)
            m_out.resize(used + bytes);
        m_at = m_out.data() + used;
    }
    // The buffer then holds exactly what was written.
    void close()
    {
        if (m_at)
            m_out.resize(qsizetype(m_at - m_out.constData()));
        m_at = nullptr;
    }

    void raw(const char *text, size_t size)
    {
        std::memcpy(m_at, text, size);
        m_at += size;
    }
    template <size_t N>
    void literal(const char (&text)[N])
    {
        // N counts the literal's closing zero, which must stay out of the JSON.
        raw(text, N - 1);
    }
    // The marks and name before a member, then its text.
    template <size_t N>
    void member(const char (&name)[N], const QString &text)
    {
        literal(name);
        string(text);
    }
    void number(qint64 value) { m_at = std::to_chars(m_at, m_at + kNumberRoom, value).ptr; }
    // UTF-8, JSON escapes on the way.
    void string(const QString &text)
    {
        char *o = m_at;
        *o++ = '"';
        const QChar *c = text.constData();
        const QChar *const end = c + text.size();
        for (; c < end; ++c) {
            char32_t u = c->unicode();
            if (u < 0x80) {
                if (u == '"' || u == '\\') {
                    *o++ = '\\';
                    *o++ = char(u);
                } else if (u < 0x20) {
                    *o++ = '\\';
                    *o++ = 'u';
                    *o++ = '0';
                    *o++ = '0';
                    *o++ = "0123456789abcdef"[u >> 4];
                    *o++ = "0123456789abcdef"[u & 0xf];
                } else {
                    *o++ = char(u);
                }
                continue;
            }
            // Two units make one code point here: D83D DE00 is U+1F600, written as F0 9F 98 80.
            // The extra step skips the low half.
            if (c->isHighSurrogate() && c + 1 < end && (c + 1)->isLowSurrogate()) {
                u = QChar::surrogateToUcs4(*c, *(c + 1));
                ++c;
            } else if (c->isSurrogate()) {
                u = 0xFFFD;  // a lone half of a pair
            }
            // The branches write the lead byte and any middle bytes; the last byte is common to
            // them and follows below. U+00E9 gives C3 from its upper bits and A9 from its lower
            // six.
            if (u < 0x800) {
                *o++ = char(0xC0 | (u >> 6));
            } else if (u < 0x10000) {
                *o++ = char(0xE0 | (u >> 12));
                *o++ = char(0x80 | ((u >> 6) & 0x3F));
            } else {
                *o++ = char(0xF0 | (u >> 18));
                *o++ = char(0x80 | ((u >> 12) & 0x3F));
                *o++ = char(0x80 | ((u >> 6) & 0x3F));
            }
            *o++ = char(0x80 | (u & 0x3F));
        }
        *o++ = '"';
        m_at = o;
    }
    void value(const QVariant &value)
    {
        switch (value.typeId()) {
        case QMetaType::QString:
            string(textOf(value));
            return;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            number(value.toLongLong());
            return;
        case QMetaType::Bool:
            if (value.toBool())
                literal("true");
            else
                literal("false");
            return;
        default: {
            // Anything else as Qt writes it, inside a one-element array, and
            // the room asked for the notification made again behind it.
            const QByteArray text = QJsonDocument(QJsonArray{QJsonValue::fromVariant(value)}).toJson(QJsonDocument::Compact);
            const qsizetype rest = m_room;
            close();
            // close() has to come first, so that the text lands at the cursor and not behind the
            // unused room. For 1.5 the array reads [1.5], and the slice drops the two brackets.
            m_out += QByteArrayView(text).sliced(1, text.size() - 2);
            // The whole amount again, which is more than is left to write and so cannot fall
            // short.
            room(rest);
            return;
        }
        }
    }

    // The longest qint64 takes 20 characters with its sign, and "false" takes five.
    static constexpr qsizetype kNumberRoom = 24;
    // Six bytes is the escaped control character; any other unit needs three at most. The 2 is for
    // the quotes.
    static qsizetype stringRoom(const QString &text) { return text.size() * 6 + 2; }
    // What value() writes at the cursor (other kinds are appended apart).
    static qsizetype valueRoom(const QVariant &value)
    {
        return value.typeId() == QMetaType::QString ? stringRoom(textOf(value)) : kNumberRoom;
    }
    // The text a text value holds, read in place (no copy made and dropped
    // for each of thousands of values).
    static const QString &textOf(const QVariant &value)
    {
        // Holds only for a variant whose type is QString, which both callers check first. The
        // reference lives no longer than the variant's value.
        return *static_cast<const QString *>(value.constData());
    }

private:
    QByteArray &m_out;
    // Null before room() and after close(). In between it points into the buffer, so nothing else
    // may resize that.
    char *m_at = nullptr;
    qsizetype m_room = 0;
};

}  // namespace

QByteArray UserNotificationCenter::serialized() const
{
    QByteArray out;
    // Only a first guess to save reallocations; room() grows the buffer where texts are longer.
    out.reserve(qsizetype(m_pending.size()) * 512 + 16);
    out += "{\"pending\":[";
    JsonOut json(out);
    bool first = true;
    for (const Pending &p : std::as_const(m_pending)) {
        const LocalNotification &n = p.notification;
        // The names, marks and numbers below fit in this.
        qsizetype room = 160 + JsonOut::stringRoom(n.identifier) + JsonOut::stringRoom(n.title)
            + JsonOut::stringRoom(n.body) + JsonOut::stringRoom(n.soundName);
        // The 2 covers the colon and the comma of each pair.
        for (auto it = n.userInfo.cbegin(); it != n.userInfo.cend(); ++it)
            room += JsonOut::stringRoom(it.key()) + JsonOut::valueRoom(it.value()) + 2;
        // Of the 160, names, marks, both numbers and the repeat word use 133 at most. A member
        // added below has to fit in the rest or be counted above.
        json.room(room);
        if (!first)
            json.literal(",");
        first = false;
        json.member("{\"identifier\":", n.identifier);
        json.member(",\"title\":", n.title);
        json.member(",\"body\":", n.body);
        json.member(",\"sound\":", n.soundName);
        json.literal(",\"fireDate\":");
        // The instants kept with the entry are written, so saving converts no dates.
        json.number(p.fireMs);
        json.literal(",\"next\":");
        json.number(p.nextMs);
        json.literal(",\"repeat\":\"");
        const char *repeat = kRepeatNames[int(n.repeat)];
        json.raw(repeat, std::strlen(repeat));
        json.literal("\",\"userInfo\":{");
        bool firstKey = true;
        for (auto it = n.userInfo.cbegin(); it != n.userInfo.cend(); ++it) {
            if (!firstKey)
                json.literal(",");
            firstKey = false;
            json.string(it.key());
            json.literal(":");
            json.value(it.value());
        }
        json.literal("}}");
    }
    // Cuts the buffer back to the last entry before the closing marks are appended. With nothing
    // pending there is no cursor, and the result is {"pending":[]}.
    json.close();
    out += "]}";
    return out;
}

namespace {
// Writes the list owner-only and whole (a reader never sees half a file).
void writePending(const QString &path, const QByteArray &bytes)
{
    AppFolders::ensureFolder(QFileInfo(path).absolutePath());
    // The bytes go to a temporary file that replaces the old one in commit(), so a failed write
    // leaves the previous list in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Log::warning(QStringLiteral("pending notifications not saved"));
        return;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
    // QSaveFile remembers a failed write and then refuses to commit, so this one check covers
    // write() too.
    if (!file.commit())
        Log::warning(QStringLiteral("pending notifications not saved"));
}
}  // namespace

void UserNotificationCenter::save(bool wait)
{
    if (!m_dirty || m_storePath.isEmpty())
        return;
    // Cleared as the list is taken, so a change made after this posts another save. A failed write
    // is only logged; the next change writes the full list again.
    m_dirty = false;
    // The list is taken here; the disk work runs on the centre's own queue,
    // in order, so a later list never lands before an earlier one.
    const QString path = m_storePath;
    // The writer gets copies of the path and the bytes, so it does not touch m_pending from
    // another thread.
    const QByteArray bytes = serialized();
    if (!m_writer)
        m_writer = DispatchQueue::createSerial(QStringLiteral("pending-notifications"));
    // With wait, the call returns after this list has been through the queue, behind those posted
    // earlier.
    if (wait)
        m_writer->sync([path, bytes] { writePending(path, bytes); });
    else
        m_writer->async([path, bytes] { writePending(path, bytes); });
}

void UserNotificationCenter::flush()
{
    save(true);
}

bool UserNotificationCenter::desktopServiceAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    // A failed query reads as false. A service that the bus could start on demand but that is not
    // running counts as absent.
    return bus.interface()->isServiceRegistered(QString::fromLatin1(kService)).value();
}

bool UserNotificationCenter::showOnDesktop(const QString &title, const QString &body)
{
    if (!desktopServiceAvailable())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kService), QStringLiteral("Notify"));
    // Notify takes these in a fixed order and with exact D-Bus types, hence the uint and int:
    // application, id to replace (0 for none), icon, title, body, actions, hints, timeout. A
    // timeout of -1 leaves it to the server.
    call << QCoreApplication::applicationName() << uint(0) << QString() << title << body << QStringList()
         << QVariantMap() << int(-1);
    // send() does not wait for a reply, so true means the message was queued, not that it was
    // shown.
    const bool sent = QDBusConnection::sessionBus().send(call);
    if (!sent)
        Log::warning(QStringLiteral("desktop notification not sent"));
    return sent;
}
