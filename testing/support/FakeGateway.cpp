/*
 * Serves the client's HTTP interface on the loopback address with cpp-httplib. A signed request is
 * decoded, checked against the member's session key, handed to the handler registered for its
 * code, recorded and answered; uploads, file downloads, web pages and local controls have routes
 * of their own. Server threads and the owner's thread share the state in Private behind one mutex,
 * and handlers are copied out of it and run unlocked so that they may call the gateway again. Held
 * answers, stalled downloads and waitFor() sleep on one condition variable, which stop() wakes
 * before it ends the server. Once loadWorld() has run, a file is served only to an address that
 * proves a member's session.
 */
#include "FakeGateway.h"

#include "GatewayEnvelope.h"
#include "GatewayWorld.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QHash>
#include <QJsonDocument>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <QUrl>

#include "LoopbackHttp.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

// Answers up to this size are kept with their request (GatewayRequest::answer).
constexpr qsizetype kKeptAnswerBytes = 4096;

QString qs(const std::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The refusal shape of the gateway's answers: a negative "ret" with the reason in "msg".
QJsonObject failureObject(const QString &msg)
{
    return QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), msg}};
}

void send(httplib::Response &res, const GatewayResponse &answer)
{
    res.status = answer.status;
    res.set_content(answer.body.constData(), size_t(answer.body.size()), answer.contentType.toStdString());
}

// The type code of a file record by its MIME type.
QString fileTypeCode(const QString &mime)
{
    if (mime.startsWith(QLatin1String("image/")))
        return QStringLiteral("1");
    if (mime.startsWith(QLatin1String("audio/")))
        return QStringLiteral("2");
    if (mime.startsWith(QLatin1String("video/")))
        return QStringLiteral("3");
    // Whatever matches no prefix ends here, such as "application/pdf" or an empty type.
    return QStringLiteral("4");
}

// 128 random bits in hex: session keys and upload folders nobody can guess.
QString randomToken()
{
    quint32 words[4];
    // system() draws from the operating system's generator; four 32-bit words give 32 hex
    // characters.
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

// The proof in a download address that the lookup was signed by this
// session: it ends with the session and names one file only.
QString downloadProof(const QString &sessionKey, const QString &key)
{
    // The line break keeps the two parts apart: without it session "ab" with key "c" would hash
    // like session "a" with key "bc". The first 32 hex characters, 128 bits, are kept.
    const QByteArray text = (sessionKey + QLatin1Char('\n') + key).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(32));
}

constexpr qsizetype kReplacedKept = 8;  // replaced keys remembered per member

} // namespace

// State shared by the server's threads and the owner's. Methods whose name ends in Locked expect
// `mutex` to be held; keyFor(), fileRefusal() and record() take it themselves and must be called
// without it.
struct FakeGateway::Private {
    struct File {
        QByteArray data;
        QString contentType;
        // Not 0: a download that passes the session check is answered with this status instead of
        // the bytes.
        int failStatus = 0;
        bool stalled = false;
        // The number of bytes let through before a stalled download is held; counts from the start
        // of the file, also for a range request.
        qint64 stallAfter = 0;
        QByteArray disposition = {};  // pages only
        QString shows = {};           // pages only: the file key whose view right it needs
    };

    // Not recursive. Handlers, guards and the observer are copied out under it and called after it
    // is released, since they may call methods that take it.
    mutable std::mutex mutex;
    // mid -> name; its own lock, taken last, so any handler may ask
    mutable std::mutex namesMutex;
    // Laid over the members' "mName" by world(); the loaded world itself is not changed.
    QHash<QString, QString> renamed;
    std::condition_variable wake;  // held answers and stalled downloads wait on it
    // Read and written under `mutex`, so that a waiter cannot miss the change between its check
    // and its sleep.
    bool stopping = false;

    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    // Atomic, so that baseUrl() needs no lock and can be called with or without `mutex` held. 0
    // while stopped.
    std::atomic<int> port{0};

    // By request code. An entry holding a null handler counts as none.
    QMap<int, RawHandler> handlers;
    QHash<QString, RawHandler> locals;
    // Null here and in fileUrlHandler means the built-in answer, keepUpload() and lookupFile().
    RawHandler upload;
    RawHandler fileUrlHandler;
    // The key of members who have no entry in `keys`.
    QString defaultKey;
    QHash<QString, QString> keys;  // member id -> session key
    // Keys replaced by the member's login elsewhere, newest last: they are
    // told so (-19) rather than refused as unknown.
    QHash<QString, QStringList> replaced;
    bool guardFiles = false;  // downloads need a session's address (a world)
    QList<FileGuard> guards;
    QHash<QString, File> files;
    QHash<QString, File> pages;  // plain GET paths (web pages, scripts)
    GatewayWorld world;
    // In the order the requests were recorded, which is after their handler ran and not when they
    // came in.
    QList<GatewayRequest> requests;
    Observer observer;
    QString uploadFolder;
    QString videoStill;  // key of the still a video upload is answered with

    // Lets JSON handlers share the tables of the raw ones; the returned closure owns the handler.
    static RawHandler wrap(JsonHandler handler)
    {
        return [handler = std::move(handler)](const GatewayRequest &r) { return GatewayResponse::json(handler(r)); };
    }

    QString keyFor(const QString &mid) const
    {
        std::lock_guard lock(mutex);
        // contains() and not an emptiness test: an entry with an empty key means no session, even
        // where a default key is set.
        return keys.contains(mid) ? keys.value(mid) : defaultKey;
    }

    // Under the lock: mid's key becomes key; the one it replaces is kept as
    // replaced.
    void setKeyLocked(const QString &mid, const QString &key)
    {
        const QString old = keys.value(mid);
        // Setting the same key again replaces nothing, so the key in use is not put among the
        // replaced ones.
        if (!old.isEmpty() && old != key) {
            QStringList &gone = replaced[mid];
            gone.append(old);
            // The oldest go first: a ninth replaced key pushes out the first.
            while (gone.size() > kReplacedKept)
                gone.removeFirst();
        }
        keys.insert(mid, key);
    }

