/*
 * Loads a world from JSON, checks it, and answers lookups and logins from it. load() reads the
 * file and notes its folder, then loadJson() validates the sections, reads the listed files from
 * that folder and writes their real sizes into every file record. The lookups then work on the
 * kept world, and login() finds a member through them and hands him to sessionAnswer(), which
 * builds the session record. Before a successful load the lookups find nothing. companyPeople()
 * and isSeededMember() use only the world passed to them, so they need no load.
 */
#include "GatewayWorld.h"

#include "GatewayRequest.h"
#include "WorldGenerator.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace {

QJsonObject failure(const QString &msg)
{
    return QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), msg}};
}

// The key is 16 random bytes written as 32 hex digits.
QString randomKey()
{
    QByteArray bytes(16, Qt::Uninitialized);
    // fillRange() counts 32-bit words, not bytes: 4 words fill the 16 bytes. Change both numbers
    // together, or part of the key stays uninitialized or the write runs past the buffer.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), 4);
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

namespace {

// The key a world "url" names: a bare key or "{base}/files/<key>".
QString worldFileKey(QString url)
{
    // "{base}/files/a1" gives "a1", while "a1" alone comes back unchanged. Any other URL also
    // comes back whole and so normally matches no key.
    const QString prefix = QStringLiteral("{base}/files/");
    if (url.startsWith(prefix))
        url = url.mid(prefix.size());
    return url;
}

// Every file record (a "url" of a stored file beside a "name" or a
// "fileSize", also inside a message's JSON text) gets that file's size in KB
// with two decimals, as uploads answer it: the world's hand-written sizes are
// not the files', and a record written without one showed "0.00KB".
QJsonValue worldSizes(const QJsonValue &value, const QHash<QString, qint64> &sizes)
{
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &v : value.toArray())
            out.append(worldSizes(v, sizes));
        return out;
    }
    if (value.isString()) {
        const QString text = value.toString();
        // A cheap test that spares parsing ordinary texts: only a text starting with a brace and
        // naming a "url" can hold a file record.
        if (!text.startsWith(QLatin1Char('{')) || !text.contains(QLatin1String("\"url\"")))
            return value;
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
        // Text that only looks like JSON, such as a chat line starting with a brace, is kept as
        // written.
        if (!doc.isObject())
            return value;
        const QJsonValue fixed = worldSizes(doc.object(), sizes);
        // When no size changed, the original text is returned, since writing it out again could
        // alter its spacing and key order.
        if (fixed.toObject() == doc.object())
            return value;
        return QString::fromUtf8(QJsonDocument(fixed.toObject()).toJson(QJsonDocument::Compact));
    }
    if (!value.isObject())
        return value;
    QJsonObject out = value.toObject();
    // Nested values are corrected first, so records inside records and inside message texts are
    // reached at any depth.
    for (auto it = out.begin(); it != out.end(); ++it)
        it.value() = worldSizes(it.value(), sizes);
    // A "name" alone is not enough, as members and places can have one too; it needs a text "url"
    // beside it. An existing "fileSize" is enough by itself.
    if (out.contains(QStringLiteral("fileSize"))
        || (out.contains(QStringLiteral("name")) && out.value(QStringLiteral("url")).isString())) {
        // A record without a "url" looks up the empty key, which loadJson() lets no file have, so
        // it stays as it is.
        const auto size = sizes.constFind(worldFileKey(out.value(QStringLiteral("url")).toString()));
        // A file of 1536 bytes gives "1.50", as text and without a unit. An unknown key keeps
        // whatever size the record had.
        if (size != sizes.constEnd())
            out.insert(QStringLiteral("fileSize"), QString::number(double(*size) / 1024.0, 'f', 2));
    }
    return out;
}

}  // namespace

QJsonObject GatewayWorld::withFileSizes(const QJsonObject &world, const QList<File> &files)
{
    QHash<QString, qint64> sizes;
    // Files without data are left out, so a world whose files were not read keeps its written
    // sizes instead of getting "0.00".
    for (const File &f : files)
        if (!f.data.isEmpty())
            sizes.insert(f.key, f.data.size());
    if (sizes.isEmpty())
        return world;
    return worldSizes(world, sizes).toObject();
}

