/*
 * Seeds a company's clients from the world file and answers the gateway's requests to create,
 * edit, delete, list and show them and their contact persons. install() builds the clients with a
 * seeded generator and then registers handlers that share one State behind one mutex. A handler
 * checks the asker, changes or reads the State and, after a save, passes a message to the client's
 * other followers through the delivery callback. Scripted changes wait in a timeline and are
 * applied when a list or detail request comes in. saveState() and restoreState() carry clients,
 * bin, timeline, history and id counters over a restart.
 */
#include "GatewayCrm.h"
#include "GatewayRegions.h"

#include "GatewayNames.h"

#include "FakeGateway.h"
#include "GatewayResponse.h"
#include "GatewayValues.h"
#include "GatewayWorld.h"
#include "SourceTree.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

namespace crmgateway {

// One client: the JSON object the requests answer with, and beside it working copies of some of
// its values for filtering and sorting. Whoever changes one side must change the other; followers,
// for example, is the object's "mids" as a list.
struct Client {
    QJsonObject object;
    QStringList followers;
    // Comma-joined names that a keyword search of "type" 5 looks in.
    QString followerNames;
    QString linkPhones;  // the contact persons' mobiles, matched like names
    // Milliseconds since the epoch, the same instants the object holds as text in "gmtCreate" and
    // "gmtModify". The list request sorts by these two.
    qint64 created = 0;
    qint64 modified = 0;
    // Degrees, matching the object's "px" (latitude) and "py" (longitude).
    double lat = 0;
    double lon = 0;
};

// A real address that seeded clients are put near. shippedPlaces() fills it by position, so the
// order of the fields must match the order of the values there.
struct Place {
    QString name, province, city, district, street, number;
    double lat = 0, lon = 0;
};

// A scripted change that waits for its time. dueMs counts on State::clock, which install() starts,
// and change has the form applyLocked() takes.
struct Pending {
    qint64 dueMs = 0;
    QJsonObject change;
};

// A small deterministic generator, the same on every platform.
class Draw {
public:
    // A zero state would stay zero through every shift and xor below, so seed 0 is replaced by 1.
    explicit Draw(quint64 seed) : m_state(seed ? seed : 1) {}
    quint64 next()
    {
        // An xorshift step; the state itself is the number drawn. Each call moves it on, so
        // adding, dropping or moving a draw in install() changes the clients generated after it.
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }
    // A number from 0 to bound - 1. For a bound of 0 or less the answer is 0 and the state doesn't
    // move.
    int below(int bound) { return bound > 0 ? int(next() % quint64(bound)) : 0; }

private:
    quint64 m_state;
};

// Maps a place's district to its area id. A district that isn't listed yields an empty id, so a
// new place in places.json needs its district here too.
const QMap<QString, QString> &areaIds()
{
    // Counties of the shipped region database where the places lie.
    static const QMap<QString, QString> ids{{QStringLiteral("黄浦区"), QStringLiteral("747")},
                                            {QStringLiteral("徐汇区"), QStringLiteral("748")},
                                            {QStringLiteral("静安区"), QStringLiteral("750")},
                                            {QStringLiteral("上城区"), QStringLiteral("867")},
                                            {QStringLiteral("西湖区"), QStringLiteral("869")}};
    return ids;
}

// Reads the places from the source tree. If the file can't be opened the list is empty, and
// install() then seeds clients with a blank address at 0, 0.
QList<Place> shippedPlaces()
{
    QFile file(sourceFile(QStringLiteral("platform/services/resources/places.json")));
    QList<Place> out;
    if (!file.open(QIODevice::ReadOnly))
        return out;
    for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).object().value("places").toArray()) {
        const QJsonObject o = value.toObject();
        out.append(Place{o.value("name").toString(), o.value("province").toString(), o.value("city").toString(),
                         o.value("district").toString(), o.value("street").toString(), o.value("number").toString(),
                         o.value("lat").toDouble(), o.value("lon").toDouble()});
    }
    return out;
}

// Tells whether the trimmed text is a finite number. out is written even when the answer is false,
// so a caller must look at the result before using it.
bool isNumber(const QString &text, double *out = nullptr)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (out)
        *out = value;
    return ok && std::isfinite(value);
}

// Reads a whole number between min and max. On a refusal out keeps its value, which lets the list
// request preset its default page and size. Leading zeros are accepted, so callers turn the number
// back into text before they compare or store it: "03" becomes "3".
bool isWhole(const QString &text, qint64 *out, qint64 min, qint64 max)
{
    // Eighteen digits at most, so toLongLong() can't overflow. A plus sign, a decimal point and an
    // empty text are refused.
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,18}$"));
    if (!digits.match(text.trimmed()).hasMatch())
        return false;
    const qint64 value = text.trimmed().toLongLong();
    if (value < min || value > max)
        return false;
    *out = value;
    return true;
}

// Member ids: the seeded ones are numbers, generated colleagues 32 letters
// and digits.
bool isMemberId(const QString &text)
{
    // Checks the form alone; whether such a member exists is a matter for State::members.
    static const QRegularExpression id(QStringLiteral("^[0-9A-Za-z]{1,64}$"));
    return id.match(text).hasMatch();
}

// Great-circle distance in metres.
double metresBetween(double lat1, double lon1, double lat2, double lon2)
{
    // Haversine formula on a sphere with this radius in metres. From 0, 0 to 1, 0 it gives about
    // 111195.
    constexpr double kEarth = 6371000.0;
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    const double dLat = (lat2 - lat1) * kRad;
    const double dLon = (lon2 - lon1) * kRad;
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2)
                   + std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift the root a hair above 1 for opposite points, where asin() would return
    // NaN.
    return 2 * kEarth * std::asin(std::min(1.0, std::sqrt(a)));
}

// "province city area" of an area id of the shipped region database; empty
// for an unknown one.
QString areaText(qint64 areaId)
{
    // The joined text has the same "province city district" form that install() writes into
    // "areaName", so a keyword search by area works alike on seeded and edited clients.
    return gatewayRegionRow("select p.name, c.name, a.area_name from area_data a join city_data c on c.id = a.city_id "
                            "join province_data p on p.id = c.province_i where a.area_id = ?",
                            areaId, 3)
        .join(QLatin1Char(' '));
}

}  // namespace crmgateway

using namespace crmgateway;

// Everything the handlers share. The methods ending in "Locked", and applyDue(), expect the caller
// to hold the lock and don't take it themselves.
struct GatewayCrm::State {
    // Not recursive. deliver, visibility and companyRole are called while it is held, so a
    // callback that calls a locking method of GatewayCrm, such as nameOf() or roleOf(), would
    // deadlock.
    mutable QMutex lock;
    Deliver deliver;
    // The one company whose clients are kept here; "mCoId" of a request is compared with it.
    QString coId;
    QList<Client> clients;
    QList<Pending> timeline;
    QElapsedTimer clock;
    QSet<QString> members;                       // the company's member ids
    // Filled from the world's "members" alone. A generated colleague has no entry and reads as 0,
    // which counts as below the administrator level of 3.
    QMap<QString, int> roles;                    // member id -> role
    // A save may use these texts and no others. A key without an entry has an empty set, so every
    // value sent for it is refused.
    QMap<QString, QSet<QString>> optionValues;   // item key -> option texts
    // Marked copies for display, while bin holds the clients as they were. removeLocked() adds to
    // both and restore() takes from both, so they have to change together.
    QList<QJsonObject> deleted;
    QList<Client> bin;                           // the deleted clients in full, for a restore
    GatewayNames names;  // member id -> name
    QList<QJsonObject> changes;                  // one entry per edit, for the history
    Visibility visibility;
    GatewayCrm::CompanyRole companyRole;
    // Set by install() to the id after the last seeded client. restoreState() can raise it but not
    // lower it, so the ids of saved clients aren't given out again.
    qint64 nextCustomerId = 0;
    // Starts 100000000 above the first seeded contact person's id, which keeps new ids clear of
    // the seeded ones.
    qint64 nextLinkManId = 9300000001LL;