    // Tells a request signed with one of the member's earlier keys from one with an unknown key.
    // The "mid" is only claimed by the request; the signature matching a key of that member is
    // what proves it.
    bool wasReplaced(const GatewayEnvelope::Decoded &decoded) const
    {
        QStringList gone;
        {
            std::lock_guard lock(mutex);
            gone = replaced.value(decoded.pairs.value(QStringLiteral("mid")));
        }
        // A mismatch is expected for most keys, so the reason is dropped.
        QString ignored;
        for (const QString &key : std::as_const(gone)) {
            if (GatewayEnvelope::verify(decoded, key, &ignored))
                return true;
        }
        return false;
    }

    // Empty when mid may fetch key (download) or look at it, else why not.
    QString fileRefusal(const QString &mid, const QString &key, bool download) const
    {
        // The guards run on a copy without the lock, because a guard may ask the gateway something
        // itself. The first reason given wins; without guards nothing is refused.
        QList<FileGuard> all;
        {
            std::lock_guard lock(mutex);
            all = guards;
        }
        for (const FileGuard &guard : std::as_const(all)) {
            const QString why = guard(mid, key, download);
            if (!why.isEmpty())
                return why;
        }
        return QString();
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port.load()); }

    QString fileUrl(const QString &path) const
    {
        // Slashes stay as they are and the rest is encoded: "uploads/ab/a b.jpg" ends in
        // "uploads/ab/a%20b.jpg". An "&" in a name becomes "%26".
        return baseUrl() + QStringLiteral("files/") + QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
    }

    // Stores the request, then tells the observer on the calling server thread. The observer runs
    // without the lock, so it may call requests() and the like.
    void record(const GatewayRequest &r)
    {
        Observer seen;
        {
            std::lock_guard lock(mutex);
            requests.append(r);
            seen = observer;
        }
        if (seen)
            seen(r);
    }

    // Copies what a request holds before its envelope is opened. For an upload the body is still
    // empty here, as it is read through the content reader later.
    static GatewayRequest begin(const httplib::Request &req, const QString &endpoint)
    {
        GatewayRequest r;
        r.method = qs(req.method);
        r.path = qs(req.path);
        r.endpoint = endpoint;
        r.body = QByteArray(req.body.data(), qsizetype(req.body.size()));
        for (const auto &[name, value] : req.headers) {
            const QString key = qs(name).toLower();
            const QString v = qs(value);
            // Names are compared in lower case, and a repeated header is joined into one value:
            // "a" and "b" give "a, b".
            r.headers.insert(key, r.headers.contains(key) ? r.headers.value(key) + QStringLiteral(", ") + v : v);
        }
        return r;
    }

    // Answers with a reason and keeps it in the record. Recording comes first, so a client that
    // has the refusal can count on the request being listed.
    void refuse(GatewayRequest &r, httplib::Response &res, const QString &why, int status = 400)
    {
        r.error = why;
        r.status = status;
        record(r);
        send(res, GatewayResponse::json(failureObject(why), status));
    }

    // Decodes and checks the envelope in "s"; false (answered) when refused.
    bool open(GatewayRequest &r, const QByteArray &fieldS, httplib::Response &res)
    {
        // Whatever could be decoded is copied before the checks, so that a refused request is
        // recorded with its text and code too.
        const GatewayEnvelope::Decoded decoded = GatewayEnvelope::decode(fieldS);
        r.text = decoded.text;
        r.pairs = decoded.pairs;
        r.itype = decoded.itype;
        if (!decoded.ok()) {
            refuse(r, res, decoded.error);
            return false;
        }
        QString why;
        // The key is looked up by the member the request names; a false name fails in verify(),
        // which uses that member's key.
        const QString key = keyFor(decoded.pairs.value(QStringLiteral("mid")));
        // From code 300 on the signature holds the session key; without one
        // the member has no session, whatever the signature says.
        const bool session = decoded.itype < 300 || !key.isEmpty();
        if (session && GatewayEnvelope::verify(decoded, key, &why))
            return true;
        // Tried only after the current key has failed, so a valid session is not taken for a
        // replaced one.
        if (decoded.itype >= 300 && wasReplaced(decoded)) {
            // The member has logged in elsewhere since, whether or not that
            // later session still lasts.
            r.error = QStringLiteral("session replaced by a later login");
            // The refusal is in "ret", so the HTTP status stays 200, unlike the 401 of an unknown
            // session.
            r.status = 200;
            record(r);
            send(res, GatewayResponse::json(QJsonObject{{QStringLiteral("ret"), -19},
                                                        {QStringLiteral("msg"), QStringLiteral("你的帐号在别处登录")}}));
            return false;
        }
        // verify() was skipped in this case, so there is no reason from it to pass on.
        if (!session)
            why = QStringLiteral("no session for request code %1").arg(decoded.itype);
        // A refusal there means the session is not (or no longer) known, 401.
        refuse(r, res, why, decoded.itype >= 300 ? 401 : 400);
        return false;
    }

    // Runs the handler, records the request with the outcome and sends the answer, after the delay
    // the handler asked for. An exception becomes a 500 answer with its text and does not leave
    // this method.
    void answer(GatewayRequest &r, httplib::Response &res, const RawHandler &handler)
    {
        GatewayResponse out;
        try {
            out = handler(r);
        } catch (const std::exception &e) {
            out = GatewayResponse::json(failureObject(QStringLiteral("handler failed: %1").arg(QString::fromUtf8(e.what()))), 500);
        } catch (...) {
            out = GatewayResponse::json(failureObject(QStringLiteral("handler failed")), 500);
        }
        r.status = out.status;
        // What an item made is answered with is short; lists are not kept.
        if (out.body.size() <= kKeptAnswerBytes)
            r.answer = out.body;
        // Recorded before the delay, so a request whose client gives up waiting is listed all the
        // same.
        record(r);
        if (out.delayMs > 0) {
            std::unique_lock lock(mutex);
            // True only when the gateway is stopping; when the time simply runs out it is false
            // and the real answer goes out. The wait releases the mutex, so other requests go on
            // meanwhile.
            if (wake.wait_for(lock, std::chrono::milliseconds(out.delayMs), [this] { return stopping; })) {
                lock.unlock();
                send(res, GatewayResponse::json(failureObject(QStringLiteral("gateway stopping")), 503));
                return;
            }
        }
        send(res, out);
    }

    // Handles gateWay.do and fileUrl.do alike: find the field "s" in either form encoding, open
    // the envelope, choose the handler, answer. Each way out through refuse(), open() or answer()
    // records the request exactly once.
    void service(const httplib::Request &req, httplib::Response &res, const QString &endpoint)
    {
        GatewayRequest r = begin(req, endpoint);
        QByteArray s;
        bool found = false;
        if (req.is_multipart_form_data()) {
            for (const auto &[name, part] : req.files) {
                r.parts.append({qs(part.name), qs(part.filename), qs(part.content_type),
                                QByteArray(part.content.data(), qsizetype(part.content.size()))});
                // The first part named "s" counts; later ones are kept in the parts but not
                // opened.
                if (!found && part.name == "s") {
                    s = r.parts.last().data;
                    found = true;
                }
            }
        } else {
            QString why;
            if (!GatewayEnvelope::formField(r.body, "s", &s, &found, &why))
                return refuse(r, res, why);
        }
        if (!found)
            return refuse(r, res, QStringLiteral("no form field \"s\""));
        if (!open(r, s, res))
            return;

        RawHandler handler;
        {
            std::lock_guard lock(mutex);
            // For fileUrl.do the path decides and not the request code. The copy lets a handler be
            // replaced while this one runs.
            handler = endpoint == QLatin1String("fileUrl.do") ? fileUrlHandler : handlers.value(r.itype);
        }
        if (!handler) {
            if (endpoint == QLatin1String("fileUrl.do")) {
                handler = [this](const GatewayRequest &q) { return GatewayResponse::json(lookupFile(q)); };
            } else {
                const int code = r.itype;
                // The code is captured by value, as the closure should not hold on to this
                // branch's locals.
                handler = [code](const GatewayRequest &) {
                    return GatewayResponse::json(failureObject(QStringLiteral("unhandled request code %1").arg(code)));
                };
            }
        }
        answer(r, res, handler);
    }

    // Runs a named control. It needs no envelope and is not recorded, so it shows up neither in
    // requests() nor at the observer.
    void local(const httplib::Request &req, httplib::Response &res)
    {
        GatewayRequest r = begin(req, QStringLiteral("local"));
        for (const auto &[name, value] : req.params)
            r.pairs.insert(qs(name), qs(value));
        // The route's one group, the name after "/local/".
        const QString name = qs(req.matches[1]);
        RawHandler handler;
        {
            std::lock_guard lock(mutex);
            handler = locals.value(name);
        }
        if (!handler) {
            send(res, GatewayResponse::json(failureObject(QStringLiteral("no such control")), 404));
            return;
        }
        GatewayResponse out;
        try {
            out = handler(r);
        } catch (...) {
            out = GatewayResponse::json(failureObject(QStringLiteral("handler failed")), 500);
        }
        send(res, out);
    }

    // Takes an upload in pieces through the content reader, then checks the envelope if one came
    // along. The body must be read in full first, as the part "s" may stand after the file.
    void uploadRequest(const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader)
    {
        GatewayRequest r = begin(req, QStringLiteral("fileUpload.do"));
        if (req.is_multipart_form_data()) {
            // The first callback opens a part, the second gets its content, possibly in many
            // pieces, and appends each to the part opened last. Returning true asks for more.
            reader(
                [&r](const httplib::MultipartFormData &part) {
                    r.parts.append({qs(part.name), qs(part.filename), qs(part.content_type), QByteArray()});
                    return true;
                },
                [&r](const char *data, size_t n) {
                    if (!r.parts.isEmpty())
                        r.parts.last().data.append(data, qsizetype(n));
                    return true;
                });
        } else {
            reader([&r](const char *data, size_t n) {
                r.body.append(data, qsizetype(n));
                return true;
            });
        }
        // The envelope rides along as the text part "s"; when it is there it
        // must be sound.
        for (const GatewayUploadPart &part : r.parts) {
            // open() also fills in the pairs, so the handler can tell whose upload it is. When it
            // refuses, the answer is already set.
            if (part.name == QLatin1String("s")) {
                if (!open(r, part.data, res))
                    return;
                break;
            }
        }
        RawHandler handler;
        {
            std::lock_guard lock(mutex);
            handler = upload;
        }
        if (!handler)
            handler = [this](const GatewayRequest &q) { return GatewayResponse::json(keepUpload(q)); };
        answer(r, res, handler);
    }

    // The built-in upload: stores the first part that has a file name under a new key and answers
    // with its record. Parts without a file name, such as "s", are passed over, and further files
    // are not stored.
    QJsonObject keepUpload(const GatewayRequest &r)
    {
        for (const GatewayUploadPart &part : r.parts) {
            if (part.fileName.isEmpty())
                continue;
            QString key;
            QString folder;
            {
                // Drops any folders in the sent name: "a/b/photo.jpg" is kept as
                // "uploads/<token>/photo.jpg". A name ending in a slash leaves nothing, hence
                // "file".
                const QString base = QFileInfo(part.fileName).fileName();
                // A folder of its own for each upload, so two files of the same name do not
                // overwrite each other.
                folder = randomToken();
                key = QStringLiteral("uploads/%1/%2").arg(folder, base.isEmpty() ? QStringLiteral("file") : base);
                std::lock_guard lock(mutex);
                files.insert(key, File{part.data, part.contentType});
                keepLocked(key, part.data);
            }
            // "id" and "url" are both the bare key; the client gets an address for it through
            // fileUrl.do. The size is in kilobytes with two decimals, so 1536 bytes give "1.50".
            QJsonObject object{
                {QStringLiteral("id"), key},
                {QStringLiteral("url"), key},
                {QStringLiteral("mime"), part.contentType},
                {QStringLiteral("name"), part.fileName},
                {QStringLiteral("type"), fileTypeCode(part.contentType)},
                {QStringLiteral("fileSize"), QString::number(double(part.data.size()) / 1024.0, 'f', 2)},
            };
            // A video is answered with the still the server made of it.
            if (part.contentType.contains(QLatin1String("video"))) {
                std::lock_guard lock(mutex);
                // Without a stored still the video is answered without the two preview fields.
                if (files.contains(videoStill)) {
                    // The video's own folder, so the copy gets a key of its own and can be looked
                    // up like any upload.
                    const QString still = QStringLiteral("uploads/%1/still.jpg").arg(folder);
                    files.insert(still, files.value(videoStill));
                    keepLocked(still, files.value(videoStill).data);
                    object.insert(QStringLiteral("preFileId"), still);
                    object.insert(QStringLiteral("preFileUrl"), still);
                }
            }
            return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}, {QStringLiteral("object"), object}};
        }
        return failureObject(QStringLiteral("上传的内容里没有文件"));
    }

    // Under the lock: the upload's bytes in the upload folder, when there is one.
    void keepLocked(const QString &key, const QByteArray &data) const
    {
        // Without a folder the upload lives in memory only and restoreState() cannot bring it
        // back.
        if (uploadFolder.isEmpty())
            return;
        const QString path = uploadFolder + QLatin1Char('/') + key;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        // A failed write is only reported: the upload itself succeeds and is served from memory.
        if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size())
            std::fprintf(stderr, "zo8-gateway: cannot keep upload %s\n", qPrintable(key));
    }

    // The built-in fileUrl.do: turns the key in "urls" into an address. In a loaded world the
    // address carries a proof for this member and this use, so it can be fetched without an
    // envelope.
    QJsonObject lookupFile(const GatewayRequest &r)
    {
        const QString key = r.value(QStringLiteral("urls"));
        File f;
        bool guarded = false;
        {
            std::lock_guard lock(mutex);
            if (!files.contains(key))
                return failureObject(QStringLiteral("文件不存在"));
            // A copy, so the lock is free again before keyFor() and the guards, which need it.
            f = files.value(key);
            guarded = guardFiles;
        }
        QString url = fileUrl(key);
        if (guarded) {
            // Only a lookup signed with the session key (from code 300 on)
            // shows whose it is; the address it gives holds that session.
            const QString mid = r.value(QStringLiteral("mid"));
            const QString session = keyFor(mid);
            if (r.itype < 300 || session.isEmpty())
                return failureObject(QStringLiteral("请先登录"));
            // A file fetched only to be looked at ("preview") needs the view
            // right; its address serves nothing else.
            const bool look = r.value(QStringLiteral("preview")) == QLatin1String("1");
            const QString why = fileRefusal(mid, key, !look);
            if (!why.isEmpty())
                return failureObject(why);
            // The proof of a look is made for another subject than that of a download, so taking
            // "&view=1" off such an address makes the proof fail instead of granting the download.
            url += look ? proofQuery(mid, session, viewSubject(key)) + QStringLiteral("&view=1") : proofQuery(mid, session, key);
            if (r.pairs.contains(QStringLiteral("th")))
                url += QStringLiteral("&th=") + QString::fromLatin1(QUrl::toPercentEncoding(r.value(QStringLiteral("th"))));
        } else if (r.pairs.contains(QStringLiteral("th"))) {
            // No "?" comes before it, so the code becomes part of the path, as in
            // "files/a.jpg&th=2"; download() takes it off again.
            url += QStringLiteral("&th=") + r.value(QStringLiteral("th"));
        }
        const QJsonObject object{
            {QStringLiteral("id"), key},
            {QStringLiteral("url"), url},
            {QStringLiteral("name"), QFileInfo(key).fileName()},
            {QStringLiteral("mime"), f.contentType},
        };
        return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}, {QStringLiteral("object"), object}};
    }

    // Serves the GET paths that no other route took. A page added with `shows` needs the view
    // right on that file and an address made for the page's path; other pages are open.
    void page(const httplib::Request &req, httplib::Response &res)
    {
        GatewayRequest r = begin(req, QStringLiteral("page"));
        const QString path = qs(req.path);
        File f;
        bool found = false;
        {
            std::lock_guard lock(mutex);
            found = pages.contains(path);
            if (found)
                f = pages.value(path);
        }
        // The proof is checked for the page's path, the right for the file it shows.
        const QString refused = found && !f.shows.isEmpty() ? sessionRefusal(req, path, f.shows, false) : QString();
        // An unknown path is a 404 whatever session was sent; a refused one is a 403.
        r.status = !found ? 404 : refused.isEmpty() ? 200 : 403;
        r.error = refused;
        record(r);
        if (!found) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        if (!refused.isEmpty()) {
            send(res, GatewayResponse::json(failureObject(refused), 403));
            return;
        }
        res.status = 200;
        if (!f.disposition.isEmpty())
            res.set_header("Content-Disposition", f.disposition.constData());
        res.set_content(std::string(f.data.constData(), size_t(f.data.size())), f.contentType.toStdString());
    }

    // Sets a look at a file apart from a download of it in the proof.
    static QString viewSubject(const QString &key) { return QStringLiteral("view:") + key; }

    static QString proofQuery(const QString &mid, const QString &session, const QString &subject)
    {
        // "token": the client's log redaction masks it wherever an address is logged.
        return QStringLiteral("?mid=%1&token=%2").arg(QString::fromLatin1(QUrl::toPercentEncoding(mid)),
                                                  downloadProof(session, subject));
    }

    // Empty when the request may be served: without a world everything is;
    // with one, only an address given to the member for this subject (a
    // file key, a page path), while his session lasts and his right on the
    // file holds.
    QString sessionRefusal(const httplib::Request &req, const QString &subject, const QString &key, bool download) const
    {
        {
            // Closed before keyFor() and fileRefusal(), which lock again.
            std::lock_guard lock(mutex);
            if (!guardFiles)
                return QString();
        }
        const QString mid = qs(req.get_param_value("mid"));
        const QString proof = qs(req.get_param_value("token"));
        // An empty member gets no key here; keyFor() would hand out the default one.
        const QString session = mid.isEmpty() ? QString() : keyFor(mid);
        // The proof is worked out again from the current key, so a later login or a new key makes
        // older addresses fail.
        if (session.isEmpty() || proof.isEmpty() || proof != downloadProof(session, subject))
            return QStringLiteral("no session for %1").arg(subject);
        // The guards are asked at every fetch and not just at the lookup, so a right that was
        // withdrawn since ends the address too.
        return fileRefusal(mid, key, download);
    }

    // Serves a stored file in this order: does it exist, may this address have it, is a fault set
    // for it. A planned fault is therefore seen only by requests that would have been served.
    void download(const httplib::Request &req, httplib::Response &res)
    {
        GatewayRequest r = begin(req, QStringLiteral("files"));
        QString path = qs(req.matches[1]);
        File f;
        bool found = false;
        {
            std::lock_guard lock(mutex);
            // A thumbnail asks for the same address with "&th=<code>".
            if (!files.contains(path) && path.contains(QLatin1String("&th=")))
                path = path.left(path.lastIndexOf(QLatin1String("&th=")));
            found = files.contains(path);
            if (found)
                f = files.value(path);
        }
        if (!found) {
            r.status = 404;
            r.error = QStringLiteral("no file %1").arg(path);
            record(r);
            send(res, GatewayResponse::json(failureObject(r.error), 404));
            return;
        }
        // Chooses which proof and which right are needed; see viewSubject().
        const bool look = req.get_param_value("view") == "1";
        const QString refused = sessionRefusal(req, look ? viewSubject(path) : path, path, !look);
        if (!refused.isEmpty()) {
            r.status = 403;
            r.error = refused;
            record(r);
            send(res, GatewayResponse::json(failureObject(refused), 403));
            return;
        }
        if (f.failStatus) {
            r.status = f.failStatus;
            record(r);
            send(res, GatewayResponse::json(failureObject(QStringLiteral("download failed on purpose")), f.failStatus));
            return;
        }
        // Only for the record: the library itself cuts out the range and sets the status of the
        // answer.
        r.status = req.ranges.empty() ? 200 : 206;
        record(r);
        const std::string type = f.contentType.toStdString();
        // Decided once: only a file stalled by now is sent in pieces through feed(). A stall set
        // later does not touch an answer already handed over whole.
        if (!f.stalled) {
            res.set_content(f.data.constData(), size_t(f.data.size()), type);
            return;
        }
        const QByteArray data = f.data;
        res.set_content_provider(size_t(data.size()), type,
                                 [this, data, path](size_t offset, size_t length, httplib::DataSink &sink) {
                                     return feed(path, data, offset, length, sink);
                                 });
    }

    // Writes data[offset, offset + length), holding at the stall point
    // while the file's stall lasts.
    bool feed(const QString &path, const QByteArray &data, size_t offset, size_t length, httplib::DataSink &sink)
    {
        // Positions count from the start of the file. With a stall after 20000 bytes of 100000,
        // the pieces are 16384 and 3616 bytes; then the loop waits at 20000 until the stall is
        // cleared, and sends the rest.
        size_t pos = offset;
        const size_t end = offset + length;
        while (pos < end) {
            size_t limit = end;
            {
                std::unique_lock lock(mutex);
                auto held = [&] {
                    // Looked up anew at each check, since the file may have been replaced or its
                    // stall moved while this thread slept. A file no longer there holds nothing.
                    const auto it = files.constFind(path);
                    return it != files.cend() && it->stalled && qint64(pos) >= it->stallAfter;
                };
                wake.wait(lock, [&] { return stopping || !held(); });
                if (stopping)
                    return false;
                const auto it = files.constFind(path);
                // Here the position is below the stall point, or the wait would not have ended, so
                // the piece is never empty.
                if (it != files.cend() && it->stalled)
                    limit = std::min(end, size_t(it->stallAfter));
            }
            // Small pieces bring the loop back to the check often, and the lock is not held while
            // writing to a slow client.
            const size_t chunk = std::min<size_t>(limit - pos, 16384);
            // False from the sink means the client has gone; returning false ends the transfer.
            if (!sink.write(data.constData() + pos, chunk))
                return false;
            pos += chunk;
        }
        return true;
    }
};

