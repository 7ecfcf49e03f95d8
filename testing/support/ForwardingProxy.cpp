#include "ForwardingProxy.h"

#include "GatewayEnvelope.h"

#include <QByteArray>
#include <QHash>

#include "LoopbackHttp.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <optional>
#include <thread>

namespace {

struct Rule {
    ForwardingProxy::Cut how = ForwardingProxy::Cut::AfterServer;
    bool held = false;
    int left = 0;
};

// The request code of a service request, -1 for anything else.
int itypeOf(const httplib::Request &req)
{
    QByteArray s;
    bool found = false;
    if (req.is_multipart_form_data()) {
        const auto part = req.files.find("s");
        if (part == req.files.end())
            return -1;
        s = QByteArray(part->second.content.data(), qsizetype(part->second.content.size()));
        found = true;
    } else {
        QString why;
        const QByteArray body(req.body.data(), qsizetype(req.body.size()));
        if (!GatewayEnvelope::formField(body, "s", &s, &found, &why) || !found)
            return -1;
    }
    const GatewayEnvelope::Decoded decoded = GatewayEnvelope::decode(s);
    return decoded.ok() ? decoded.itype : -1;
}

}  // namespace

struct ForwardingProxy::Private {
    quint16 gatewayPort = 0;
    std::atomic<int> port{0};
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    QHash<int, Rule> rules;
    QHash<int, int> cuts;

    // The rule that applies to this request, counted; none: forward.
    std::optional<Rule> take(int itype)
    {
        std::lock_guard lock(mutex);
        auto it = rules.find(itype);
        if (it == rules.end() || it->left <= 0)
            return std::nullopt;
        --it->left;
        ++cuts[itype];
        return *it;
    }

    void forward(const httplib::Request &req, httplib::Response &res) const
    {
        httplib::Client client("127.0.0.1", gatewayPort);
        client.set_read_timeout(120, 0);
        httplib::Headers headers;
        for (const char *name : {"Range", "User-Agent"}) {
            if (req.has_header(name))
                headers.emplace(name, req.get_header_value(name));
        }
        const auto send = [&] {
            if (req.method == "GET")
                return client.Get(req.target, headers);
            if (req.is_multipart_form_data()) {
                httplib::MultipartFormDataItems items;
                for (const auto &[name, part] : req.files)
                    items.push_back(part);
                return client.Post(req.target, headers, items);
            }
            return client.Post(req.target, headers, req.body, req.get_header_value("Content-Type"));
        };
        const httplib::Result answer = send();
        if (!answer) {
            res.status = 502;
            return;
        }
        res.status = answer->status;
        for (const char *name : {"Content-Range", "Accept-Ranges", "Content-Disposition"}) {
            if (answer->has_header(name))
                res.set_header(name, answer->get_header_value(name));
        }
        res.set_content(answer->body, answer->get_header_value("Content-Type"));
    }

    void handle(const httplib::Request &req, httplib::Response &res)
    {
        const int itype = itypeOf(req);
        const auto rule = itype >= 0 ? take(itype) : std::nullopt;
        if (!rule) {
            forward(req, res);
            return;
        }
        if (rule->how == Cut::AfterServer) {
            httplib::Response lost;
            forward(req, lost);
        }
        if (rule->held) {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping; });
        }
        res.status = 504;
        res.set_content("gateway time-out", "text/plain");
    }
};

ForwardingProxy::ForwardingProxy(quint16 gatewayPort) : d(std::make_unique<Private>())
{
    d->gatewayPort = gatewayPort;
}

ForwardingProxy::~ForwardingProxy()
{
    stop();
}

bool ForwardingProxy::start(quint16 port)
{
    if (d->server)
        return true;
    std::signal(SIGPIPE, SIG_IGN);
    auto server = std::make_unique<httplib::Server>();
    server->set_keep_alive_timeout(1);
    server->set_payload_max_length(size_t(512) * 1024 * 1024);
    Private *p = d.get();
    const auto handler = [p](const httplib::Request &req, httplib::Response &res) { p->handle(req, res); };
    server->Post(R"(.*)", handler);
    server->Get(R"(.*)", handler);
    if (port == 0)
        port = quint16(d->port.load());
    {
        std::lock_guard lock(d->mutex);
        d->stopping = false;
    }
    const int bound = LoopbackHttp::listen(*server, port, d->thread);
    d->server = std::move(server);
    if (bound <= 0) {
        stop();
        return false;
    }
    d->port = bound;
    return true;
}

void ForwardingProxy::stop()
{
    if (!d->server)
        return;
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->wake.notify_all();
    LoopbackHttp::stop(*d->server, d->thread);
    d->server.reset();
}

quint16 ForwardingProxy::port() const
{
    return quint16(d->port.load());
}

QString ForwardingProxy::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port());
}

void ForwardingProxy::cut(int itype, Cut how, bool held, int times)
{
    std::lock_guard lock(d->mutex);
    d->rules.insert(itype, Rule{how, held, times});
}

int ForwardingProxy::cutCount(int itype) const
{
    std::lock_guard lock(d->mutex);
    return d->cuts.value(itype);
}