    // The deleted list names who deleted and when (its "gmtModify").
    void removeLocked(qsizetype at, const QString &mid, qint64 whenMs)
    {
        // The marks go on a copy. The bin gets the unmarked client, so a restore doesn't bring
        // back the deleter's name.
        QJsonObject gone = clients.at(at).object;
        gone.insert("mName", names.value(mid));
        gone.insert("gmtModify", QString::number(whenMs));
        deleted.append(gone);
        bin.append(clients.at(at));
        // Has to come last, because both copies above are taken from this position.
        clients.removeAt(at);
    }

    // The client's contact persons, with the names and mobiles drawn from them.
    static void setLinks(Client &c, const QJsonArray &links)
    {
        // Replaces the whole list and rebuilds the two search texts with it. Without that a
        // keyword would still find a removed person or miss a new one. Persons 陈静 and 刘磊 give
        // "陈静,刘磊" in "names".
        c.object.insert("linkMans", links);
        QStringList names, phones;
        for (const QJsonValue &v : links) {
            names.append(v.toObject().value("linkName").toString());
            phones.append(v.toObject().value("linkMobile").toString());
        }
        c.object.insert("names", names.join(QLatin1Char(',')));
        c.linkPhones = phones.join(QLatin1Char(','));
    }

    // What a server refuses in a contact person: a number with letters or
    // too few digits, an address without "@" and a domain. Empty is fine.
    static QString linkRefusal(const QJsonObject &person)
    {
        static const QRegularExpression number(QStringLiteral("^[0-9+\\-() ]+$"));
        static const QRegularExpression mail(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
        const auto badNumber = [](const QString &text) {
            const QString t = text.trimmed();
            // Digits are counted apart from separators: "139-1000" has seven and passes, "12-3456"
            // has six and is refused.
            return !t.isEmpty() && (!number.match(t).hasMatch() || t.count(QRegularExpression(QStringLiteral("[0-9]"))) < 7);
        };
        if (badNumber(person.value("linkMobile").toString()))
            return QStringLiteral("手机号码格式不正确");
        if (badNumber(person.value("linkTelephone").toString()))
            return QStringLiteral("电话号码格式不正确");
        const QString email = person.value("linkEmail").toString().trimmed();
        if (!email.isEmpty() && !mail.match(email).hasMatch())
            return QStringLiteral("邮箱格式不正确");
        return {};
    }

    // Another client of the company by that name, besides `id`.
    bool nameTakenLocked(const QString &name, const QString &id) const
    {
        // The comparison is exact and case-sensitive on trimmed names. While a client is being
        // created `id` is still empty, so each stored client is compared. The bin isn't searched,
        // so the name of a deleted client can be used again.
        for (const Client &other : clients)
            if (other.object.value("customerId").toString() != id
                && other.object.value("customerName").toString().trimmed() == name)
                return true;
        return false;
    }

    // The pointer leads into the clients list. It holds until the list grows, shrinks or is
    // replaced, so use it under the same lock and don't keep it.
    Client *findLocked(const QString &id)
    {
        for (Client &c : clients)
            if (c.object.value("customerId").toString() == id)
                return &c;
        return nullptr;
    }

    // The saved form of a 1500/1503 request into `c`; a refusal or {}.
    QJsonObject saveLocked(const GatewayRequest &r, Client &c, bool creating)
    {
        // All checks come before the first write to `c`, so a refusal leaves it as it was. What a
        // refused request can use up is contact person ids, which leaves gaps in their numbering
        // but no duplicates.
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(r.value("customer").toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return GatewayValues::failure(QStringLiteral("客户资料无效"));
        const QJsonObject customer = doc.object();
        const QString name = customer.value("customerName").toString().trimmed();
        if (name.isEmpty())
            return GatewayValues::failure(QStringLiteral("请填写客户名称"));
        // An edit passes the client's own id, so keeping its name isn't taken for a duplicate.
        if (nameTakenLocked(name, c.object.value("customerId").toString()))
            return GatewayValues::failure(QStringLiteral("客户名称已存在"));
        // The sent ids replace the followers altogether; they aren't added to the old ones.
        // Someone who edits a client can thereby take himself off it.
        const QStringList mids = r.value("mids").split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (mids.isEmpty())
            return GatewayValues::failure(QStringLiteral("至少选择一个跟进人"));
        for (const QString &mid : mids)
            if (!members.contains(mid))
                return GatewayValues::failure(QStringLiteral("跟进人不在本企业"));
        // An edit without "busiStatus" keeps the saved progress. A new client has none to keep and
        // gets 1 further down.
        QString status = c.object.value("busiStatus").toString();
        if (customer.contains("busiStatus")) {
            qint64 code = 0;
            if (!isWhole(GatewayValues::text(customer.value("busiStatus")), &code, 1, 5))
                return GatewayValues::failure(QStringLiteral("跟进进度无效"));
            status = QString::number(code);
        }
        if (status.isEmpty())
            status = QStringLiteral("1");
        QString areaId = c.object.value("areaId").toString();
        QString areaName = c.object.value("areaName").toString();
        if (customer.contains("areaId")) {
            qint64 id = 0;
            const QString text = GatewayValues::text(customer.value("areaId"));
            // areaText() runs only after the id has passed the range check. It overwrites areaName
            // even for an unknown area, which does no harm since the request is then refused and
            // the local value dropped.
            if (!isWhole(text, &id, 1, 99999999) || (areaName = areaText(id)).isEmpty())
                return GatewayValues::failure(QStringLiteral("地区无效"));
            areaId = QString::number(id);
        }
        // Unlike progress and area, these start empty and take nothing over from the saved client.
        // A request without "info" therefore stores an empty list and empty texts.
        QJsonArray info;
        QString classify, level, industry;
        if (customer.contains("info")) {
            const QJsonDocument infoDoc = QJsonDocument::fromJson(customer.value("info").toString().toUtf8());
            if (!infoDoc.isArray())
                return GatewayValues::failure(QStringLiteral("信息项无效"));
            for (const QJsonValue &v : infoDoc.array()) {
                const QString key = v.toObject().value("dictKey").toString();
                const QString value = v.toObject().value("dictValue").toString();
                // One value outside the known options refuses the whole save, not just that item.
                if (!optionValues.value(key).contains(value))
                    return GatewayValues::failure(QStringLiteral("信息项无效"));
                info.append(QJsonObject{{"dictKey", key}, {"dictValue", value}});
                (key == QLatin1String("customer_class") ? classify
                 : key == QLatin1String("customer_level") ? level
                                                          : industry) = value;
            }
        }
        // An empty "linkMans" gives an empty document, so the loop below doesn't run and the
        // client ends up without contact persons. An edit has to send the persons it wants to
        // keep.
        const QJsonDocument linkDoc = QJsonDocument::fromJson(r.value("linkMans").toUtf8());
        if (!r.value("linkMans").isEmpty() && !linkDoc.isArray())
            return GatewayValues::failure(QStringLiteral("联系人无效"));
        QJsonArray links;
        QStringList linkNames, phones;
        for (const QJsonValue &v : linkDoc.array()) {
            QJsonObject link = v.toObject();
            if (const QString refused = linkRefusal(link); !refused.isEmpty())
                return GatewayValues::failure(refused);
            // A person sent with an id keeps it, so later changes by "linkManId" still find him.
            // One without gets the next free id.
            if (link.value("linkManId").toString().isEmpty())
                link.insert("linkManId", QString::number(nextLinkManId++));
            linkNames.append(link.value("linkName").toString());
            phones.append(link.value("linkMobile").toString());
            links.append(link);
        }
        // From here on nothing is refused any more. The one time value serves creation, change and
        // history, so the three agree for a new client.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (creating) {
            c.created = now;
            // The counter moves on only here, after all checks, so a refused creation uses no
            // client id.
            c.object.insert("customerId", QString::number(nextCustomerId++));
            c.object.insert("gmtCreate", QString::number(now));
            c.object.insert("coId", coId);
        }
        c.modified = now;
        c.followers = mids;
        c.linkPhones = phones.join(QLatin1Char(','));
        const double lat = r.value("pointx").toDouble();
        const double lon = r.value("pointy").toDouble();
        // Without "pointx" the client keeps its old position and place name. With it the numbers
        // and the texts are replaced together, so the distance of a list request fits the "px" and
        // "py" shown.
        if (!r.value("pointx").isEmpty()) {
            c.lat = lat;
            c.lon = lon;
            c.object.insert("px", r.value("pointx"));
            c.object.insert("py", r.value("pointy"));
            c.object.insert("orientationName", r.value("adName"));
            c.object.insert("adName", r.value("adName"));
        }
        c.object.insert("customerName", name);
        c.object.insert("busiStatus", status);
        c.object.insert("areaId", areaId);
        c.object.insert("areaName", areaName);
        // The address and the summary are taken as sent: one missing from the request becomes
        // empty.
        c.object.insert("addr", customer.value("addr").toString());
        c.object.insert("summary", customer.value("summary").toString());
        // Stored as JSON text, not as an array; the "info" filter of the list request parses it
        // back.
        c.object.insert("info", QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact)));
        c.object.insert("clientClassify", classify);
        c.object.insert("clientLevel", level);
        c.object.insert("clientIndustry", industry);
        c.object.insert("names", linkNames.join(QLatin1Char(',')));
        c.object.insert("linkMans", links);
        c.object.insert("mids", mids.join(QLatin1Char(',')));
        c.object.insert("gmtModify", QString::number(now));
        // Has to follow all the inserts above, since "after" is a copy of the finished object and
        // won't pick up later ones.
        changes.append(QJsonObject{{"customerId", c.object.value("customerId")},
                                   {"mid", r.value("mid")},
                                   {"time", QString::number(now)},
                                   {"kind", creating ? QStringLiteral("create") : QStringLiteral("edit")},
                                   {"after", c.object}});
        return {};
    }

    // The detail answer of a client: linkMans as their JSON text.
    static QJsonObject detail(const Client &c)
    {
        // Works on a copy, because the stored object must keep "linkMans" as an array for
        // setLinks() and the contact person handlers. The address is given under both "addr" and
        // "customerAddress".
        QJsonObject o = c.object;
        o.insert("linkMans", QString::fromUtf8(QJsonDocument(c.object.value("linkMans").toArray()).toJson(QJsonDocument::Compact)));
        o.insert("customerAddress", c.object.value("addr"));
        return o;
    }

    // The other followers' screens follow a save of the client; a contact
    // person added, changed or deleted is told as a change of the client.
    void tellFollowersLocked(const Client &c, const QString &from, int btype) const
    {
        // Before setDelivery() saves still work, they just go untold.
        if (!deliver)
            return;
        // The message leaves the contact persons out, as the answers to a save and the list do; a
        // detail request brings them.
        QJsonObject content = c.object;
        content.remove("linkMans");
        const QString verb = btype == 1500 ? QStringLiteral("新建了客户") : QStringLiteral("更新了客户");
        const QJsonObject message{{"btype", QString::number(btype)},
                                  {"content", content},
                                  {"coId", coId},
                                  {"warn_type", 0},
                                  {"warn_content", names.value(from) + verb + c.object.value("customerName").toString()}};
        // These are the followers after the save. A member added by an edit hears of it, one it
        // took off doesn't, and the one who made it is skipped.
        for (const QString &mid : c.followers)
            if (mid != from)
                deliver(mid, message);
    }

    // No timer runs these changes. Detail and list requests call this first, so a change due after
    // 5 seconds takes effect at the first such request from then on.
    void applyDue()
    {
        const qint64 now = clock.isValid() ? clock.elapsed() : 0;
        QList<Pending> left;
        // Changes run in timeline order, not sorted by due time. One that is due leaves the
        // timeline even if applyLocked() refuses it, so it isn't tried again.
        for (const Pending &p : std::as_const(timeline)) {
            if (p.dueMs <= now)
                applyLocked(p.change);
            else
                left.append(p);
        }
        timeline = left;
    }

    // Makes a member change a client, for the timeline and for edit() alike. It looks at "from",
    // "customerId", "busiStatus" and "customerName" and ignores other fields, so a timeline entry
    // can be passed with its "afterSeconds" still in it.
    QJsonObject applyLocked(const QJsonObject &change)
    {
        const QString from = GatewayValues::text(change.value("from"));
        const QString id = GatewayValues::text(change.value("customerId"));
        for (Client &c : clients) {
            if (c.object.value("customerId").toString() != id)
                continue;
            // Followers only; a high role doesn't help here.
            if (!c.followers.contains(from))
                return GatewayValues::failure(QStringLiteral("只有跟进人可以修改客户"));
            if (change.contains("busiStatus")) {
                qint64 status = 0;
                if (!isWhole(GatewayValues::text(change.value("busiStatus")), &status, 1, 5))
                    return GatewayValues::failure(QStringLiteral("跟进进度无效"));
                c.object.insert("busiStatus", QString::number(status));
            }
            if (change.contains("customerName")) {
                const QString name = change.value("customerName").toString().trimmed();
                if (name.isEmpty())
                    return GatewayValues::failure(QStringLiteral("客户名称不能为空"));
                c.object.insert("customerName", name);
            }
            c.modified = QDateTime::currentMSecsSinceEpoch();
            c.object.insert("gmtModify", QString::number(c.modified));
            changes.append(QJsonObject{{"customerId", id}, {"mid", from}, {"time", QString::number(c.modified)},
                                       {"kind", QStringLiteral("edit")}, {"after", c.object}});
            // Sent as an edit, so the followers' screens treat a scripted change like one from a
            // request.
            tellFollowersLocked(c, from, 1503);
            return QJsonObject{{"ret", 0}};
        }
        return GatewayValues::failure(QStringLiteral("客户不存在"));
    }
};