FakeGateway::FakeGateway()
    : d(std::make_unique<Private>())
{
}

// The routes hold a bare pointer to Private, so the server has to end before the members go.
FakeGateway::~FakeGateway()
{
    stop();
}

// Does nothing when already running. True once a port is bound; the handlers may be registered
// before or after.
bool FakeGateway::start(quint16 port)
{
    if (isRunning())
        return true;
    // A client that hangs up mid-answer must not end the process.
    std::signal(SIGPIPE, SIG_IGN);

    auto server = std::make_unique<httplib::Server>();
    // Bare, as the routes live in the server that Private owns.
    Private *p = d.get();
    server->set_keep_alive_timeout(1);
    server->set_payload_max_length(size_t(512) * 1024 * 1024);
    // The leading ".*" accepts the endpoint under any base path.
    server->Post(R"(.*/gateWay\.do)", [p](const httplib::Request &req, httplib::Response &res) {
        p->service(req, res, QStringLiteral("gateWay.do"));
    });
    server->Post(R"(.*/fileUrl\.do)", [p](const httplib::Request &req, httplib::Response &res) {
        p->service(req, res, QStringLiteral("fileUrl.do"));
    });
    // The content reader form, so that the library hands over the body in pieces and does not read
    // it first.
    server->Post(R"(.*/fileUpload\.do)",
                 [p](const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader) {
                     p->uploadRequest(req, res, reader);
                 });
    server->Get(R"(/files/(.+))", [p](const httplib::Request &req, httplib::Response &res) { p->download(req, res); });
    server->Get(R"(/local/(\w+))", [p](const httplib::Request &req, httplib::Response &res) { p->local(req, res); });
    server->Post(R"(/local/(\w+))", [p](const httplib::Request &req, httplib::Response &res) { p->local(req, res); });
    // Matches every GET, so it is registered last: the library takes the first route that fits,
    // and files and controls would otherwise end up here.
    server->Get(R"(/.*)", [p](const httplib::Request &req, httplib::Response &res) { p->page(req, res); });

    {
        std::lock_guard lock(d->mutex);
        // Cleared before the server takes requests; left over from an earlier stop(), it would end
        // every held answer at once.
        d->stopping = false;
    }
    const int bound = LoopbackHttp::listen(*server, port, d->thread);
    d->server = std::move(server);
    d->port = bound;
    return bound > 0;
}

