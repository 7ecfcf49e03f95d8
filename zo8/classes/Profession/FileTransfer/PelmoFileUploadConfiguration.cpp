/*
 * Extends the base class's request with a timeout, a retry count and the files to send. The file
 * parts come from the parameters' map, whose key becomes the part name; null entries are skipped.
 */
#include "PelmoFileUploadConfiguration.h"

#include "Core/Network/ServiceParam.h"

#include "foundation/Log.h"

#include <QFileInfo>

QString PelmoFileUploadConfiguration::getURL() const
{
    return QStringLiteral("%1/%2").arg(baseURL(), QStringLiteral("fileUpload.do"));
}

QVRHttpRequestPtr PelmoFileUploadConfiguration::configuration(const QVRJsonModelPtr &param)
{
    QVRHttpRequestPtr request = PelmoBaseRequestConfiguration::configuration(param);
    if (!request)
        return nullptr;
    request->setTimeOutSeconds(kTimeOutSeconds);
    request->setNumberOfTimesToRetryOnTimeout(kRetriesOnTimeOut);
    const auto service = std::static_pointer_cast<ServiceParam>(param);
    const ServiceParam::FileParams files = service->fileParams();
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const auto &part = it.value();
        if (!part)
            continue;
        // An empty name falls back to the last path component, so "/tmp/a.png" goes out as
        // "a.png". An empty MIME type goes out as image/png, so anything else must bring its own.
        const QString fileName = part->fileName.isEmpty() ? QFileInfo(part->filePath).fileName() : part->fileName;
        const QString mime = part->fileMime.isEmpty() ? QStringLiteral("image/png") : part->fileMime;
        request->addFile(part->filePath, fileName, mime, it.key());
        Log::debug(QStringLiteral("filePath:%1").arg(part->filePath));
    }
    return request;
}