GatewayCrm::GatewayCrm(FakeGateway &gateway) : m_gateway(gateway), m_state(std::make_shared<State>())
{
    m_state->names.bind(&gateway);
}
GatewayCrm::~GatewayCrm() = default;

// Copies, so the caller can read them without the lock. Scripted changes that have come due since
// the last detail or list request aren't in them yet.
QList<QJsonObject> GatewayCrm::clients() const
{
    QMutexLocker guard(&m_state->lock);
    QList<QJsonObject> out;
    for (const Client &c : m_state->clients)
        out.append(c.object);
    return out;
}

// The entries as removeLocked() marked them, with the deleter's name and the time of deletion.
QList<QJsonObject> GatewayCrm::deletedClients() const
{
    QMutexLocker guard(&m_state->lock);
    return m_state->deleted;
}

// Company, members, roles, option texts and callbacks are left out; install() and the setters
// supply them again after a restart. Times and counters are written as text, which restoreState()
// parses as 64-bit numbers.
QJsonObject GatewayCrm::saveState() const
{
    QMutexLocker guard(&m_state->lock);
    State &s = *m_state;
    const auto write = [](const QList<Client> &list) {
        QJsonArray out;
        for (const Client &c : list)
            out.append(QJsonObject{{"object", c.object},
                                   {"followers", QJsonArray::fromStringList(c.followers)},
                                   {"followerNames", c.followerNames},
                                   {"linkPhones", c.linkPhones},
                                   {"created", QString::number(c.created)},
                                   {"modified", QString::number(c.modified)},
                                   {"lat", c.lat},
                                   {"lon", c.lon}});
        return out;
    };
    const QJsonArray clients = write(s.clients);
    // The clock starts anew with each run, so the time left is saved instead of the due time: due
    // at 90000 with the clock at 60000 saves 30000. An overdue change saves 0.
    const qint64 now = s.clock.isValid() ? s.clock.elapsed() : 0;
    QJsonArray timeline;
    for (const Pending &p : s.timeline)
        timeline.append(QJsonObject{{"dueMs", QString::number(qMax<qint64>(0, p.dueMs - now))}, {"change", p.change}});
    QJsonArray deleted, changes;
    for (const QJsonObject &o : s.deleted)
        deleted.append(o);
    for (const QJsonObject &o : s.changes)
        changes.append(o);
    return {{"clients", clients},
            {"bin", write(s.bin)},
            {"timeline", timeline},
            {"deleted", deleted},
            {"changes", changes},
            {"nextCustomerId", QString::number(s.nextCustomerId)},
            {"nextLinkManId", QString::number(s.nextLinkManId)}};
}