void FakeGateway::stop()
{
    // Nothing was started or it is stopped already, so calling it again, as the destructor does,
    // is harmless.
    if (!d->server)
        return;
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    // Wakes sleeping handlers before the server is ended; a delayed answer or a stalled download
    // would otherwise stay in its wait.
    d->wake.notify_all();
    LoopbackHttp::stop(*d->server, d->thread);
    d->server.reset();
    d->port = 0;
}

bool FakeGateway::isRunning() const
{
    return d->server && d->server->is_running();
}

quint16 FakeGateway::port() const
{
    return quint16(d->port.load());
}

QString FakeGateway::baseUrl() const
{
    return d->baseUrl();
}

void FakeGateway::on(int itype, JsonHandler handler)
{
    onRaw(itype, Private::wrap(std::move(handler)));
}

// Replaces the handler of that code from the next request on; one already running finishes with
// the old handler.
void FakeGateway::onRaw(int itype, RawHandler handler)
{
    std::lock_guard lock(d->mutex);
    d->handlers.insert(itype, std::move(handler));
}

// Null when the code has none. Together with onRaw() it lets a caller wrap a handler or put one
// back.
FakeGateway::RawHandler FakeGateway::rawHandler(int itype) const
{
    std::lock_guard lock(d->mutex);
    return d->handlers.value(itype);
}

