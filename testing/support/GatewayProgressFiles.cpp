/*
 * Builds the JSON record a progress entry lists for a gateway file, judging its kind by the
 * extension in the name and using the content only for the size.
 */
#include "GatewayProgressFiles.h"

#include "FakeGateway.h"

#include <QMimeDatabase>

QJsonObject GatewayProgressFiles::fileFor(const FakeGateway &gateway, const QString &key)
{
    if (!gateway.hasFile(key))
        return {};
    const QString name = key.section(QLatin1Char('/'), -1);
    const QString mime = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name();
    const char *type = mime.startsWith(QLatin1String("image/"))   ? "1"
                       : mime.startsWith(QLatin1String("audio/")) ? "2"
                       : mime.startsWith(QLatin1String("video/")) ? "3"
                                                                  : "4";
    // The size is text in KB with two decimals: 1536 bytes give "1.50".
    return QJsonObject{{"id", key},     {"url", key}, {"name", name}, {"mime", mime}, {"type", type},
                       {"fileSize", QString::number(double(gateway.file(key).size()) / 1024.0, 'f', 2)}};
}