// Call it after install(). That appends the seeded clients, sets the next client id outright and
// starts the clock, while this replaces the clients and the timeline and raises the counters.
void GatewayCrm::restoreState(const QJsonObject &state)
{
    // A state without clients is taken as nothing saved, and the seeded ones stay.
    if (!state.contains("clients"))
        return;
    QMutexLocker guard(&m_state->lock);
    State &s = *m_state;
    const auto read = [](const QJsonArray &list) {
        QList<Client> out;
        for (const QJsonValue &value : list) {
            const QJsonObject o = value.toObject();
            Client c;
            c.object = o.value("object").toObject();
            for (const QJsonValue &mid : o.value("followers").toArray())
                c.followers.append(mid.toString());
            c.followerNames = o.value("followerNames").toString();
            c.linkPhones = o.value("linkPhones").toString();
            c.created = o.value("created").toString().toLongLong();
            c.modified = o.value("modified").toString().toLongLong();
            c.lat = o.value("lat").toDouble();
            c.lon = o.value("lon").toDouble();
            out.append(c);
        }
        return out;
    };
    // The saved list replaces the seeded one as a whole, so clients deleted in the earlier run
    // don't come back.
    s.clients = read(state.value("clients").toArray());
    // Clients deleted in an earlier run can still be restored.
    if (state.contains("bin"))
        s.bin = read(state.value("bin").toArray());
    // Due times count from this start, as they did from the last one.
    s.timeline.clear();
    // A saved 30000 restored when the clock shows 2000 falls due at 32000.
    const qint64 now = s.clock.isValid() ? s.clock.elapsed() : 0;
    for (const QJsonValue &value : state.value("timeline").toArray())
        s.timeline.append(Pending{now + value.toObject().value("dueMs").toString().toLongLong(),
                                  value.toObject().value("change").toObject()});
    s.deleted.clear();
    for (const QJsonValue &value : state.value("deleted").toArray())
        s.deleted.append(value.toObject());
    s.changes.clear();
    for (const QJsonValue &value : state.value("changes").toArray())
        s.changes.append(value.toObject());
    // Takes the higher of the two values. If the world now seeds more clients than the saved state
    // ever counted, the seeded end wins; otherwise numbering goes on where it stopped.
    s.nextCustomerId = qMax(s.nextCustomerId, state.value("nextCustomerId").toString().toLongLong());
    s.nextLinkManId = qMax(s.nextLinkManId, state.value("nextLinkManId").toString().toLongLong());
}

// Consulted when a list is asked for another company: a role above 0 there gets an empty list,
// anything else a refusal. Without the callback it is always a refusal.
void GatewayCrm::setCompanyRole(CompanyRole role)
{
    QMutexLocker guard(&m_state->lock);
    m_state->companyRole = std::move(role);
}

// Lets a member see clients he doesn't follow, in the detail and list requests. It gives no right
// to edit or delete them.
void GatewayCrm::setVisibility(Visibility visibility)
{
    QMutexLocker guard(&m_state->lock);
    m_state->visibility = std::move(visibility);
}

// Replaces the texts allowed for this key. Later saves are checked against the new set; clients
// already stored keep their values.
void GatewayCrm::setOptionValues(const QString &dictKey, const QStringList &values)
{
    QMutexLocker guard(&m_state->lock);
    m_state->optionValues.insert(dictKey, QSet<QString>(values.cbegin(), values.cend()));
}

// Takes the lock itself, so it must not be called from code that already holds it, such as a
// delivery callback.
QJsonObject GatewayCrm::edit(const QJsonObject &change)
{
    QMutexLocker guard(&m_state->lock);
    return m_state->applyLocked(change);
}