// Plays a server that did the work but whose answer got lost: the old handler still runs with all
// its effects, while the client sees an empty 503. The old handler is returned, so passing it to
// onRaw() ends the fault; a null one makes the code unhandled again.
FakeGateway::RawHandler FakeGateway::loseAnswers(int itype)
{
    const RawHandler handled = rawHandler(itype);
    onRaw(itype, [handled](const GatewayRequest &r) {
        if (handled)
            handled(r);
        GatewayResponse lost;
        lost.status = 503;
        return lost;
    });
    return handled;
}

void FakeGateway::removeHandler(int itype)
{
    std::lock_guard lock(d->mutex);
    d->handlers.remove(itype);
}

void FakeGateway::onUpload(JsonHandler handler)
{
    onUploadRaw(Private::wrap(std::move(handler)));
}

void FakeGateway::onUploadRaw(RawHandler handler)
{
    std::lock_guard lock(d->mutex);
    d->upload = std::move(handler);
}

// The handler in force, the built-in one included, so it can be wrapped. The built-in closure
// points into this gateway and must not outlive it.
FakeGateway::RawHandler FakeGateway::uploadHandler() const
{
    {
        std::lock_guard lock(d->mutex);
        if (d->upload)
            return d->upload;
    }
    Private *p = d.get();
    return [p](const GatewayRequest &q) { return GatewayResponse::json(p->keepUpload(q)); };
}

