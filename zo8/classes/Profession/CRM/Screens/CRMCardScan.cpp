/*
 * Turns a photo into a filled client and contact in two steps that can be used apart. recognize
 * reduces and encodes the photo on a background queue, passes the JPEG to the recognition client,
 * and hands the answering text to parse on the main queue. parse is a plain function of that text
 * and touches no shared state. An empty optional is the one sign of failure: it does not tell a
 * missing answer from a bad one.
 */
#include "CRMCardScan.h"

#include "Profession/CRM/Model/CRMClientData.h"
#include "Profession/CRM/Model/CRMLinkData.h"

#include "Core/App/PelmoAppSettings.h"
#include "Image/NSImageUtil.h"

#include "foundation/Dispatch.h"
#include "services/CardRecognitionClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace CRMCardScan {

namespace {
// The first text of a field; none when the field is no non-empty array.
std::optional<QString> first(const QJsonObject &result, const char *key)
{
    const QJsonValue value = result.value(QLatin1String(key));
    if (!value.isArray() || value.toArray().isEmpty())
        return std::nullopt;
    // A number as the first entry becomes its text. An entry with no text form gives an empty
    // string, which still counts as a value and is copied into the record.
    return value.toArray().first().toVariant().toString();
}
}  // namespace

std::optional<Card> parse(const QString &result)
{
    if (result.isNull())
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(result.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    // The code has to be a JSON string: {"code":"0"} passes, while the number in {"code":0} is
    // refused.
    if (!o.value(QStringLiteral("code")).isString() || o.value(QStringLiteral("code")).toString() != QLatin1String("0"))
        return std::nullopt;
    Card card{std::make_shared<CRMClientData>(), std::make_shared<CRMLinkData>()};
    CRMLinkData &link = *card.link;
    // Pairs each answer key with the member it fills, so a further plain contact field needs just
    // one more row. A key without a value leaves the member as the new record had it.
    const struct {
        const char *key;
        QString CRMLinkData::*field;
    } links[] = {{"name", &CRMLinkData::linkName},  {"title", &CRMLinkData::linkPosition},
                 {"mobile", &CRMLinkData::linkMobile}, {"tel", &CRMLinkData::linkTelephone},
                 {"im", &CRMLinkData::linkQq},      {"fax", &CRMLinkData::linkFax},
                 {"email", &CRMLinkData::linkEmail}};
    for (const auto &entry : links)
        if (const auto value = first(o, entry.key))
            link.*entry.field = *value;
    if (const auto value = first(o, "degree"))
        link.linkSummary = QStringLiteral("学历:%1").arg(*value);
    if (const auto value = first(o, "comp"))
        card.client->customerName = *value;
    if (const auto value = first(o, "addr"))
        card.client->adName = *value;
    if (const auto value = first(o, "web"))
        card.client->summary = QStringLiteral("网址：%1").arg(*value);
    return card;
}

void recognize(const QImage &photo, std::function<void(const std::optional<Card> &card)> done)
{
    // The setting and the shared client are fetched on the calling thread, then captured by value
    // for the background job.
    const QString key = PelmoAppSettings::value(QLatin1String(kApiKeySetting));
    const auto client = CardRecognitionClient::shared();
    // Reducing and encoding a camera photo takes a while: off the main thread.
    DispatchQueue::globalQueue()->async([photo, key, client, done] {
        const QByteArray jpeg = NSImageUtil::jpegData(NSImageUtil::limitSizeImage(photo, kPhotoLimit), 0.9f);
        client->recognize(jpeg, QLatin1String(kLanguage), key, [done](const QString &result) {
            // Whatever thread the client answers on, the screens hear it on the main one.
            DispatchQueue::mainQueue()->async([done, result] {
                if (done)
                    done(parse(result));
            });
        });
    });
}

}  // namespace CRMCardScan