// Call it once, after the world is loaded, since a second call would append the seeded clients
// again. The State is filled here without the lock, and the handlers that could read it at the
// same time are registered after that.
void GatewayCrm::install()
{
    const QJsonObject world = m_gateway.world();
    const QJsonObject section = world.value("crm").toObject();
    const QJsonObject bench = world.value("workbench").toObject();
    State &s = *m_state;
    s.coId = GatewayValues::text(world.value("company").toObject().value("coId"));

    QStringList members;
    QMap<QString, QString> names;
    for (const QJsonValue &value : world.value("members").toArray()) {
        const QJsonObject m = value.toObject();
        members.append(GatewayValues::text(m.value("mid")));
        // A member without "roleId" gets role 1.
        s.roles.insert(members.last(), m.value("roleId").toInt(1));
        names.insert(members.last(), m.value("mName").toString());
    }
    // The option texts of the work bench's items, by item key.
    QList<QPair<QString, QStringList>> items;
    for (const QJsonValue &value : bench.value("enabled").toArray()) {
        const QString key = value.toObject().value("dictKey").toString();
        QStringList options;
        for (const QJsonValue &option : bench.value("options").toObject().value(key).toArray())
            options.append(option.toObject().value("dictValue").toString());
        options.removeAll(QString());
        // Seeding draws one option from every item kept here, and at() on an empty list would be
        // out of range. A key left out here also has no allowed values until setOptionValues()
        // supplies them.
        if (!options.isEmpty())
            items.append({key, options});
    }

    const QList<Place> places = shippedPlaces();
    // One generator serves all clients in turn, so the same seed, count and world options lead to
    // the same draws.
    Draw draw(quint64(section.value("seed").toInteger(105)));
    const int count = section.value("count").toInt(60);
    static const QStringList words{QStringLiteral("星辰"), QStringLiteral("汇通"), QStringLiteral("明远"),
                                   QStringLiteral("华创"), QStringLiteral("新程"), QStringLiteral("博瑞"),
                                   QStringLiteral("嘉禾"), QStringLiteral("锦程"), QStringLiteral("卓越"),
                                   QStringLiteral("恒信"), QStringLiteral("瑞丰"), QStringLiteral("天成")};
    static const QStringList trades{QStringLiteral("科技"), QStringLiteral("贸易"), QStringLiteral("建设"),
                                    QStringLiteral("物流"), QStringLiteral("软件"), QStringLiteral("传媒")};
    static const QStringList surnames{QStringLiteral("陈"), QStringLiteral("刘"), QStringLiteral("赵"),
                                      QStringLiteral("孙"), QStringLiteral("周"), QStringLiteral("吴")};
    static const QStringList given{QStringLiteral("晓明"), QStringLiteral("丽"), QStringLiteral("建国"),
                                   QStringLiteral("静"), QStringLiteral("磊"), QStringLiteral("芳")};
    // Clients are created one hour apart, ending two hours before now. With a count of 60, client
    // 0 dates from 61 hours ago and client 59 from 2 hours ago.
    const qint64 base = QDateTime::currentMSecsSinceEpoch() - qint64(count + 1) * 3600000;
    QSet<QString> usedNames;
    for (int i = 0; i < count; ++i) {
        Client c;
        // Without places nothing is drawn here and the client gets empty address parts.
        const Place place = places.isEmpty() ? Place{} : places.at(draw.below(int(places.size())));
        // Names use the city without its suffix: "上海市" gives names that begin with "上海".
        const QString cityShort = QString(place.city).remove(QStringLiteral("市"));
        QString name;
        // Draws again until the name is unused, because names within a company are meant to be
        // unique and saveLocked() refuses a duplicate.
        for (int attempt = 0; name.isEmpty() || usedNames.contains(name); ++attempt) {
            // Plain names first; a few share a company word and trade, told
            // apart by their legal form.
            name = cityShort + words.at(draw.below(int(words.size()))) + trades.at(draw.below(int(trades.size())))
                 + (attempt < 20 ? QStringLiteral("有限公司") : QStringLiteral("股份有限公司"));
            // The way out once 61 draws have failed: i appears once per run, so the name is new
            // and the loop ends however large the count is. For i = 130 the word is number 130 %
            // 12 = 10, which gives the city followed by "瑞丰130有限公司".
            if (attempt > 60)
                name = cityShort + words.at(i % words.size()) + QString::number(i) + QStringLiteral("有限公司");
        }
        usedNames.insert(name);
        // Every seeded member follows about half of the clients; nobody's
        // list is empty and some clients have two followers.
        if (!members.isEmpty()) {
            // The first follower goes round the members: with three members, clients 0, 3 and 6 go
            // to the first. Every client thus has a follower whenever the world has members.
            c.followers.append(members.at(i % members.size()));
            // One draw in three adds a second follower. If that draw hits the first one again, the
            // client stays with one.
            if (draw.below(3) == 0) {
                const QString second = members.at(draw.below(int(members.size())));
                if (!c.followers.contains(second))
                    c.followers.append(second);
            }
        }
        QStringList followerNames;
        for (const QString &mid : std::as_const(c.followers))
            followerNames.append(names.value(mid));
        c.followerNames = followerNames.join(QLatin1Char(','));
        // A little off the place, inside a few hundred metres.
        c.lat = place.lat + (draw.below(2001) - 1000) * 0.000002;
        // Both offsets run from -0.002 to 0.002 degrees. In latitude 0.002 degrees is about 222
        // metres.
        c.lon = place.lon + (draw.below(2001) - 1000) * 0.000002;
        c.created = base + qint64(i) * 3600000;
        // Anything from 0 to count * 2 - 1 half hours after creation, so "orderType" 2 sorts
        // differently from the order of creation.
        c.modified = c.created + qint64(draw.below(count * 2)) * 1800000;
        QJsonArray info;
        QString classify, level, industry;
        for (const auto &item : std::as_const(items)) {
            // Each item gets a value, so a filter on any enabled key has seeded clients to choose
            // from.
            const QString value = item.second.at(draw.below(int(item.second.size())));
            info.append(QJsonObject{{"dictKey", item.first}, {"dictValue", value}});
            if (item.first == QLatin1String("customer_class"))
                classify = value;
            else if (item.first == QLatin1String("customer_level"))
                level = value;
            else if (item.first == QLatin1String("customer_trade"))
                industry = value;
        }
        QJsonArray links;
        QStringList linkNames;
        const int people = 1 + draw.below(2);
        for (int p = 0; p < people; ++p) {
            const QString person = surnames.at(draw.below(int(surnames.size()))) + given.at(draw.below(int(given.size())));
            linkNames.append(person);
            // i * 10 + p differs for each person, as p is 0 or 1. Client 5's second person gets
            // mobile 13910000051 and id 9200000052.
            links.append(QJsonObject{{"linkName", person},
                                     {"linkMobile", QStringLiteral("139%1").arg(10000000 + i * 10 + p, 8, 10, QLatin1Char('0'))},
                                     {"linkPosition", p == 0 ? QStringLiteral("经理") : QStringLiteral("采购")},
                                     {"linkManId", QString::number(9200000001LL + i * 10 + p)}});
        }
        QStringList phones;
        for (const QJsonValue &link : std::as_const(links))
            phones.append(link.toObject().value("linkMobile").toString());
        c.linkPhones = phones.join(QLatin1Char(','));
        const QString addr = place.city + place.district + place.street + place.number;
        // The object must agree with the working copies set above. Ids, codes, times and
        // coordinates are stored as text, and the code that looks a client up or filters it
        // compares them as text.
        c.object = QJsonObject{
            {"customerId", QString::number(kFirstCustomerId + i)},
            {"customerName", name},
            {"busiStatus", QString::number(1 + draw.below(5))},
            {"areaId", areaIds().value(place.district)},
            {"areaName", QStringLiteral("%1 %2 %3").arg(place.province, place.city, place.district)},
            {"orientationName", place.name},
            {"adName", place.name},
            {"addr", addr},
            {"px", QString::number(c.lat, 'f', 6)},
            {"py", QString::number(c.lon, 'f', 6)},
            {"summary", QString()},
            {"info", QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact))},
            {"clientClassify", classify},
            {"clientLevel", level},
            {"clientIndustry", industry},
            {"names", linkNames.join(QLatin1Char(','))},
            {"linkMans", links},
            {"mids", c.followers.join(QLatin1Char(','))},
            {"coId", s.coId},
            {"gmtCreate", QString::number(c.created)},
            {"gmtModify", QString::number(c.modified)},
        };
        s.clients.append(c);
    }
    for (const QJsonValue &value : section.value("timeline").toArray()) {
        const QJsonObject entry = value.toObject();
        // "client" is a position in the seeded list, counted from 0. An entry without it, or with
        // one past the end, is skipped.
        const int index = entry.value("client").toInt(-1);
        if (index < 0 || index >= s.clients.size())
            continue;
        QJsonObject change = entry;
        // The position is turned into the id now, because positions shift as soon as a client is
        // deleted.
        change.insert("customerId", s.clients.at(index).object.value("customerId"));
        // Fractions of a second count: 1.5 becomes 1500 milliseconds.
        s.timeline.append(Pending{qint64(entry.value("afterSeconds").toDouble() * 1000), change});
    }
    // Zero point for all due times; until then applyDue() and saveState() take the time as 0.
    s.clock.start();

    // Seeded ids run from kFirstCustomerId to kFirstCustomerId + count - 1, so this is the first
    // free one.
    s.nextCustomerId = kFirstCustomerId + count;
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        s.names.insert(it.key(), it.value());
    // Everyone of the company may follow a client, generated colleagues too.
    const QHash<QString, QString> people = GatewayWorld::companyPeople(world);
    for (auto it = people.cbegin(); it != people.cend(); ++it)
        s.members.insert(it.key());
    // Adds the world's listed members to the people found above; the set absorbs those named
    // twice.
    for (const QString &mid : std::as_const(members))
        s.members.insert(mid);
    for (const auto &item : std::as_const(items))
        s.optionValues.insert(item.first, QSet<QString>(item.second.cbegin(), item.second.cend()));

    // The handlers hold the State by shared pointer, so it lives as long as any of them does.
    std::shared_ptr<State> state = m_state;
    // Common check of the asker and his company; an empty object means he may go on. It reads the
    // State, so each handler takes the lock before calling it.
    auto asking = [state](const GatewayRequest &r) -> QJsonObject {
        if (!state->members.contains(r.value("mid")))
            return GatewayValues::failure(QStringLiteral("缺少成员"));
        if (r.value("mCoId") != state->coId)
            return GatewayValues::failure(QStringLiteral("无权查看该企业的客户"));
        return {};
    };
    m_gateway.on(kCreateRequest, [state, asking](const GatewayRequest &r) {
        QMutexLocker guard(&state->lock);
        if (const QJsonObject refusal = asking(r); !refusal.isEmpty())
            return refusal;
        // Built apart from the list and appended only after saveLocked() accepts it, so a refused
        // creation leaves no half-filled client behind.
        Client c;
        const QJsonObject refusal = state->saveLocked(r, c, true);
        if (!refusal.isEmpty())
            return refusal;
        state->clients.append(c);
        state->tellFollowersLocked(c, r.value("mid"), kCreateRequest);
        QJsonObject o = c.object;
        o.remove("linkMans");
        return QJsonObject{{"ret", 0}, {"msg", QString()}, {"object", o}};
    });
    m_gateway.on(kEditRequest, [state, asking](const GatewayRequest &r) {
        QMutexLocker guard(&state->lock);
        if (const QJsonObject refusal = asking(r); !refusal.isEmpty())
            return refusal;
        Client *c = state->findLocked(r.value("customerId"));
        // An unknown client and one the asker doesn't follow get the same answer, so it doesn't
        // tell him whether the client exists. Administrators get no exception for edits.
        if (!c || !c->followers.contains(r.value("mid")))
            return GatewayValues::failure(QStringLiteral("客户不存在"));
        // The save works on a copy that replaces the stored client only on success.
        Client copy = *c;
        const QJsonObject refusal = state->saveLocked(r, copy, false);
        if (!refusal.isEmpty())
            return refusal;
        *c = copy;
        state->tellFollowersLocked(*c, r.value("mid"), kEditRequest);
        QJsonObject o = c->object;
        o.remove("linkMans");
        return QJsonObject{{"ret", 0}, {"msg", QString()}, {"object", o}};
    });
    m_gateway.on(kDetailRequest, [state, asking](const GatewayRequest &r) {
        QMutexLocker guard(&state->lock);
        // Runs before the client is looked up, so the answer already shows changes that are due.
        state->applyDue();
        if (const QJsonObject refusal = asking(r); !refusal.isEmpty())
            return refusal;
        const Client *c = state->findLocked(r.value("customerId"));
        // Administrators see every client, as the client's timeline header does.
        if (!c
            || (!c->followers.contains(r.value("mid")) && state->roles.value(r.value("mid")) < 3
                && !(state->visibility && state->visibility(r.value("mid"), c->followers))))
            return GatewayValues::failure(QStringLiteral("客户不存在"));
        return QJsonObject{{"ret", 0}, {"msg", QString()}, {"object", State::detail(*c)}};
    });
    m_gateway.on(kDeleteRequest, [state, asking](const GatewayRequest &r) {
        QMutexLocker guard(&state->lock);
        if (const QJsonObject refusal = asking(r); !refusal.isEmpty())
            return refusal;
        for (qsizetype i = 0; i < state->clients.size(); ++i) {
            const Client &c = state->clients.at(i);
            if (c.object.value("customerId").toString() != r.value("customerId"))
                continue;
            // Deleting is open to followers and to roles from 3 up. A client that merely the
            // visibility callback shows to the member can't be deleted by him.
            if (!c.followers.contains(r.value("mid")) && state->roles.value(r.value("mid")) < 3)
                return GatewayValues::failure(QStringLiteral("只有跟进人可以删除客户"));
            // `c` refers to the list element removed here and must not be used after this call.
            state->removeLocked(i, r.value("mid"), QDateTime::currentMSecsSinceEpoch());
            return QJsonObject{{"ret", 0}, {"msg", QString()}};
        }
        return GatewayValues::failure(QStringLiteral("客户不存在"));
    });
    // One contact person added (1507) or changed (1504); a nameless one is refused.
    auto saveLinkMan = [state, asking](const GatewayRequest &r, bool adding) {
        QMutexLocker guard(&state->lock);
        if (const QJsonObject refusal = asking(r); !refusal.isEmpty())
            return refusal;
        Client *c = state->findLocked(r.value("customerId"));
        if (!c || !c->followers.contains(r.value("mid")))
            return GatewayValues::failure(QStringLiteral("客户不存在"));
        // Here "linkMans" holds a single object, whereas a save of the whole client sends an array
        // under the same name.
        const QJsonDocument doc = QJsonDocument::fromJson(r.value("linkMans").toUtf8());
        if (!doc.isObject())
            return GatewayValues::failure(QStringLiteral("联系人无效"));
        QJsonObject person = doc.object();
        if (person.value("linkName").toString().trimmed().isEmpty())
            return GatewayValues::failure(QStringLiteral("请填写联系人姓名"));
        if (const QString refused = State::linkRefusal(person); !refused.isEmpty())
            return GatewayValues::failure(refused);
        QJsonArray links = c->object.value("linkMans").toArray();
        if (adding) {
            // Overwrites any id that came with the person, so a request can't choose or reuse one.
            person.insert("linkManId", QString::number(state->nextLinkManId++));
            links.append(person);
        } else {
            qsizetype at = -1;
            for (qsizetype i = 0; i < links.size(); ++i)
                if (links.at(i).toObject().value("linkManId").toString() == r.value("linkManId"))
                    at = i;
            if (at < 0)
                return GatewayValues::failure(QStringLiteral("联系人不存在"));
            // The sent object replaces the old one whole, so fields it lacks are gone. The id is
            // put back from the request, which keeps the person findable whatever the object said.
            person.insert("linkManId", r.value("linkManId"));
            links.replace(at, person);
        }
        // Goes through setLinks() so the search texts follow; the history entry and the message
        // below then show the new names.
        State::setLinks(*c, links);
        state->changes.append(QJsonObject{{"customerId", c->object.value("customerId")},
                                          {"mid", r.value("mid")},
                                          {"time", QString::number(QDateTime::currentMSecsSinceEpoch())},
                                          {"kind", adding ? QStringLiteral("addLinkMan") : QStringLiteral("editLinkMan")},
                                          {"after", c->object}});
        // The client number of an edit is used for added persons too, since for the followers the
        // client itself has changed.
        state->tellFollowersLocked(*c, r.value("mid"), kEditRequest);
        return QJsonObject{{"ret", 0}, {"msg", QString()}, {"object", person}};
    };
    m_gateway.on(kAddLinkManRequest, [saveLinkMan](const GatewayRequest &r) { return saveLinkMan(r, true); });
    m_gateway.on(kEditLinkManRequest, [saveLinkMan](const GatewayRequest &r) { return saveLinkMan(r, false); });
    m_gateway.on(kDeleteLinkManRequest, [state, asking](const GatewayRequest &r) {
        QMutexLocker guard(&state->lock);
        if (const QJsonObject refusal = asking(r); !refusal.isEmpty())
            return refusal;
        Client *c = state->findLocked(r.value("customerId"));
        if (!c || !c->followers.contains(r.value("mid")))
            return GatewayValues::failure(QStringLiteral("客户不存在"));
        // Collects the persons to keep. The client is written only once the id has been found, so
        // an unknown id changes nothing.
        QJsonArray links;
        bool found = false;
        for (const QJsonValue &v : c->object.value("linkMans").toArray()) {
            if (v.toObject().value("linkManId").toString() == r.value("linkManId"))
                found = true;
            else
                links.append(v);
        }
        if (!found)
            return GatewayValues::failure(QStringLiteral("联系人不存在"));
        State::setLinks(*c, links);
        state->tellFollowersLocked(*c, r.value("mid"), kEditRequest);
        return QJsonObject{{"ret", 0}, {"msg", QString()}};
    });

    m_gateway.on(kListRequest, [state](const GatewayRequest &r) {
        QMutexLocker guard(&state->lock);
        state->applyDue();
        const QString asker = r.value("mid");
        // Only the form is checked, and the shared check isn't used: a member of another company
        // can get an empty list here instead of a refusal.
        if (!isMemberId(asker))
            return GatewayValues::failure(QStringLiteral("缺少成员"));
        const QString coId = r.value("mCoId");
        if (coId != state->coId) {
            if (state->companyRole && state->companyRole(asker, coId) > 0)
                return QJsonObject{{"ret", 0}, {"msg", QString()}, {"list", QJsonArray()}, {"total", 0}};
            return GatewayValues::failure(QStringLiteral("无权查看该企业的客户"));
        }
        // Defaults for absent parameters. With the limits below, page * size stays at 10000000 or
        // less.
        qint64 page = 1, size = 14;
        if (!r.value("page").isEmpty() && !isWhole(r.value("page"), &page, 1, 100000))
            return GatewayValues::failure(QStringLiteral("页码无效"));
        if (!r.value("size").isEmpty() && !isWhole(r.value("size"), &size, 1, 100))
            return GatewayValues::failure(QStringLiteral("每页条数无效"));
        QSet<QString> statuses;
        for (const QString &part : r.value("busiStatuss").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            qint64 code = 0;
            if (!isWhole(part, &code, 1, 5))
                return GatewayValues::failure(QStringLiteral("跟进进度无效"));
            // Stored in plain form, so "02" in the request finds clients with "2".
            statuses.insert(QString::number(code));
        }
        // Values sent for one key are alternatives, different keys must all match. With level A or
        // B and class X wanted, a client of level B and class X is found, one of level B and class
        // Y isn't.
        QMap<QString, QSet<QString>> wanted;
        if (!r.value("info").isEmpty()) {
            QJsonParseError error{};
            const QJsonDocument doc = QJsonDocument::fromJson(r.value("info").toUtf8(), &error);
            if (error.error != QJsonParseError::NoError || !doc.isArray())
                return GatewayValues::failure(QStringLiteral("筛选条件无效"));
            for (const QJsonValue &value : doc.array()) {
                const QJsonObject o = value.toObject();
                const QString key = o.value("dictKey").toString();
                if (key.isEmpty() || !o.value("dictValue").isString())
                    return GatewayValues::failure(QStringLiteral("筛选条件无效"));
                wanted[key].insert(o.value("dictValue").toString());
            }
        }
        const QString fMid = r.value("fMid");
        if (!fMid.isEmpty() && !isMemberId(fMid))
            return GatewayValues::failure(QStringLiteral("跟进人无效"));
        const QString type = r.value("type");
        if (!type.isEmpty() && type != QLatin1String("2") && type != QLatin1String("3") && type != QLatin1String("4")
            && type != QLatin1String("5"))
            return GatewayValues::failure(QStringLiteral("搜索类型无效"));
        const QString order = r.value("orderType").isEmpty() ? QStringLiteral("1") : r.value("orderType");
        if (order != QLatin1String("1") && order != QLatin1String("2") && order != QLatin1String("3"))
            return GatewayValues::failure(QStringLiteral("排序方式无效"));
        // A search of "type" 2 and a sort of "orderType" 3 both need the distance, so either makes
        // the position compulsory.
        const bool nearby = type == QLatin1String("2") || order == QLatin1String("3");
        double lat = 0, lon = 0, radiusKm = 0;
        if (nearby) {
            // "pointx" is the latitude and "pointy" the longitude, as in "px" and "py"; swapping
            // them would fail here for a longitude above 90.
            if (!isNumber(r.value("pointx"), &lat) || !isNumber(r.value("pointy"), &lon) || std::abs(lat) > 90
                || std::abs(lon) > 180)
                return GatewayValues::failure(QStringLiteral("缺少位置"));
        }
        // Kilometres. A bad value is refused even if no position is involved, though the radius is
        // used only for nearby searches. Left out, it stays 0 and sets no limit.
        if (!r.value("distance").isEmpty() && (!isNumber(r.value("distance"), &radiusKm) || radiusKm <= 0))
            return GatewayValues::failure(QStringLiteral("距离无效"));
        const QString keyword = r.value("keyword").trimmed();

        // Holds a pointer into the clients list instead of a copy, so the hits are good only while
        // the lock is held and the list stays unchanged.
        struct Hit {
            const Client *client;
            // -1 when the request has no position; the sort and the answer below rely on that
            // sign.
            double metres;
        };
        QList<Hit> hits;
        for (const Client &c : std::as_const(state->clients)) {
            // A high role alone doesn't widen the list, unlike the detail request; others' clients
            // appear through the visibility callback.
            if (!c.followers.contains(asker) && !(state->visibility && state->visibility(asker, c.followers)))
                continue;
            if (!fMid.isEmpty() && !c.followers.contains(fMid))
                continue;
            if (!statuses.isEmpty() && !statuses.contains(c.object.value("busiStatus").toString()))
                continue;
            bool matches = true;
            if (!wanted.isEmpty()) {
                QMap<QString, QString> own;
                for (const QJsonValue &v : QJsonDocument::fromJson(c.object.value("info").toString().toUtf8()).array())
                    own.insert(v.toObject().value("dictKey").toString(), v.toObject().value("dictValue").toString());
                // Stops at the first key that doesn't fit.
                for (auto it = wanted.cbegin(); it != wanted.cend() && matches; ++it)
                    matches = it.value().contains(own.value(it.key()));
            }
            if (!matches)
                continue;
            // Matching is by part of the text and case-sensitive. "type" 4 looks in the area, 5 in
            // the follower names, and the rest in the client's name and its contact persons' names
            // and mobiles.
            if (!keyword.isEmpty()) {
                if (type == QLatin1String("4"))
                    matches = c.object.value("areaName").toString().contains(keyword);
                else if (type == QLatin1String("5"))
                    matches = c.followerNames.contains(keyword);
                else
                    matches = c.object.value("customerName").toString().contains(keyword)
                           || c.object.value("names").toString().contains(keyword) || c.linkPhones.contains(keyword);
            }
            if (!matches)
                continue;
            double metres = -1;
            if (nearby) {
                metres = crmgateway::metresBetween(lat, lon, c.lat, c.lon);
                // The radius is in kilometres and the distance in metres: 1.5 lets through clients
                // up to 1500 metres away.
                if (radiusKm > 0 && metres > radiusKm * 1000)
                    continue;
            }
            hits.append(Hit{&c, metres});
        }
        // Within one request either all hits have a distance or none has, so the comparison is
        // consistent. A search of "type" 2 therefore sorts nearest first whatever "orderType"
        // says; otherwise the newest change or creation comes first. Equal hits keep their order
        // in the list, which keeps pages steady.
        std::stable_sort(hits.begin(), hits.end(), [&order](const Hit &a, const Hit &b) {
            if (order == QLatin1String("3") || a.metres >= 0)
                return a.metres < b.metres;
            if (order == QLatin1String("2"))
                return a.client->modified > b.client->modified;
            return a.client->created > b.client->created;
        });
        QJsonArray list;
        // Page 2 with size 14 covers the hits 14 to 27. A page past the end gives an empty list
        // and no refusal.
        for (qint64 i = (page - 1) * size; i < hits.size() && i < page * size; ++i) {
            QJsonObject o = hits.at(i).client->object;
            o.remove("linkMans");
            // Metres with one decimal, as text, although the request gives its "distance" in
            // kilometres.
            if (hits.at(i).metres >= 0)
                o.insert("distance", QString::number(hits.at(i).metres, 'f', 1));
            list.append(o);
        }
        // "total" counts the hits before paging, so the caller can work out the number of pages.
        return QJsonObject{{"ret", 0}, {"msg", QString()}, {"list", list}, {"total", hits.size()}};
    });

    // Captures this, not the shared State like the handlers above, so the GatewayCrm must exist as
    // long as the gateway can call it. The lock isn't taken here because edit() does that.
    m_gateway.onLocal(QStringLiteral("crm"), [this](const GatewayRequest &r) {
        const QJsonObject answer = edit(GatewayValues::controlBody(r, {}));
        return GatewayResponse::json(answer, answer.value("ret").toInt() == 0 ? 200 : 400);
    });
}

