// zo8-gateway: the fake gateway as a program, for trying the client by hand.
//   zo8-gateway [--port N] [--world testing/world.json]
// Prints its address, serves until SIGINT or SIGTERM, then stops cleanly.

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayChat.h"
#include "GatewayContactMessages.h"
#include "GatewayMessages.h"
#include "GatewayContacts.h"
#include "GatewayFiles.h"
#include "GatewayDiscussion.h"
#include "GatewayDiscussionInfo.h"
#include "GatewayDiscussionNotices.h"
#include "GatewayDiscussionList.h"
#include "GatewayDiscussionDelivery.h"
#include "GatewayDiscussionEnvelopes.h"
#include "GatewayOutbox.h"
#include "GatewayVersion.h"
#include "GatewayWeb.h"
#include "GatewayWallet.h"
#include "GatewayStatistics.h"
#include "GatewayWorkBench.h"
#include "SourceTree.h"

#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>

namespace {

void usage()
{
    std::fprintf(stderr, "usage: zo8-gateway [--port N] [--world FILE]\n");
}

} // namespace

int main(int argc, char **argv)
{
    int port = 0;
    QString worldPath = testingFile(QStringLiteral("world.json"));
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if ((!std::strcmp(arg, "--port") || !std::strcmp(arg, "--world")) && i + 1 < argc) {
            const char *value = argv[++i];
            if (!std::strcmp(arg, "--port")) {
                char *end = nullptr;
                const long n = std::strtol(value, &end, 10);
                if (!end || *end || n < 0 || n > 65535) {
                    usage();
                    return 2;
                }
                port = int(n);
            } else {
                worldPath = QString::fromLocal8Bit(value);
            }
        } else if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
            usage();
            return 0;
        } else {
            usage();
            return 2;
        }
    }

    // The server's threads inherit this mask, so the two signals reach only
    // the sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    FakeGateway gateway;
    QString error;
    if (!gateway.loadWorld(worldPath, &error)) {
        std::fprintf(stderr, "zo8-gateway: %s\n", qPrintable(error));
        return 1;
    }
    GatewayAccount account(gateway);
    account.install();
    GatewayMessages messages(gateway);
    messages.install();
    GatewayContacts contacts(gateway);
    contacts.install();
    GatewayOutbox outbox(gateway);
    outbox.install();
    GatewayFiles files(gateway, outbox);
    files.install();
    GatewayWeb web(gateway);
    web.install();
    GatewayChat chat(gateway, messages);
    chat.install();
    GatewayDiscussion discussion(gateway, messages);
    discussion.install();
    GatewayDiscussionInfo discussionInfo(gateway, discussion);
    discussionInfo.install();
    GatewayDiscussionNotices discussionNotices(gateway, discussion);
    discussionNotices.install();
    GatewayWallet wallet(gateway, messages);
    wallet.install();
    GatewayDiscussionList discussionList(gateway, discussion);
    discussionList.install();
    GatewayDiscussionDelivery(gateway, discussion, messages).install();
    GatewayDiscussionEnvelopes discussionEnvelopes(gateway, discussion);
    discussionEnvelopes.install();
    GatewayVersion version(gateway);
    version.install();
    GatewayWorkBench workBench(gateway);
    workBench.install();
    GatewayStatistics statistics(gateway);
    statistics.install();
    GatewayContactMessages contactMessages(gateway, contacts, messages);
    contactMessages.install();
    gateway.setObserver([](const GatewayRequest &r) {
        // Request codes and outcomes only: the pairs may hold credentials.
        std::fprintf(stdout, "%s %s itype=%d status=%d%s%s\n", qPrintable(r.method), qPrintable(r.path), r.itype,
                     r.status, r.error.isEmpty() ? "" : " refused: ", qPrintable(r.error));
        std::fflush(stdout);
    });
    if (!gateway.start(quint16(port))) {
        std::fprintf(stderr, "zo8-gateway: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::fprintf(stdout, "zo8-gateway listening on %s\n", qPrintable(gateway.baseUrl()));
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    gateway.stop();
    std::fprintf(stdout, "zo8-gateway stopped\n");
    return 0;
}
