#include "GatewayWeb.h"

#include "FakeGateway.h"
#include "SourceTree.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace {

QJsonObject webOk(const QJsonObject &fields)
{
    QJsonObject out = fields;
    out.insert(QStringLiteral("ret"), 0);
    out.insert(QStringLiteral("msg"), QString());
    return out;
}

QJsonObject webFailure(const QString &message)
{
    return QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), message}};
}

} // namespace

GatewayWeb::GatewayWeb(FakeGateway &gateway) : m_gateway(gateway) {}

void GatewayWeb::install()
{
    const QJsonObject world = m_gateway.world();
    for (const QJsonValue &entry : world.value(QStringLiteral("web")).toArray()) {
        const QJsonObject page = entry.toObject();
        QFile file(testingFile(page.value(QStringLiteral("file")).toString()));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        m_gateway.addPage(page.value(QStringLiteral("path")).toString(), file.readAll(),
                          page.value(QStringLiteral("mime")).toString(),
                          page.value(QStringLiteral("disposition")).toString().toUtf8());
    }

    const QJsonObject codes = world.value(QStringLiteral("qrcodes")).toObject();
    const QString companyId = world.value(QStringLiteral("company")).toObject().value(QStringLiteral("coId")).toString();
    // The seeded members and the world's strangers (people of no company).
    QJsonArray members = world.value(QStringLiteral("members")).toArray();
    for (const QJsonValue &stranger : world.value(QStringLiteral("friends")).toObject().value(QStringLiteral("strangers")).toArray())
        members.append(stranger);

    m_gateway.on(322, [codes](const GatewayRequest &r) {
        const QString text = codes.value(QStringLiteral("personal")).toObject().value(r.value(QStringLiteral("mid"))).toString();
        return text.isEmpty() ? webFailure(QStringLiteral("没有二维码")) : webOk({{QStringLiteral("object"), text}});
    });
    m_gateway.on(387, [codes, companyId](const GatewayRequest &r) {
        QString coId = r.value(QStringLiteral("mCoId"));
        if (coId.isEmpty())
            coId = companyId;
        const QString text = codes.value(QStringLiteral("company")).toObject().value(coId).toString();
        return text.isEmpty() ? webFailure(QStringLiteral("没有二维码")) : webOk({{QStringLiteral("object"), text}});
    });
    m_gateway.on(2200, [codes](const GatewayRequest &r) {
        const QString text = r.value(QStringLiteral("qrcode"));
        for (const QJsonValue &entry : codes.value(QStringLiteral("lookup")).toArray()) {
            QJsonObject found = entry.toObject();
            if (found.value(QStringLiteral("qrcode")).toString() != text)
                continue;
            found.remove(QStringLiteral("qrcode"));
            return webOk({{QStringLiteral("object"), found}});
        }
        return webOk({{QStringLiteral("object"), QJsonObject{{QStringLiteral("sType"), 0}, {QStringLiteral("sId"), QString()}}}});
    });
    m_gateway.on(1300, [members](const GatewayRequest &r) {
        const QString keyword = r.value(QStringLiteral("keyword")).trimmed();
        QJsonArray list;
        for (const QJsonValue &value : members) {
            const QJsonObject member = value.toObject();
            for (const char *field : {"mNo", "mid", "mName", "mobile", "email"}) {
                if (!keyword.isEmpty() && member.value(QLatin1String(field)).toString() == keyword) {
                    list.append(QJsonObject{{QStringLiteral("mid"), member.value(QStringLiteral("mid"))},
                                            {QStringLiteral("mName"), member.value(QStringLiteral("mName"))},
                                            {QStringLiteral("mLogo"), member.value(QStringLiteral("mLogo"))}});
                    break;
                }
            }
        }
        return webOk({{QStringLiteral("list"), list}});
    });
}
