#pragma once

// Makes a link record from an address or from a page already shown.
//
// fetch(text, complete) loads the address in a page that is never shown
// (its own off-the-record profile), waits 2 s after the first finished load
// and reads the page; a failed load or 30 s without an answer end it with
// (false, null). The completion runs once, on the main thread.
//
// fetch(page, done) reads a shown page. The page script comes from the
// service base ("/phone/js/load.js") only over HTTPS or loopback and only up
// to 64 KB; it runs in an isolated script world, so it cannot reach the
// page's own script values. Without it a script of ours picks the title,
// the description and the first picture.

#include "PelmoURLModel.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QNetworkAccessManager;
class QWebEnginePage;
class QWebEngineProfile;

class PelmoURLFetchTool : public QObject {
    Q_OBJECT
public:
    using Complete = std::function<void(bool ok, const PelmoURLModelPtr &record)>;
    using Done = std::function<void(const PelmoURLModelPtr &record)>;

    static constexpr int kSettleMs = 2000;
    static constexpr int kTimeoutMs = 30000;
    static constexpr qint64 kScriptLimit = 64 * 1024;

    explicit PelmoURLFetchTool(QObject *parent = nullptr);
    ~PelmoURLFetchTool() override;

    // The address a fetch loads: "http://" in front when none of http, ftp
    // and https (any case, anywhere in the text) is there.
    static QString isUrlLinkLegal(const QString &text);
    // Our own reader, used when the server's script is not to be had.
    static QString builtInScript();

    void fetch(const QString &text, Complete complete);
    void fetch(QWebEnginePage *page, Done done);

    // Timings tests shorten.
    void setSettleMs(int ms) { m_settleMs = ms; }
    void setTimeoutMs(int ms) { m_timeout.setInterval(ms); }

private:
    void finish(bool ok, const PelmoURLModelPtr &record);
    void loadScript(std::function<void(const QString &script)> done);
    static void readPage(QWebEnginePage *page, const QString &script, Done done);

    QNetworkAccessManager *m_network;
    QWebEngineProfile *m_profile = nullptr;
    QWebEnginePage *m_page = nullptr;
    Complete m_complete;
    bool m_settling = false;
    int m_settleMs = kSettleMs;
    QTimer m_timeout;
};