bool GatewayWorld::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("%1 is not a JSON object: %2").arg(path, parseError.errorString());
        return false;
    }
    // Must be set before loadJson(), which reads the world's files relative to this folder and
    // skips reading them when it is empty.
    m_folder = QFileInfo(path).absolutePath();
    return loadJson(doc.object(), error);
}

// Everything is gathered in locals and stored only at the end, so a refused world leaves the
// world, answers and files of an earlier load in place.
bool GatewayWorld::loadJson(const QJsonObject &world, QString *error)
{
    // Returns false so that each check can refuse and explain in one statement; "error" may be
    // null.
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!world.value(QStringLiteral("company")).isObject())
        return fail(QStringLiteral("the world has no \"company\" object"));
    if (!world.value(QStringLiteral("members")).isArray())
        return fail(QStringLiteral("the world has no \"members\" array"));
    for (const QJsonValue &m : world.value(QStringLiteral("members")).toArray()) {
        const QJsonObject member = m.toObject();
        // "mid" must be JSON text: a number reads as empty here and is refused. memberById()
        // relies on this, as it compares texts.
        if (member.value(QStringLiteral("mid")).toString().isEmpty())
            return fail(QStringLiteral("a member without \"mid\" text"));
        if (member.value(QStringLiteral("pwd")).toString().isEmpty())
            return fail(QStringLiteral("member %1 has no \"pwd\" digest").arg(member.value(QStringLiteral("mid")).toString()));
    }
    QMap<int, QJsonObject> answers;
    // A missing "answers" section reads as an empty object and is allowed. Key "1408" is accepted,
    // "14x" refuses the whole world.
    const QJsonObject canned = world.value(QStringLiteral("answers")).toObject();
    for (auto it = canned.begin(); it != canned.end(); ++it) {
        bool ok = false;
        const int code = it.key().toInt(&ok);
        if (!ok || !it.value().isObject())
            return fail(QStringLiteral("answer \"%1\" needs a numeric key and an object").arg(it.key()));
        answers.insert(code, it.value().toObject());
    }
    QList<File> files;
    for (const QJsonValue &v : world.value(QStringLiteral("files")).toArray()) {
        const QJsonObject entry = v.toObject();
        File f;
        f.key = entry.value(QStringLiteral("key")).toString();
        f.mime = entry.value(QStringLiteral("mime")).toString(QStringLiteral("application/octet-stream"));
        f.videoStill = entry.value(QStringLiteral("videoStill")).toBool();
        // Files stay beside the world file.
        const QString name = entry.value(QStringLiteral("file")).toString();
        // The dots are looked for anywhere in the name, so "a..b.png" is refused as well.
        if (f.key.isEmpty() || name.isEmpty() || name.contains(QLatin1String("..")) || QDir::isAbsolutePath(name))
            return fail(QStringLiteral("a file entry needs a \"key\" and a relative \"file\""));
        // A world given as JSON alone has no folder: its files stay unread.
        if (!m_folder.isEmpty()) {
            QFile data(m_folder + QLatin1Char('/') + name);
            if (!data.open(QIODevice::ReadOnly))
                return fail(QStringLiteral("cannot read world file %1").arg(name));
            f.data = data.readAll();
        }
        files.append(f);
    }
    m_world = withFileSizes(world, files);
    // These answers were copied out before the sizes were corrected, so they need their own pass.
    for (QJsonObject &answer : answers)
        answer = withFileSizes(answer, files);
    m_answers = answers;
    m_files = files;
    return true;
}

QJsonObject GatewayWorld::company() const
{
    return m_world.value(QStringLiteral("company")).toObject();
}

QJsonObject GatewayWorld::memberByLoginName(const QString &loginName) const
{
    // A member lacking one of the fields below reads as empty text there, so an empty login name
    // would match him.
    if (loginName.isEmpty())
        return {};
    for (const QJsonValue &m : m_world.value(QStringLiteral("members")).toArray()) {
        const QJsonObject member = m.toObject();
        // Any of the three fields logs a member in. If two members share a value, the first in the
        // list wins.
        for (const char *field : {"mNo", "mobile", "email"}) {
            if (member.value(QLatin1String(field)).toString() == loginName)
                return member;
        }
    }
    return {};
}

