#pragma once

// A loopback stand-in for the server: listens on 127.0.0.1 (a free port
// unless one is asked for) on threads of its own, decodes every request
// envelope with code of its own, checks the signature, records what came in
// and answers by request code.
//
// Endpoints (under any base path, so "http://127.0.0.1:P/any/prefix/" works):
//   POST .../gateWay.do     the service requests, answered by on()/onRaw()
//   POST .../fileUpload.do  multipart uploads, answered by onUpload()
//   POST .../fileUrl.do     file-key lookups, answered by onFileUrl()
//   GET  /files/<path>      files given to addFile(), with Range support
//
// A malformed envelope answers 400; a signature that does not hold the
// member's session key (request codes from 300 on) answers 401, as the
// session is unknown or over (a member without a key has none, whatever he
// signs with); one that holds a key his later login replaced answers
// {"ret": -19}.
//
// With a world loaded, files are served only through the addresses that
// fileUrl.do gives to a lookup signed with the member's session key: each
// holds that session ("mid", "token") and works while it lasts and while every
// file guard lets him have the file. A lookup with "preview" "1" (the file
// only to be looked at) needs the guards' view right instead; its address
// ("view" 1) serves only that look.
//
// Handlers and the observer run on the server's worker threads, never on
// the test's main thread: they must not touch widgets or the client's
// objects; use thread-safe state (or the recorded requests) instead.
// Everything else here may be called from any thread.

