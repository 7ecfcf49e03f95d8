/*
 * The constructor builds lookup tables from the world: id to name, name to ids, account to id.
 * resolve() walks the tokens of a text, replaces each with a readable name and collects the ids of
 * the persons; people() turns that result into rows. The tables do not change after construction.
 */
#include "GatewayMentions.h"

#include "GatewayNames.h"
#include "GatewayWorld.h"
#include "WorldGenerator.h"

#include <QJsonArray>
#include <QRegularExpression>

GatewayMentions::GatewayMentions(const QJsonObject &world)
{
    const QHash<QString, QString> people = GatewayWorld::companyPeople(world);
    m_names = people;
    // A name shared by several people keeps all their ids, so that resolve() can tell a unique
    // name from an ambiguous one.
    for (auto it = people.cbegin(); it != people.cend(); ++it)
        m_byName[it.value()].append(it.key());
    for (const QJsonValue &v : world.value(QStringLiteral("members")).toArray()) {
        const QJsonObject m = v.toObject();
        const QString mid = m.value(QStringLiteral("mid")).toVariant().toString();
        if (!people.contains(mid))
            continue;
        for (const char *key : {"mNo", "mobile", "email"}) {
            const QString account = m.value(QLatin1String(key)).toString();
            if (!account.isEmpty())
                m_byAccount.insert(account, mid);
        }
    }
    const QJsonObject generate = world.value(QStringLiteral("generate")).toObject();
    if (const int count = generate.value(QStringLiteral("companyMembers")).toInt(0); count > 0) {
        for (const GeneratedPerson &p :
             WorldGenerator(quint64(generate.value(QStringLiteral("seed")).toInteger(28))).people(count)) {
            // Generated accounts only fill gaps: one already held by a listed member keeps
            // pointing to him.
            for (const QString &account : {p.mobile, p.email})
                if (!account.isEmpty() && !m_byAccount.contains(account))
                    m_byAccount.insert(account, p.mid);
        }
    }
}

GatewayMentions::Resolved GatewayMentions::resolve(const QString &content) const
{
    static const QRegularExpression token(QStringLiteral("@\\[([^\\[\\]]+)\\]"));
    static const QChar wideColon(0xFF1A);
    Resolved out;
    qsizetype from = 0;
    for (auto it = token.globalMatch(content); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString inner = m.captured(1);
        QString name;
        if (inner.startsWith(QStringLiteral("标签") + wideColon)) {
            // A label: its title between the two wide colons.
            const QString rest = inner.mid(3);
            name = rest.left(rest.lastIndexOf(wideColon));
        } else if (const qsizetype colon = inner.lastIndexOf(QLatin1Char(':')); colon > 0) {
            name = inner.left(colon);
            // The account names the person; a name alone only when it is unique.
            QString mid = m_byAccount.value(inner.mid(colon + 1).trimmed());
            if (mid.isEmpty() && m_byName.value(name).size() == 1)
                mid = m_byName.value(name).first();
            // A person who is not found still becomes "@name" in the text, but adds no id.
            if (!mid.isEmpty() && !out.mids.contains(mid))
                out.mids.append(mid);
        } else if (const qsizetype wide = inner.lastIndexOf(wideColon); wide > 0) {
            name = inner.left(wide);
        }
        if (name.isEmpty())
            continue;  // not a token: left as typed
        // For "Hi @[Ann:7] ok" this copies "Hi ", adds "@Ann" and moves from to 11; the tail " ok"
        // follows after the loop. A skipped token leaves from alone, so it is copied unchanged
        // with the next piece.
        out.text += content.mid(from, m.capturedStart() - from) + QLatin1Char('@') + name;
        from = m.capturedEnd();
    }
    out.text += content.mid(from);
    return out;
}

QJsonArray GatewayMentions::people(const Resolved &text, const GatewayNames &current) const
{
    QJsonArray out;
    for (const QString &mid : text.mids)
        out.append(QJsonObject{{QStringLiteral("mid"), mid}, {QStringLiteral("mName"), current.value(mid, m_names.value(mid))}});
    return out;
}