void FakeGateway::onFileUrl(JsonHandler handler)
{
    onFileUrlRaw(Private::wrap(std::move(handler)));
}

// A null handler brings back the built-in lookup.
void FakeGateway::onFileUrlRaw(RawHandler handler)
{
    std::lock_guard lock(d->mutex);
    d->fileUrlHandler = std::move(handler);
}

// Applies to members without a key of their own. The former default is not remembered as replaced.
void FakeGateway::setSessionKey(const QString &key)
{
    std::lock_guard lock(d->mutex);
    d->defaultKey = key;
}

void FakeGateway::setSessionKey(const QString &mid, const QString &key)
{
    std::lock_guard lock(d->mutex);
    d->setKeyLocked(mid, key);
}

// Gives the member a new random key, as a login would: requests signed with the previous one are
// answered with -19 from now on.
QString FakeGateway::startSession(const QString &mid)
{
    const QString key = randomToken();
    std::lock_guard lock(d->mutex);
    d->setKeyLocked(mid, key);
    return key;
}

// The key is not put among the replaced ones, so requests signed with it get a 401 and not the -19
// of a login elsewhere. Keys replaced earlier still get the -19.
void FakeGateway::endSession(const QString &mid)
{
    std::lock_guard lock(d->mutex);
    d->keys.remove(mid);
}

// Guards add up: a file is given out only when none of them objects.
void FakeGateway::addFileGuard(FileGuard guard)
{
    std::lock_guard lock(d->mutex);
    d->guards.append(std::move(guard));
}

QString FakeGateway::fileRefusal(const QString &mid, const QString &key, bool download) const
{
    return d->fileRefusal(mid, key, download);
}