QJsonObject GatewayWorld::memberById(const QString &mid) const
{
    for (const QJsonValue &m : m_world.value(QStringLiteral("members")).toArray()) {
        if (m.toObject().value(QStringLiteral("mid")).toString() == mid)
            return m.toObject();
    }
    return {};
}

QHash<QString, QString> GatewayWorld::companyPeople(const QJsonObject &world)
{
    QHash<QString, QString> out;
    for (const QJsonValue &m : world.value(QStringLiteral("members")).toArray()) {
        const QJsonObject member = m.toObject();
        // A member without "joinStatus" counts as joined; any number other than 1 leaves him out.
        if (member.value(QStringLiteral("joinStatus")).toInt(1) == 1)
            out.insert(member.value(QStringLiteral("mid")).toVariant().toString(), member.value(QStringLiteral("mName")).toString());
    }
    const QJsonObject generate = world.value(QStringLiteral("generate")).toObject();
    const int count = generate.value(QStringLiteral("companyMembers")).toInt(0);
    if (count > 0) {
        // Generated people are added after the seeded members, so one with the same id would
        // replace the seeded name.
        for (const GeneratedPerson &p :
             WorldGenerator(quint64(generate.value(QStringLiteral("seed")).toInteger(28))).people(count))
            out.insert(p.mid, p.mName);
    }
    return out;
}

bool GatewayWorld::isSeededMember(const QJsonObject &world, const QString &mid)
{
    for (const QJsonValue &m : world.value(QStringLiteral("members")).toArray()) {
        // Through QVariant an id written as a number matches too, since this world need not have
        // passed loadJson(). Generated people are not in "members" and give false.
        if (m.toObject().value(QStringLiteral("mid")).toVariant().toString() == mid)
            return true;
    }
    return false;
}

QJsonObject GatewayWorld::login(const GatewayRequest &request, QString *mid, QString *sessionKey) const
{
    const QString wrong = QStringLiteral("账号或密码错误");
    const QJsonObject member = memberByLoginName(request.value(QStringLiteral("loginNo")));
    const QString pwd = request.value(QStringLiteral("pwd"));
    // An unknown name, an empty password and a wrong one all get the same message. The digest is
    // compared exactly as sent, and on refusal "mid" and "sessionKey" stay untouched.
    if (member.isEmpty() || pwd.isEmpty() || member.value(QStringLiteral("pwd")).toString() != pwd)
        return failure(wrong);

    return sessionAnswer(member, request, mid, sessionKey);
}

QJsonObject GatewayWorld::sessionAnswer(const QJsonObject &member, const GatewayRequest &request, QString *mid,
                                        QString *sessionKey) const
{
    // The session record: the company's fields, then the member's own
    // (which may override them), never the credentials or notes.
    QJsonObject record;
    const QJsonObject co = company();
    for (auto it = co.begin(); it != co.end(); ++it) {
        if (!it.key().startsWith(QLatin1Char('_')))
            record.insert(it.key(), it.value());
    }
    // Runs after the company's loop because insert() replaces: with the same field in both, the
    // member's value stays.
    for (auto it = member.begin(); it != member.end(); ++it) {
        if (it.key().startsWith(QLatin1Char('_')) || it.key() == QLatin1String("pwd")
            || it.key() == QLatin1String("sessionKey"))
            continue;
        record.insert(it.key(), it.value());
    }
    // Every login a new key, as a real server hands them out.
    const QString key = randomKey();
    // Set after both copies, so a "key", "loginDate" or "mobileId" written in the world cannot
    // replace this session's values. The caller gets the same key through "sessionKey", which must
    // not be null, nor may "mid".
    record.insert(QStringLiteral("key"), key);
    record.insert(QStringLiteral("loginDate"), QDateTime::currentMSecsSinceEpoch());
    record.insert(QStringLiteral("mobileId"), request.value(QStringLiteral("mobileId")));

    *mid = member.value(QStringLiteral("mid")).toString();
    *sessionKey = key;
    return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}, {QStringLiteral("object"), record}};
}
