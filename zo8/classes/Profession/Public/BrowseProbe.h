#pragma once

// The address probe of the in-app browser: a GET whose only use is the
// answer's headers. It is cancelled as soon as they arrive (no body is
// read), follows redirects that stay as safe, and gives up after a
// time-out. Exactly one of the two handlers runs, on the main thread.

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
#include <QNetworkReply>

struct BrowseProbeAnswer {
    QUrl url;              // after redirects
    QString mimeType;      // without parameters, lower case; empty when none
    QString fileName;      // a base name, never a path
    qint64 length = -1;    // -1 when not given
};

class BrowseProbe : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 20000;

    explicit BrowseProbe(QObject *parent = nullptr);
    ~BrowseProbe() override;

    void start(const QUrl &url, std::function<void(const BrowseProbeAnswer &)> answered,
               std::function<void()> failed, int timeoutMs = kTimeoutMs);
    void cancel();
    bool isRunning() const { return m_reply; }
    QUrl address() const { return m_address; }

    // "text/html; charset=utf-8" -> "text/html".
    static QString mimeOf(const QString &contentType);
    // From Content-Disposition when it names a file, else the address's
    // last path part; always a base name.
    static QString fileNameOf(const QString &contentDisposition, const QUrl &url);

private:
    void finish();

    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    QUrl m_address;
    bool m_done = false;
};