// An address for a page, with the member's proof where a world is loaded; empty when he has no
// session. Give the path with its leading slash, as passed to addPage(): the proof covers the text
// as given, and page() checks it with the slash.
QString FakeGateway::sessionAddress(const QString &mid, const QString &path) const
{
    const QString address = d->baseUrl() + path.mid(path.startsWith(QLatin1Char('/')) ? 1 : 0);
    {
        std::lock_guard lock(d->mutex);
        if (!d->guardFiles)
            return address;
    }
    const QString session = d->keyFor(mid);
    return session.isEmpty() ? QString() : address + Private::proofQuery(mid, session, path);
}

QString FakeGateway::sessionKey(const QString &mid) const
{
    return d->keyFor(mid);
}

// Replaces a file of the same key along with any fault set on it.
void FakeGateway::addFile(const QString &path, const QByteArray &data, const QString &contentType)
{
    std::lock_guard lock(d->mutex);
    d->files.insert(path, Private::File{data, contentType});
}

bool FakeGateway::hasFile(const QString &path) const
{
    std::lock_guard lock(d->mutex);
    return d->files.contains(path);
}

// Empty also for an unknown key; hasFile() tells the two apart.
QByteArray FakeGateway::file(const QString &path) const
{
    std::lock_guard lock(d->mutex);
    return d->files.value(path).data;
}

QString FakeGateway::fileUrl(const QString &path) const
{
    return d->fileUrl(path);
}

// The address of a download, not of a look; empty when a world is loaded and the member has no
// session. The guards are not asked here but when the address is fetched.
QString FakeGateway::fileUrl(const QString &path, const QString &mid) const
{
    {
        std::lock_guard lock(d->mutex);
        if (!d->guardFiles)
            return d->fileUrl(path);
    }
    const QString session = d->keyFor(mid);
    return session.isEmpty() ? QString() : d->fileUrl(path) + Private::proofQuery(mid, session, path);
}

// A key that is not stored is ignored, so the file has to be added first.
void FakeGateway::failDownload(const QString &path, int status)
{
    std::lock_guard lock(d->mutex);
    auto it = d->files.find(path);
    if (it != d->files.end())
        it->failStatus = status;
}

void FakeGateway::stallDownload(const QString &path, qint64 afterBytes)
{
    std::lock_guard lock(d->mutex);
    auto it = d->files.find(path);
    if (it != d->files.end()) {
        it->stalled = true;
        // With 0, or less, the download is held before its first byte.
        it->stallAfter = std::max<qint64>(0, afterBytes);
    }
}

void FakeGateway::clearDownloadFault(const QString &path)
{
    {
        std::lock_guard lock(d->mutex);
        auto it = d->files.find(path);
        if (it != d->files.end()) {
            it->failStatus = 0;
            it->stalled = false;
            it->stallAfter = 0;
        }
    }
    // Downloads waiting in feed() look at the file again and go on from where they were held.
    d->wake.notify_all();
}

// The path is the key a request is matched with, leading slash included. `shows` names the file
// whose view right the page needs; left empty, the page is open.
void FakeGateway::addPage(const QString &path, const QByteArray &data, const QString &contentType,
                          const QByteArray &contentDisposition, const QString &shows)
{
    std::lock_guard lock(d->mutex);
    Private::File f{data, contentType};
    f.disposition = contentDisposition;
    f.shows = shows;
    d->pages.insert(path, f);
}

void FakeGateway::onLocal(const QString &name, RawHandler handler)
{
    std::lock_guard lock(d->mutex);
    d->locals.insert(name, std::move(handler));
}

// Sleeps until `ready` holds, and returns false when the time runs out or the gateway stops.
// `ready` is called with the mutex held, so it must not call a method that takes it, such as
// requests(). Whoever changes what it reads calls notifyWaiters().
bool FakeGateway::waitFor(int timeoutMs, const std::function<bool()> &ready)
{
    std::unique_lock lock(d->mutex);
    const bool done = d->wake.wait_for(lock, std::chrono::milliseconds(qMax(0, timeoutMs)),
                                       [&] { return d->stopping || ready(); });
    return done && !d->stopping;
}

void FakeGateway::notifyWaiters()
{
    {
        // Taken and released on purpose: a waiter that has just found `ready` false holds the lock
        // until it sleeps, so the notification below cannot fall in between and be missed.
        std::lock_guard lock(d->mutex);
    }
    d->wake.notify_all();
}

bool FakeGateway::isStopping() const
{
    std::lock_guard lock(d->mutex);
    return d->stopping;
}

// Makes the gateway answer as the world in the file: canned answers, logins, files and guarded
// downloads. A file that does not load changes nothing.
bool FakeGateway::loadWorld(const QString &path, QString *error)
{
    GatewayWorld world;
    if (!world.load(path, error))
        return false;
    const QMap<int, QJsonObject> answers = world.answers();
    for (auto it = answers.begin(); it != answers.end(); ++it) {
        const QJsonObject canned = it.value();
        on(it.key(), [canned](const GatewayRequest &) { return canned; });
    }
    Private *p = d.get();
    // Registered after the canned answers, so it takes the place of one for the same code. The
    // closure keeps its own copy of the world.
    on(202, [p, world](const GatewayRequest &r) {
        QString mid;
        QString key;
        const QJsonObject out = world.login(r, &mid, &key);
        // Only a login that yielded a member starts a session. An earlier session of his counts as
        // replaced.
        if (!mid.isEmpty()) {
            std::lock_guard lock(p->mutex);
            p->setKeyLocked(mid, key);
        }
        return out;
    });
    for (const GatewayWorld::File &f : world.files()) {
        addFile(f.key, f.data, f.mime);
        if (f.videoStill) {
            // Taken after addFile() has released it.
            std::lock_guard lock(d->mutex);
            d->videoStill = f.key;
        }
    }
    std::lock_guard lock(d->mutex);
    d->world = world;
    // Set last, when the world's files are in. From here on plain file addresses are refused.
    d->guardFiles = true;
    return true;
}