// The callback gets a member id and the message, once per follower to be told, and runs inside the
// request that made the change.
void GatewayCrm::setDelivery(Deliver deliver)
{
    QMutexLocker guard(&m_state->lock);
    m_state->deliver = std::move(deliver);
}

// Oldest first. Each entry carries the whole client as it stood after that change.
QList<QJsonObject> GatewayCrm::changes() const
{
    QMutexLocker guard(&m_state->lock);
    return m_state->changes;
}

QString GatewayCrm::companyId() const
{
    QMutexLocker guard(&m_state->lock);
    return m_state->coId;
}

// A listed member has the role of the world, anyone else of the company 1 and a stranger 0. The
// handlers read the roles map directly, where both of the latter are 0.
int GatewayCrm::roleOf(const QString &mid) const
{
    QMutexLocker guard(&m_state->lock);
    return m_state->roles.value(mid, m_state->members.contains(mid) ? 1 : 0);
}

QString GatewayCrm::nameOf(const QString &mid) const
{
    QMutexLocker guard(&m_state->lock);
    return m_state->names.value(mid);
}

// Followers and roles from 3 up. The visibility callback isn't asked here.
bool GatewayCrm::maySee(const QString &mid, const QString &customerId) const
{
    QMutexLocker guard(&m_state->lock);
    const Client *c = m_state->findLocked(customerId);
    return c && (c->followers.contains(mid) || m_state->roles.value(mid) >= 3);
}

