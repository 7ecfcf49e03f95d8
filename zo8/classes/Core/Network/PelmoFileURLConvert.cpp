/*
 * Asks the server for the address behind a file key, either blocking or through callbacks. Both
 * ways check the key, pick the network module, build the parameters with lookupOf() and send them
 * with a copy of this object as the request's configuration, which supplies getURL(). The model in
 * the answer then passes through sdLink(), and an empty QUrl stands for every failure. The module
 * override is shared by all converters and guarded by a mutex.
 */
#include "PelmoFileURLConvert.h"

#include "Core/Model/File/PelmoFileModel.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Foundation/NSStrUtil.h"

#include "foundation/UserDefaults.h"

#include <QMutex>
#include <QRegularExpression>

namespace {

QMutex g_overrideLock;
std::shared_ptr<QVRNetworkProtocol> g_override;

// Null both for a missing response and for one whose single object is not a PelmoFileModel;
// sdLink() turns that null into an empty QUrl.
std::shared_ptr<PelmoFileModel> fileOf(const QVRResponsePtr &response)
{
    if (!response)
        return nullptr;
    return std::dynamic_pointer_cast<PelmoFileModel>(response->getSingleObject(&PelmoFileModel::staticMetaObject));
}

// A blank host must give an empty prefix, not a bare scheme: sdLink() takes empty as no rewrite,
// while a bare scheme would match every plain-HTTP address.
QString prefixFor(const QString &host)
{
    const QString trimmed = host.trimmed();
    return trimmed.isEmpty() ? QString() : QStringLiteral("http://") + trimmed;
}

}  // namespace

PelmoFileURLConvert::PelmoFileURLConvert()
    : m_imagePrefix(prefixFor(UserDefaults::standardUserDefaults().stringForKey(kImageHostPreference)))
{
}

PelmoFileURLConvert::PelmoFileURLConvert(const QString &imageHost) : m_imagePrefix(prefixFor(imageHost)) {}

void PelmoFileURLConvert::setNetworkModuleOverride(std::shared_ptr<QVRNetworkProtocol> module)
{
    QMutexLocker locker(&g_overrideLock);
    g_override = std::move(module);
}

std::shared_ptr<QVRNetworkProtocol> PelmoFileURLConvert::networkModule() const
{
    {
        // The inner scope releases the lock before the main module is asked, so the mutex is not
        // held during that call.
        QMutexLocker locker(&g_overrideLock);
        if (g_override)
            return g_override;
    }
    return PelmoMainModule::mainModule()->networkModule();
}

QString PelmoFileURLConvert::getURL() const
{
    return QStringLiteral("%1/%2").arg(baseURL(), QStringLiteral("fileUrl.do"));
}

bool PelmoFileURLConvert::isSendableKey(const QString &fileKey)
{
    if (NSStrUtil::isEmptyOrNull(fileKey) || fileKey.startsWith(QLatin1String("&th=")))
        return false;
    // With "abc&th=12" the first "&" is at 3 and the rest, "&th=12", matches. "abc&th=1&x=2" fails
    // because the pattern must reach the end, and "&th=12" alone was turned away above for having
    // no key.
    const qsizetype amp = fileKey.indexOf(QLatin1Char('&'));
    if (amp < 0)
        return true;
    // The one "&" must start the trailing thumbnail suffix.
    static const QRegularExpression suffix(QStringLiteral("^&th=[0-9]+$"));
    return suffix.match(fileKey.mid(amp)).hasMatch();
}

std::shared_ptr<ServiceParam> PelmoFileURLConvert::lookupOf(qint64 itype, const QString &fileKey) const
{
    auto param = std::make_shared<ServiceParam>(itype);
    param->put(QStringLiteral("urls"), fileKey);
    if (m_viewOnly && m_viewOnly(fileKey))
        param->put(QStringLiteral("preview"), QStringLiteral("1"));
    return param;
}

QUrl PelmoFileURLConvert::converFileKeyToURL(const QString &fileKey)
{
    if (!isSendableKey(fileKey))
        return QUrl();
    const auto module = networkModule();
    if (!module)
        return QUrl();
    const auto param = lookupOf(kSyncItype, fileKey);
    // The copy takes the image prefix and the view-only test along, so later changes to this
    // object don't touch a lookup already begun.
    const QVRResponsePtr response =
        module->baseNetworkTaskSync(param, std::make_shared<PelmoFileURLConvert>(*this));
    if (!response || !response->isSuccess())
        return QUrl();
    const auto file = fileOf(response);
    return sdLink(file.get());
}

QVRHttpRequestPtr PelmoFileURLConvert::converFileKeyToURL(const QString &fileKey, Completion complete)
{
    return converFileKeyToURL(fileKey, std::move(complete), nullptr);
}

QVRHttpRequestPtr PelmoFileURLConvert::converFileKeyToURL(const QString &fileKey, Completion complete, Refused refused)
{
    const auto module = isSendableKey(fileKey) ? networkModule() : nullptr;
    // Here the completion runs before this call returns, and the returned request is null; callers
    // must be ready for both.
    if (!module) {
        if (complete)
            complete(QUrl(), nullptr);
        return nullptr;
    }
    const auto param = lookupOf(kAsyncItype, fileKey);
    // Runs exactly once, also when the module refuses at once.
    auto once = std::make_shared<Completion>(std::move(complete));
    auto finish = [once](const QUrl &url, const QVRJsonModelPtr &file) {
        if (!*once)
            return;
        // The completion is taken out and the shared slot cleared before it runs, so a second
        // finish(), even one made from inside the completion, finds nothing to call. The explicit
        // null is needed because a moved-from std::function has no defined content.
        const Completion run = std::move(*once);
        *once = nullptr;
        run(url, file);
    };
    const auto self = std::make_shared<PelmoFileURLConvert>(*this);
    return module->baseNetworkTaskConfigure(
        param,
        [self, finish](const QVRResponsePtr &response) {
            const auto file = fileOf(response);
            finish(self->sdLink(file.get()), file);
        },
        [once, finish, refused](const QVRResponsePtr &response) {
            // The server's own refusal ("没有下载权限") is told as it is.
            const QString why = response ? response->getErrorObject().toString() : QString();
            // Emptying the slot makes the refusal take the place of the completion. Without a
            // refused callback or a message, the failure ends in finish() with an empty QUrl.
            if (refused && *once && !why.isEmpty()) {
                *once = nullptr;
                refused(why);
                return;
            }
            finish(QUrl(), nullptr);
        },
        self);
}

QUrl PelmoFileURLConvert::sdLink(const PelmoFileModel *file) const
{
    if (!file || file->url.isEmpty())
        return QUrl();
    QUrl url(file->url, QUrl::StrictMode);
    // A relative address such as "files/a.png" parses as valid but has no scheme, so it is
    // rejected too.
    if (!url.isValid() || url.scheme().isEmpty())
        return QUrl();
    const QString text = url.toString();
    if (!m_imagePrefix.isEmpty() && text.startsWith(m_imagePrefix)) {
        QString secure = text;
        secure.replace(QLatin1String("http://"), QLatin1String("https://"));
        url = QUrl(secure, QUrl::StrictMode);
        if (!url.isValid())
            return QUrl();
    }
    return url;
}
