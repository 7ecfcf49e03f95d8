#pragma once

// Turns a server file key (or a key with a thumbnail suffix "&th=<code>")
// into its download address through "<base>/fileUrl.do". Addresses on the
// image host's plain-HTTP prefix come back as HTTPS. Holds no state but the
// image host, a deployment setting (preference "zo8.imageHost"; empty: no
// rewrite).
//
// "urls" travels unescaped so that the suffix reaches the server as its own
// field "th"; a key is therefore sent only when it holds no "&" but the one
// starting a trailing "&th=<digits>".

#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Network/QVRFileURLConvertProtocol.h"

class PelmoFileModel;
class ServiceParam;
class QVRNetworkProtocol;

class PelmoFileURLConvert : public PelmoBaseRequestConfiguration, public QVRFileURLConvertProtocol {
public:
    static constexpr qint64 kSyncItype = 0;
    static constexpr qint64 kAsyncItype = 10000;
    static inline const QString kImageHostPreference = QStringLiteral("zo8.imageHost");

    // The image host from the preference.
    PelmoFileURLConvert();
    // A given image host name ("img.example.com"); empty: no rewrite.
    explicit PelmoFileURLConvert(const QString &imageHost);

    // Blocks the calling thread (at most 5 seconds); code 0.
    QUrl converFileKeyToURL(const QString &fileKey) override;
    // Code 10000; the completion runs once: at once when nothing is sent,
    // else on the main thread.
    QVRHttpRequestPtr converFileKeyToURL(const QString &fileKey, Completion complete) override;
    // The server's "msg" of a refused lookup goes to `refused`.
    QVRHttpRequestPtr converFileKeyToURL(const QString &fileKey, Completion complete, Refused refused) override;

    QUrl sdLink(const PelmoFileModel *file) const;
    QString getURL() const override;

    // Whether the file under a key is fetched only to be looked at (the
    // member has no download right on it): its lookup then says so with
    // "preview" "1". Unset: every lookup is a download's.
    using ViewOnly = std::function<bool(const QString &fileKey)>;
    void setViewOnly(ViewOnly viewOnly) { m_viewOnly = std::move(viewOnly); }

    // Whether a key may be sent (see above).
    static bool isSendableKey(const QString &fileKey);
    QString imageHostPrefix() const { return m_imagePrefix; }

    // The module requests go through: the hub's network module unless set.
    static void setNetworkModuleOverride(std::shared_ptr<QVRNetworkProtocol> module);

private:
    std::shared_ptr<QVRNetworkProtocol> networkModule() const;
    std::shared_ptr<ServiceParam> lookupOf(qint64 itype, const QString &fileKey) const;
    QString m_imagePrefix;
    ViewOnly m_viewOnly;
};