#include "GatewayRequest.h"
#include "GatewayResponse.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class FakeGateway {
public:
    using JsonHandler = std::function<QJsonObject(const GatewayRequest &)>;
    using RawHandler = std::function<GatewayResponse(const GatewayRequest &)>;
    using Observer = std::function<void(const GatewayRequest &)>;
    // Empty when the member may fetch the file of that key (download) or
    // look at it (a preview), else why not.
    using FileGuard = std::function<QString(const QString &mid, const QString &key, bool download)>;

    FakeGateway();
    ~FakeGateway();  // stops
    FakeGateway(const FakeGateway &) = delete;
    FakeGateway &operator=(const FakeGateway &) = delete;

    // Ready to accept connections when it returns true. port 0: a free port.
    bool start(quint16 port = 0);
    // Wakes held answers and stalled downloads, then waits for the threads.
    void stop();
    bool isRunning() const;
    quint16 port() const;
    QString baseUrl() const;  // "http://127.0.0.1:PORT/"

    // Answers for the service endpoint by request code; a later call for the
    // same code replaces the earlier one. Codes without a handler get
    // {"ret": -1, "msg": "unhandled request code N"}.
    void on(int itype, JsonHandler handler);
    void onRaw(int itype, RawHandler handler);
    void removeHandler(int itype);
    // The handler of a code (null without one), so that a later one can
    // hand the requests it does not take to it.
    RawHandler rawHandler(int itype) const;
    // The code's requests are handled as before, but their answers are lost
    // on the way back (HTTP 503): the server has what the client never heard.
    // Returns the handler it wraps, to put back with onRaw().
    RawHandler loseAnswers(int itype);

    // Uploads. Default: the file part is kept as a file (see addFile) under
    // a new key ("uploads/<random>/<name>") and answered as {"ret":0,"object":{"id","url","mime","name",
    // "fileSize"}} with "url" holding that key.
    void onUpload(JsonHandler handler);
    void onUploadRaw(RawHandler handler);
    // The upload handler in force (the default one when none was set), so
    // that a later one can hand on the uploads it does not take.
    RawHandler uploadHandler() const;
    // File-key lookups. Default: a key given to addFile() answers
    // {"ret":0,"object":{"id","url","name","mime"}} with the download
    // address; any other key {"ret":-1,...}.
    void onFileUrl(JsonHandler handler);
    void onFileUrlRaw(RawHandler handler);

    // The session key that requests from code 300 on are signed with. The
    // world's login sets one per member (a new random one each time, the one
    // before becoming a replaced key); a default one set by a test covers
    // members without their own. Empty: no session.
    void setSessionKey(const QString &key);
    void setSessionKey(const QString &mid, const QString &key);
    QString sessionKey(const QString &mid = QString()) const;
    // A new random key for mid, as a login gives one; the one before is
    // replaced. endSession() ends his key (logout): it is unknown from then.
    QString startSession(const QString &mid);
    void endSession(const QString &mid);

    // Rights on files, asked at each file-address lookup, download and
    // preview; fileRefusal() asks them all.
    void addFileGuard(FileGuard guard);
    QString fileRefusal(const QString &mid, const QString &key, bool download) const;
    // The address of a plain page ("/preview/..."), for the member: with a
    // world it holds his session as a file address does; empty without one.
    QString sessionAddress(const QString &mid, const QString &path) const;

    // Files served under "/files/<path>" (Range requests answer 206).
    void addFile(const QString &path, const QByteArray &data,
                 const QString &contentType = QStringLiteral("application/octet-stream"));
    bool hasFile(const QString &path) const;
    QByteArray file(const QString &path) const;
    QString fileUrl(const QString &path) const;  // the download address
    // The address the member's lookup answers: with a world it holds his
    // session (empty without one).
    QString fileUrl(const QString &path, const QString &mid) const;
    // Faults of a download: fail answers the status at once; stall sends the
    // bytes before afterBytes (counted from the file's start) and then holds
    // the connection until clearDownloadFault() (the transfer goes on) or
    // stop() (it is cut).
    void failDownload(const QString &path, int status = 500);
    void stallDownload(const QString &path, qint64 afterBytes = 0);
    void clearDownloadFault(const QString &path);

    // Plain pages "GET <path>" (an exact path such as "/m/g.html"), with
    // their content type and, when given, a Content-Disposition header.
    // Recorded with endpoint "page". A page that shows a file (`shows`, its
    // key) needs, with a world, an address from sessionAddress() and the
    // member's view right on that file.
    void addPage(const QString &path, const QByteArray &data, const QString &contentType,
                 const QByteArray &contentDisposition = QByteArray(), const QString &shows = QString());

    // Plain loopback routes "GET|POST /local/<name>" (name: letters, digits,
    // "_") for controls of test support classes; the query and form values
    // are in `pairs`, the body in `body`. Not recorded as requests.
    void onLocal(const QString &name, RawHandler handler);
    // For handlers that hold an answer (long polls): waits up to timeoutMs
    // until ready() holds, checking it again at every notifyWaiters().
    // ready() runs under the gateway's lock and must not call the gateway.
    // False on time-out and when the gateway stops.
    bool waitFor(int timeoutMs, const std::function<bool()> &ready);
    void notifyWaiters();
    bool isStopping() const;

    // Seeds the world (see GatewayWorld.h): the login 202 is answered from
    // its members and remembers the session key it hands out; its canned
    // answers become handlers. Handlers set by on() afterwards win.
    bool loadWorld(const QString &path, QString *error = nullptr);
    // The world, a member's accepted rename applied to its "members".
    QJsonObject world() const;
    // A member's new name, for every text the gateway writes from now on.
    void renameMember(const QString &mid, const QString &name);
    // The member's name as renamed; `fallback` when he was not.
    QString memberName(const QString &mid, const QString &fallback) const;

    // Everything that came in, refused requests included (their error set),
    // downloads too (endpoint "files"), oldest first.
    QList<GatewayRequest> requests() const;
    QList<GatewayRequest> requests(int itype) const;
    std::optional<GatewayRequest> lastRequest(int itype) const;
    int requestCount() const;
    void clearRequests();
    // Called for each request once it is recorded.
    void setObserver(Observer observer);

    // What a restart keeps (GatewayStateFile): the session keys handed out
    // (and the replaced ones) and the uploads' keys and types. With a folder set, each upload's bytes
    // are also written there under its key and read back by restoreState().
    void setUploadFolder(const QString &folder);
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