// The loaded world with the new names put in. The two locks are taken one after the other, not
// nested, and the changes are made on a copy.
QJsonObject FakeGateway::world() const
{
    QJsonObject world;
    {
        std::lock_guard lock(d->mutex);
        world = d->world.json();
    }
    std::lock_guard names(d->namesMutex);
    if (d->renamed.isEmpty())
        return world;
    QJsonArray members = world.value(QStringLiteral("members")).toArray();
    for (qsizetype i = 0; i < members.size(); ++i) {
        QJsonObject member = members.at(i).toObject();
        // Through a variant, because a "mid" may be stored as a number or as text: 12 and "12"
        // both find the name.
        const auto name = d->renamed.constFind(member.value(QStringLiteral("mid")).toVariant().toString());
        if (name == d->renamed.constEnd())
            continue;
        member.insert(QStringLiteral("mName"), *name);
        // at() gave a copy, so the changed member has to be written back, and below it the array
        // as well.
        members.replace(i, member);
    }
    world.insert(QStringLiteral("members"), members);
    return world;
}

void FakeGateway::renameMember(const QString &mid, const QString &name)
{
    if (mid.isEmpty() || name.isEmpty())
        return;
    std::lock_guard lock(d->namesMutex);
    d->renamed.insert(mid, name);
}

// Takes only the lock of the names, so it can also be called where `mutex` is held.
QString FakeGateway::memberName(const QString &mid, const QString &fallback) const
{
    std::lock_guard lock(d->namesMutex);
    return d->renamed.value(mid, fallback);
}

QList<GatewayRequest> FakeGateway::requests() const
{
    std::lock_guard lock(d->mutex);
    return d->requests;
}

QList<GatewayRequest> FakeGateway::requests(int itype) const
{
    std::lock_guard lock(d->mutex);
    QList<GatewayRequest> out;
    for (const GatewayRequest &r : d->requests) {
        if (r.itype == itype)
            out.append(r);
    }
    return out;
}

// Searches from the end, so the request recorded last is found first.
std::optional<GatewayRequest> FakeGateway::lastRequest(int itype) const
{
    std::lock_guard lock(d->mutex);
    for (auto it = d->requests.crbegin(); it != d->requests.crend(); ++it) {
        if (it->itype == itype)
            return *it;
    }
    return std::nullopt;
}

int FakeGateway::requestCount() const
{
    std::lock_guard lock(d->mutex);
    return int(d->requests.size());
}

void FakeGateway::clearRequests()
{
    std::lock_guard lock(d->mutex);
    d->requests.clear();
}

// Replaces the observer; a null one ends the calls. It is called on server threads.
void FakeGateway::setObserver(Observer observer)
{
    std::lock_guard lock(d->mutex);
    d->observer = std::move(observer);
}

// Counts for uploads from now on; earlier ones are not written out. Set it before restoreState(),
// which reads the bytes from there.
void FakeGateway::setUploadFolder(const QString &folder)
{
    std::lock_guard lock(d->mutex);
    d->uploadFolder = folder;
}

// Holds the session keys, the replaced keys and the list of uploads, but not the bytes, which are
// in the upload folder. The default key and files added with addFile() under other keys are for
// the caller to set again.
QJsonObject FakeGateway::saveState() const
{
    std::lock_guard lock(d->mutex);
    QJsonObject sessions;
    for (auto it = d->keys.cbegin(); it != d->keys.cend(); ++it)
        sessions.insert(it.key(), it.value());
    QJsonObject replaced;
    for (auto it = d->replaced.cbegin(); it != d->replaced.cend(); ++it)
        replaced.insert(it.key(), QJsonArray::fromStringList(it.value()));
    QJsonArray uploaded;
    for (auto it = d->files.cbegin(); it != d->files.cend(); ++it) {
        if (it.key().startsWith(QLatin1String("uploads/")))
            uploaded.append(QJsonObject{{QStringLiteral("key"), it.key()}, {QStringLiteral("mime"), it->contentType}});
    }
    return QJsonObject{{QStringLiteral("sessions"), sessions},
                       {QStringLiteral("replacedSessions"), replaced},
                       {QStringLiteral("uploaded"), uploaded}};
}

// Adds the saved state to what is there: an entry of the same member or key is overwritten, others
// stay. Sessions come back without an upload folder, uploads do not.
void FakeGateway::restoreState(const QJsonObject &state)
{
    std::lock_guard lock(d->mutex);
    const QJsonObject sessions = state.value(QStringLiteral("sessions")).toObject();
    for (auto it = sessions.begin(); it != sessions.end(); ++it) {
        if (!it.value().toString().isEmpty())
            d->keys.insert(it.key(), it.value().toString());
    }
    const QJsonObject replaced = state.value(QStringLiteral("replacedSessions")).toObject();
    for (auto it = replaced.begin(); it != replaced.end(); ++it) {
        QStringList gone;
        for (const QJsonValue &key : it.value().toArray()) {
            if (!key.toString().isEmpty())
                gone.append(key.toString());
        }
        // Keeps the newest ones, which stand last: of 10 saved keys the first 2 are dropped.
        d->replaced.insert(it.key(), gone.mid(qMax<qsizetype>(0, gone.size() - kReplacedKept)));
    }
    if (d->uploadFolder.isEmpty())
        return;
    for (const QJsonValue &v : state.value(QStringLiteral("uploaded")).toArray()) {
        const QString key = v.toObject().value(QStringLiteral("key")).toString();
        // Keys are ours ("uploads/<token>/name"); one that climbs out is skipped.
        if (!key.startsWith(QLatin1String("uploads/")) || key.contains(QLatin1String("..")))
            continue;
        QFile in(d->uploadFolder + QLatin1Char('/') + key);
        // An upload whose bytes are gone is left out, so a lookup says that the file does not
        // exist instead of serving an empty one.
        if (!in.open(QIODevice::ReadOnly))
            continue;
        Private::File kept;
        kept.data = in.readAll();
        kept.contentType = v.toObject().value(QStringLiteral("mime")).toString();
        d->files.insert(key, kept);
    }
}