// Makes no check of rights; the caller must have settled that `mid` may delete the client. The
// time of deletion comes from the caller as well.
QJsonObject GatewayCrm::remove(const QString &mid, const QString &customerId, qint64 whenMs)
{
    QMutexLocker guard(&m_state->lock);
    for (qsizetype i = 0; i < m_state->clients.size(); ++i) {
        if (m_state->clients.at(i).object.value("customerId").toString() == customerId) {
            m_state->removeLocked(i, mid, whenMs);
            return QJsonObject{{"ret", 0}};
        }
    }
    return GatewayValues::failure(QStringLiteral("客户不存在"));
}

QJsonObject GatewayCrm::restore(const QString &mid, const QString &customerId)
{
    QMutexLocker guard(&m_state->lock);
    State &s = *m_state;
    for (qsizetype i = 0; i < s.bin.size(); ++i) {
        // A copy, because the bin entry is removed before the client goes back to the list.
        Client c = s.bin.at(i);
        if (c.object.value("customerId").toString() != customerId)
            continue;
        // The same rule as for deleting, applied to the followers the client had when it was
        // deleted.
        if (!c.followers.contains(mid) && s.roles.value(mid) < 3)
            return GatewayValues::failure(QStringLiteral("只有跟进人或管理员可以恢复客户"));
        c.modified = QDateTime::currentMSecsSinceEpoch();
        c.object.insert("gmtModify", QString::number(c.modified));
        s.bin.removeAt(i);
        // The display entry goes as well; left in place, the client would show as deleted and
        // present at once.
        for (qsizetype j = 0; j < s.deleted.size(); ++j)
            if (s.deleted.at(j).value("customerId").toString() == customerId) {
                s.deleted.removeAt(j);
                break;
            }
        // Goes to the end of the list, with its old id and creation time, so sorting by creation
        // puts it back in its place.
        s.clients.append(c);
        return QJsonObject{{"ret", 0}, {"msg", QString()}};
    }
    return GatewayValues::failure(QStringLiteral("客户不存在"));
}

// Takes over what a visit reports. True means the client exists, even if nothing changed; false
// that it doesn't. Rights aren't checked and the followers aren't told.
bool GatewayCrm::visited(const QString &mid, const QString &customerId, const QString &busiStatus, const QJsonObject &office)
{
    QMutexLocker guard(&m_state->lock);
    for (Client &c : m_state->clients) {
        if (c.object.value("customerId").toString() != customerId)
            continue;
        const QJsonObject before = c.object;
        qint64 status = 0;
        // A progress outside 1 to 5, or none, is passed over and the rest of the visit still
        // counts.
        if (isWhole(busiStatus, &status, 1, 5))
            c.object.insert("busiStatus", QString::number(status));
        if (!office.isEmpty()) {
            // With an office given, all four are replaced, and a key it lacks becomes empty.
            for (const char *key : {"adName", "addr", "px", "py"})
                c.object.insert(QLatin1String(key), office.value(QLatin1String(key)).toString());
            if (office.contains("areaId")) {
                c.object.insert("areaId", office.value("areaId").toString());
                c.object.insert("areaName", office.value("areaName").toString());
            }
            // Keeps the numbers in step with the new texts, or distances would still be measured
            // from the old address.
            c.lat = office.value("px").toString().toDouble();
            c.lon = office.value("py").toString().toDouble();
        }
        // A visit that changes nothing leaves no history entry and no new change time.
        if (c.object == before)
            return true;
        c.modified = QDateTime::currentMSecsSinceEpoch();
        c.object.insert("gmtModify", QString::number(c.modified));
        // The "office" flag is what hasVisitedOffice() looks for; entries of other kinds don't
        // have it and read as false there.
        m_state->changes.append(QJsonObject{{"customerId", customerId}, {"mid", mid}, {"time", QString::number(c.modified)},
                                            {"kind", QStringLiteral("visit")}, {"office", !office.isEmpty()},
                                            {"after", c.object}});
        return true;
    }
    return false;
}

bool GatewayCrm::hasVisitedOffice(const QString &customerId) const
{
    QMutexLocker guard(&m_state->lock);
    // Goes by the history, not the client, so the answer survives a restart along with the saved
    // changes.
    for (const QJsonObject &change : m_state->changes)
        if (change.value("customerId").toString() == customerId && change.value("office").toBool())
            return true;
    return false;
}
