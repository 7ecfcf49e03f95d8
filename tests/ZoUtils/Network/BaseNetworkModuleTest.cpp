/*
 * Sends requests through the network module to a local fake gateway and records in one shared log
 * which blocks and handlers ran, in what order and with what result. An entry names the receiver
 * and what it got, as "h1:err4" for the handler h1 and error code 4. Most tests compare the whole
 * log, so a missing, extra or misplaced report fails them. Simple cases go through runAndWait,
 * while tests that hold, cancel or repeat a request start it themselves and steer the gateway's
 * answer with a semaphore. The reachability override and the log settings are static, so they are
 * put back after use.
 */
#include "NetworkTestKit.h"

#include "Network/NetworkUtil.h"
#include "Network/QVRBaseNetworkModule.h"
#include "Network/QVRNetErrorModel.h"

#include "FakeGateway.h"
#include "TestSupport.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSemaphore>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

namespace {

// Limit in milliseconds for one wait. The gateway handlers that block on a semaphore use it too,
// so they end by themselves even if a test stops before releasing them.
constexpr int kWait = 30000;

// Gives each test a module with two failed handlers and a gateway that answers code 100 with
// success. Other codes are set up by the tests that need them.
class BaseNetworkModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Loopback works whatever the platform says about the outside network.
        NetworkUtil::setStatusOverride([] { return true; });
        // The gateway starts first because the configurator is built from its address.
        ASSERT_TRUE(gateway.start());
        configurator = std::make_shared<EnvelopeConfigurator>(gateway.baseUrl());
        module.setConfigure(configurator);
        // The module turns an answer into an object of this class. Without one even a good answer
        // is reported as failed, as a test further down shows.
        module.setResponseClass(&TestResponse::staticMetaObject);
        // The handles write through a pointer into this fixture's log, so a request must have made
        // its last report before the test ends.
        first = std::make_shared<LoggingHandle>(QStringLiteral("h1"), &log);
        second = std::make_shared<LoggingHandle>(QStringLiteral("h2"), &log);
        // Handlers are called in the order they were added, and the expected logs rely on h1
        // coming before h2.
        module.addFailedHandle(first);
        module.addFailedHandle(second);
        gateway.on(100, [](const GatewayRequest &r) {
            return QJsonObject{{"ret", 0}, {"msg", "ok"}, {"object", QJsonObject{{"echo", r.value("name")}}}};
        });
    }
    void TearDown() override
    {
        // The override is static and would go on deciding for later tests, so it is removed here.
        NetworkUtil::setStatusOverride(nullptr);
        gateway.stop();
    }

    // Runs one request and waits for its failed or complete block.
    void runAndWait(const QVRJsonModelPtr &param)
    {
        // The flag is still true from an earlier run and would end the wait at once. The log is
        // not cleared here, so a test that runs several requests clears it between them.
        done = false;
        module.baseNetworkTask(
            param,
            [this](const QVRResponsePtr &response) {
                log << QStringLiteral("complete:") + describeResponse(response);
                done = true;
            },
            [this](const QVRResponsePtr &error) {
                log << QStringLiteral("block:") + describeResponse(error);
                done = true;
            });
        ASSERT_TRUE(waitUntil([this] { return done; }, kWait));
        // Handlers that run after the block are reported in the same main-thread turn.
        waitUntil([] { return false; }, 50);
    }

    FakeGateway gateway;
    QVRBaseNetworkModule module;
    std::shared_ptr<EnvelopeConfigurator> configurator;
    std::shared_ptr<LoggingHandle> first;
    std::shared_ptr<LoggingHandle> second;
    QStringList log;
    bool done = false;
};

TEST_F(BaseNetworkModuleTest, FormPostCompletesOnMainThreadAfterPreCompletionOnNetworkThread)
{
    auto preHandle = std::make_shared<LoggingHandle>(QStringLiteral("pre"), &log);
    auto completeHandle = std::make_shared<LoggingHandle>(QStringLiteral("done"), &log);
    module.addPreCompleteHandle(preHandle);
    module.addCompleteHandle(completeHandle);

    // Starts with the value that the check below rejects, so the test cannot pass if the
    // pre-completion block never ran. It is atomic because the network thread writes it.
    std::atomic<bool> preOnMain{true};
    QString preThreadName;
    QVRResponsePtr received;
    std::any preResult;
    bool completeOnMain = false;
    // Space, slash and ampersand test the form encoding: sent as it stands, the ampersand would
    // end the value after "a b/c".
    auto param = TestParam::make(100, {{"name", "a b/c&d"}});
    auto request = module.baseNetworkTaskPreComplete(
        param,
        [&](const QVRResponsePtr &response) -> std::any {
            preOnMain = isMainThread();
            preThreadName = QThread::currentThread()->objectName();
            log << QStringLiteral("preBlock");
            return std::any(describeResponse(response));
        },
        [&](const QVRResponsePtr &response, const std::any &result) {
            completeOnMain = isMainThread();
            received = response;
            preResult = result;
            log << QStringLiteral("completeBlock");
        },
        [&](const QVRResponsePtr &) { log << QStringLiteral("failed"); });
    ASSERT_TRUE(request);
    // A failure ends the wait too, so it shows in the log comparison at once and not after the
    // full limit.
    ASSERT_TRUE(waitUntil([&] { return received != nullptr || log.contains("failed"); }, kWait));

    EXPECT_FALSE(preOnMain);
    EXPECT_EQ(preThreadName, QStringLiteral("QVRNetworkThread"));
    EXPECT_TRUE(completeOnMain);
    EXPECT_FALSE(preHandle->onMainThread);
    EXPECT_TRUE(completeHandle->onMainThread);
    // On each thread the handler runs before the block, and the network thread's pair is through
    // before the main thread's pair begins.
    EXPECT_EQ(log, (QStringList{"pre:ret0", "preBlock", "done:ret0", "completeBlock"}));
    ASSERT_TRUE(preResult.has_value());
    // What the pre-completion block returned is handed on to the complete block as it was.
    EXPECT_EQ(std::any_cast<QString>(preResult), QStringLiteral("ret0"));

    auto response = std::dynamic_pointer_cast<TestResponse>(received);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->msg, QStringLiteral("ok"));
    // Compares pointers: the response refers to the very parameter object the caller passed in.
    EXPECT_EQ(response->param(), param);
    EXPECT_TRUE(response->responseString().contains(QStringLiteral("\"echo\"")));
    EXPECT_EQ(response->object.toMap().value("echo").toString(), QStringLiteral("a b/c&d"));

    auto seen = gateway.lastRequest(100);
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->accepted()) << seen->error.toStdString();
    EXPECT_EQ(seen->value("name"), QStringLiteral("a b/c&d"));
    EXPECT_EQ(seen->headers.value("connection"), QStringLiteral("close"));
}

// Each road of failure: what the block gets and where it stands among the
// failed handlers (h1 answers false, h2 false unless noted).
TEST_F(BaseNetworkModuleTest, FailureRoadsReportInTheirOrder)
{
    // Server failure: every handler first, then the block with the response.
    gateway.on(101, [](const GatewayRequest &) { return QJsonObject{{"ret", -7}, {"msg", "nope"}}; });
    log.clear();
    runAndWait(TestParam::make(101));
    EXPECT_EQ(log, (QStringList{"h1:ret-7", "h2:ret-7", "block:ret-7"}));

    // Answer not JSON: the block first, then every handler, code 4.
    gateway.onRaw(102, [](const GatewayRequest &) {
        GatewayResponse r;
        r.body = "<html>busy</html>";
        r.contentType = "text/html";
        return r;
    });
    log.clear();
    runAndWait(TestParam::make(102));
    EXPECT_EQ(log, (QStringList{"block:err4", "h1:err4", "h2:err4"}));

    // An empty answer is not JSON either.
    gateway.onRaw(103, [](const GatewayRequest &) {
        GatewayResponse r;
        r.body = "";
        return r;
    });
    log.clear();
    runAndWait(TestParam::make(103));
    EXPECT_EQ(log, (QStringList{"block:err4", "h1:err4", "h2:err4"}));

    // JSON that is not an object makes a plain response; the class decides.
    gateway.onRaw(104, [](const GatewayRequest &) {
        GatewayResponse r;
        r.body = "[1,2]";
        return r;
    });
    log.clear();
    runAndWait(TestParam::make(104));
    // Nothing follows "ret" because an array has no such member to read, and the complete block is
    // called all the same.
    EXPECT_EQ(log, (QStringList{"complete:ret"}));

    // No network: the block first (code 1, no param), then every handler;
    // the configurator is never asked.
    NetworkUtil::setStatusOverride([] { return false; });
    const int builtBefore = configurator->built;
    log.clear();
    QVRResponsePtr offline;
    auto param = TestParam::make(100);
    EXPECT_FALSE(module.baseNetworkTask(param, nullptr, [&](const QVRResponsePtr &e) {
        offline = e;
        log << "block:" + describeResponse(e);
    }));
    // Compared without a wait: when offline, the block and the handlers have all run before the
    // call returns its null request.
    EXPECT_EQ(log, (QStringList{"block:err1", "h1:err1", "h2:err1"}));
    EXPECT_EQ(configurator->built, builtBefore);
    // The handlers are given the parameter directly, while the error passed to the block has none.
    EXPECT_EQ(first->lastParam, param);
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->param(), nullptr);
    // The remaining steps must fail for their own reasons, so the network counts as reachable
    // again.
    NetworkUtil::setStatusOverride([] { return true; });

    // No request built: the block with null, no handler.
    log.clear();
    // A response object stands in the parameter's place. No request can be built from it, so the
    // call returns null and the block gets null.
    EXPECT_FALSE(module.baseNetworkTask(std::make_shared<TestResponse>(), nullptr,
                                        [&](const QVRResponsePtr &e) { log << "block:" + describeResponse(e); }));
    EXPECT_EQ(log, (QStringList{"block:null"}));

    // No configurator: the same.
    QVRBaseNetworkModule bare;
    // The handler is added only to show that it stays silent.
    bare.addFailedHandle(first);
    log.clear();
    EXPECT_FALSE(bare.baseNetworkTask(TestParam::make(100), nullptr,
                                      [&](const QVRResponsePtr &e) { log << "block:" + describeResponse(e); }));
    EXPECT_EQ(log, (QStringList{"block:null"}));

    // Without a parameter object nothing at all is called.
    log.clear();
    EXPECT_FALSE(module.baseNetworkTask(nullptr, nullptr, [&](const QVRResponsePtr &) { log << "block"; }));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(BaseNetworkModuleTest, TransportFailuresStopAtTheFirstHandlerAnsweringYes)
{
    // The last argument makes this handle answer true. The handle added after it must therefore
    // never appear in the log.
    auto stopper = std::make_shared<LoggingHandle>(QStringLiteral("stop"), &log, true);
    auto late = std::make_shared<LoggingHandle>(QStringLiteral("late"), &log);
    QVRBaseNetworkModule module2;
    module2.setConfigure(configurator);
    module2.setResponseClass(&TestResponse::staticMetaObject);
    module2.addFailedHandle(first);
    module2.addFailedHandle(stopper);
    module2.addFailedHandle(late);

    // Each case arranges its own fault just before the request. The block's text is also what the
    // handlers are expected to see.
    struct Case {
        const char *name;
        std::function<void()> arrange;
        QString expectedBlock;
    };
    const QList<Case> cases = {
        {"time-out",
         [&] {
             // The answer is held back for 8000 ms, long after the shortened time-out has struck.
             configurator->timeOut = 1;
             gateway.onRaw(105, [](const GatewayRequest &) {
                 GatewayResponse r = GatewayResponse::json(QJsonObject{{"ret", 0}});
                 r.delayMs = 8000;
                 return r;
             });
         },
         "err5"},
        {"request not built", [&] { configurator->urlOverride = QStringLiteral("ftp://127.0.0.1/none"); }, "err3"},
        {"connection refused",
         [&] {
             // This gateway is started only to obtain an address and stopped again, so nobody
             // listens there when the request goes out.
             FakeGateway closed;
             closed.start();
             configurator->urlOverride = closed.baseUrl() + QStringLiteral("gateWay.do");
             closed.stop();
         },
         "err0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the settings of the case before. Otherwise the short time-out or the ftp address
        // would decide the next result.
        configurator->timeOut = 60;
        configurator->urlOverride.clear();
        c.arrange();
        log.clear();
        bool ended = false;
        module2.baseNetworkTask(TestParam::make(105), nullptr, [&](const QVRResponsePtr &e) {
            log << "block:" + describeResponse(e);
            ended = true;
        });
        ASSERT_TRUE(waitUntil([&] { return ended; }, kWait));
        // The handlers run after the block, and the block is what ended the wait above, so they
        // get a moment to report.
        waitUntil([] { return false; }, 50);
        // For the time-out this reads block:err5, h1:err5, stop:err5. The handler h1 answers false
        // and lets the report pass on, the stopper answers true and ends it.
        EXPECT_EQ(log, (QStringList{"block:" + c.expectedBlock, "h1:" + c.expectedBlock, "stop:" + c.expectedBlock}));
    }
}

TEST_F(BaseNetworkModuleTest, TimeOutRetriesBeforeFailing)
{
    std::atomic<int> calls{0};
    gateway.onRaw(106, [&calls](const GatewayRequest &) {
        ++calls;
        GatewayResponse r = GatewayResponse::json(QJsonObject{{"ret", 0}});
        // The first two calls are delayed beyond the time-out. On the third the counter stands at
        // 3, so the answer goes out at once.
        if (calls < 3)
            r.delayMs = 8000;
        return r;
    });
    configurator->timeOut = 1;
    configurator->prepare = [](QVRHttpRequest &request) { request.setNumberOfTimesToRetryOnTimeout(2); };
    log.clear();
    runAndWait(TestParam::make(106));
    // One first attempt and two retries make three calls, and the two time-outs on the way are
    // reported to nobody.
    EXPECT_EQ(log, (QStringList{"complete:ret0"}));
    EXPECT_EQ(calls.load(), 3);
}

TEST_F(BaseNetworkModuleTest, EqualRequestOnTheRequestQueueIsRefusedAsDuplicate)
{
    // Holds the gateway's answers to code 110. Each of those requests takes one permit before it
    // is answered.
    QSemaphore release;
    std::atomic<int> held{0};
    gateway.onRaw(110, [&](const GatewayRequest &) {
        ++held;
        release.tryAcquire(1, kWait);
        return GatewayResponse::json(QJsonObject{{"ret", 0}});
    });
    bool firstDone = false;
    auto request = module.baseNetworkTask(TestParam::make(110, {{"k", "v"}}),
                                          [&](const QVRResponsePtr &) { firstDone = true; }, nullptr);
    ASSERT_TRUE(request);
    // Once the gateway holds the first request it is certainly still on the queue, and the equal
    // one has something to collide with.
    ASSERT_TRUE(waitUntil([&] { return held == 1; }, kWait));

    log.clear();
    bool blockCalled = false;
    // Starts as a non-null object, so the null found afterwards must have been passed in by the
    // block.
    QVRResponsePtr blockGot = std::make_shared<QVRNetErrorModel>();
    auto equal = TestParam::make(110, {{"k", "v"}});
    EXPECT_FALSE(module.baseNetworkTask(equal, nullptr, [&](const QVRResponsePtr &e) {
        blockCalled = true;
        blockGot = e;
        log << "block:" + describeResponse(e);
    }));
    EXPECT_TRUE(blockCalled);
    EXPECT_EQ(blockGot, nullptr);
    // The refusal is reported inside the call. The block gets only null, and the handlers alone
    // learn the code.
    EXPECT_EQ(log, (QStringList{"block:null", "h1:err2", "h2:err2"}));
    // The handlers were given the refused parameter, not the equal one of the request still
    // running.
    EXPECT_EQ(first->lastParam, equal);

    // An equal request on the upload queue is not a duplicate.
    bool uploaded = false;
    EXPECT_TRUE(module.uploadDataToServer(TestParam::make(100), [&](const QVRResponsePtr &) { uploaded = true; },
                                          nullptr, nullptr, nullptr));
    // A different request goes out while the first is held.
    bool otherEnded = false;
    // The same code with another value for "k" does not count as equal.
    EXPECT_TRUE(module.baseNetworkTask(TestParam::make(110, {{"k", "other"}}),
                                       [&](const QVRResponsePtr &) { otherEnded = true; },
                                       [&](const QVRResponsePtr &) { otherEnded = true; }));
    // One permit for the held request and one for the different one, which waits in the same
    // gateway handler.
    release.release(2);
    // Every request ends inside the test: a late report would reach handles of a finished fixture.
    ASSERT_TRUE(waitUntil([&] { return firstDone && uploaded && otherEnded; }, kWait));
    // A request's block may run before the request has left the queue, so the queue itself is
    // asked before an equal one is sent.
    ASSERT_TRUE(waitUntil([] { return QVRBaseNetworkModule::hasRequestInBaseQueue(TestParam::make(110, {{"k", "v"}})) == false; }, kWait));

    // Once the first has left the queue an equal request is accepted again.
    release.release(1);
    bool again = false;
    // The permit for this request was released just above, so the gateway does not hold it.
    EXPECT_TRUE(module.baseNetworkTask(equal, [&](const QVRResponsePtr &) { again = true; }, nullptr));
    EXPECT_TRUE(waitUntil([&] { return again; }, kWait));
}

TEST_F(BaseNetworkModuleTest, ErrorModelAlwaysReportsMinusOneAndNoSuccess)
{
    QVRNetErrorModel error(QVRNetErrorModel::Duplicate, nullptr, kQVRDuplicateRequestMessage);
    error.setRet(QStringLiteral("0"));
    // The 0 set before has no effect, though it is the value a successful answer carries. An error
    // can therefore not be turned into a success by setting its ret.
    EXPECT_EQ(error.ret(), QStringLiteral("-1"));
    EXPECT_FALSE(error.isSuccess());
    EXPECT_FALSE(error.getArrayObjects(&TestResponse::staticMetaObject).has_value());
    EXPECT_EQ(error.getSingleObject(&TestResponse::staticMetaObject), nullptr);
    EXPECT_EQ(error.msg, QStringLiteral("重复提交请求."));
}

TEST_F(BaseNetworkModuleTest, CancelledAfterFinishingReportsCodeSix)
{
    // The pre-completion block has to cancel the request, but the pointer to it exists only once
    // the call has returned. The holder carries it over, and the semaphore tells the block when it
    // has been filled.
    auto holder = std::make_shared<QVRHttpRequestPtr>();
    auto stored = std::make_shared<QSemaphore>();
    log.clear();
    bool ended = false;
    auto request = module.baseNetworkTaskPreComplete(
        TestParam::make(100),
        [holder, stored](const QVRResponsePtr &) -> std::any {
            // The answer is complete; the caller cancels before the report.
            if (stored->tryAcquire(1, kWait))
                (*holder)->cancel();
            return {};
        },
        [&](const QVRResponsePtr &, const std::any &) {
            log << "complete";
            ended = true;
        },
        [&](const QVRResponsePtr &e) {
            log << "block:" + describeResponse(e);
            ended = true;
        });
    ASSERT_TRUE(request);
    *holder = request;
    // Released only after the holder is filled. In the other order the network thread could find
    // an empty pointer and call cancel on it.
    stored->release();
    ASSERT_TRUE(waitUntil([&] { return ended; }, kWait));
    waitUntil([] { return false; }, 50);
    // The answer had arrived in full, yet the complete block is not called. The cancel is reported
    // like a failed transfer, the block first and then the handlers.
    EXPECT_EQ(log, (QStringList{"block:err6", "h1:err6", "h2:err6"}));
}

TEST_F(BaseNetworkModuleTest, CancelledWhileRunningReportsNothing)
{
    QSemaphore release;
    std::atomic<bool> arrived{false};
    gateway.onRaw(111, [&](const GatewayRequest &) {
        arrived = true;
        release.tryAcquire(1, kWait);
        return GatewayResponse::json(QJsonObject{{"ret", 0}});
    });
    log.clear();
    auto request = module.baseNetworkTask(TestParam::make(111), [&](const QVRResponsePtr &) { log << "complete"; },
                                          [&](const QVRResponsePtr &) { log << "failed"; });
    ASSERT_TRUE(request);
    // The gateway is holding the request now, so the cancel meets it in mid-transfer.
    ASSERT_TRUE(waitUntil([&] { return arrived.load(); }, kWait));
    request->cancel();
    ASSERT_TRUE(waitUntil([&] { return request->isFinished(); }, kWait));
    // Lets the held answer go. The pause after it gives a late report time to reach the log, which
    // must stay empty.
    release.release();
    waitUntil([] { return false; }, 200);
    EXPECT_TRUE(log.isEmpty()) << log.join(',').toStdString();
    // No block or handler tells of this cancel, so the request itself has to be asked how it
    // ended.
    EXPECT_EQ(request->failureKind(), QVRHttpRequest::FailureKind::RequestCancelled);
}

TEST_F(BaseNetworkModuleTest, PutRequestTheGatewayDoesNotServeFailsAsATransfer)
{
    // The gateway serves no PUT: its 404 is a failed transfer (block first,
    // then the failed handlers), never an answer to judge.
    configurator->method = QStringLiteral("PUT");
    log.clear();
    // The same code succeeds when posted, so the method alone makes the difference.
    runAndWait(TestParam::make(100));
    EXPECT_EQ(log, (QStringList{"block:err8", "h1:err8", "h2:err8"}));
}

TEST_F(BaseNetworkModuleTest, WithoutResponseClassEveryAnswerFails)
{
    // Has a configurator, so the request is built and answered with success. Only the response
    // class is absent.
    QVRBaseNetworkModule plain(configurator);
    plain.addFailedHandle(first);
    log.clear();
    bool ended = false;
    plain.baseNetworkTask(TestParam::make(100), [&](const QVRResponsePtr &) { ended = true; },
                          [&](const QVRResponsePtr &e) {
                              log << "block:" + describeResponse(e);
                              ended = true;
                          });
    ASSERT_TRUE(waitUntil([&] { return ended; }, kWait));
    // The handler comes before the block, the order of a failure found in the answer and not in
    // the transfer. Both get null because no response object was made.
    EXPECT_EQ(log, (QStringList{"h1:null", "block:null"}));
}

TEST_F(BaseNetworkModuleTest, SynchronousRequestAnswersResponseOrNothing)
{
    // The answer is the return value itself. A failure shows only as null, with no code to tell
    // the reason.
    auto response = module.baseNetworkTaskSync(TestParam::make(100, {{"name", "x"}}), nullptr);
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->isSuccess());
    EXPECT_TRUE(response->responseString().contains(QStringLiteral("\"x\"")));

    gateway.onRaw(130, [](const GatewayRequest &) {
        GatewayResponse r;
        r.body = "not json";
        return r;
    });
    EXPECT_EQ(module.baseNetworkTaskSync(TestParam::make(130), nullptr), nullptr);
    // No handler sees a synchronous request.
    EXPECT_EQ(first->calls, 0);

    // From another thread as well.
    QVRResponsePtr fromThread;
    // The main thread keeps waiting in waitUntil while the worker blocks in its request. The
    // result is read only after the worker has finished, so the two threads never touch it at
    // once.
    QThread *worker = QThread::create([&] { fromThread = module.baseNetworkTaskSync(TestParam::make(100), nullptr); });
    worker->start();
    ASSERT_TRUE(waitUntil([&] { return worker->isFinished(); }, kWait));
    // The caller owns a thread made by QThread::create and may delete it only once it has
    // finished.
    delete worker;
    EXPECT_TRUE(fromThread);
}

// The status decides before the body: outside 2xx the request failed, even
// when the body reads as success.
TEST_F(BaseNetworkModuleTest, StatusOutside2xxFailsWhateverTheBodySays)
{
    struct Case {
        int status;
        int ret;
        const char *reported;
    };
    // The ret values show which check comes first: 202 with ret 3 completes, while 503 with ret 0
    // fails although its body reads as success.
    const Case cases[] = {
        {200, 0, "complete:ret0"}, {201, 0, "complete:ret0"}, {202, 3, "complete:ret3"},
        {503, 0, "block:err8"},    {500, 0, "block:err8"},    {502, 5, "block:err8"},
        {404, 0, "block:err8"},    {409, 0, "block:err8"},
        // Qt reports a 400 as an invalid operation: a request not built.
        {400, 0, "block:err3"},
    };
    for (const Case &c : cases) {
        // The handler keeps its own copy of the case and replaces the one set in the round before.
        gateway.onRaw(140, [c](const GatewayRequest &) {
            return GatewayResponse::json(QJsonObject{{"ret", c.ret}, {"msg", "ok"}}, c.status);
        });
        log.clear();
        runAndWait(TestParam::make(140));
        ASSERT_FALSE(log.isEmpty()) << c.status;
        // Only the first entry counts here, since the failed handlers add theirs after the block.
        EXPECT_EQ(log.first(), QString::fromLatin1(c.reported)) << c.status;
        const auto sync = module.baseNetworkTaskSync(TestParam::make(140), nullptr);
        // The synchronous road must judge alike. No case lies below 200, so a status under 300 is
        // enough to mean success.
        EXPECT_EQ(sync != nullptr, c.status < 300) << c.status;
    }
}

TEST_F(BaseNetworkModuleTest, AnswerBeyondTheSizeLimitIsMalformed)
{
    EXPECT_EQ(QVRHttpRequest::kDefaultMaxResponseSize, 64LL * 1024 * 1024);
    gateway.onRaw(106, [](const GatewayRequest &) {
        GatewayResponse r;
        // 16 characters before the filler and 2 after it make 4114 bytes, just over the first
        // limit of 4096 and well within the second of 8192.
        r.body = "{\"ret\":0,\"msg\":\"" + QByteArray(4096, 'x') + "\"}";
        return r;
    });
    configurator->prepare = [](QVRHttpRequest &request) { request.setMaxResponseSize(4096); };
    runAndWait(TestParam::make(106));
    // The body is valid JSON, yet it ends with the same code 4 as an answer that is not JSON.
    EXPECT_EQ(log, (QStringList{"block:err4", "h1:err4", "h2:err4"}));

    // Within the limit the same answer is a success.
    log.clear();
    configurator->prepare = [](QVRHttpRequest &request) { request.setMaxResponseSize(8192); };
    runAndWait(TestParam::make(106));
    configurator->prepare = nullptr;
    EXPECT_EQ(log, (QStringList{"complete:ret0"}));
}

TEST_F(BaseNetworkModuleTest, RequestAndAnswerTextsOnlyInDebugAndMasked)
{
    // Static, so the sink can reach it without a capture. Both runs share it, and each clears it
    // first.
    static QStringList lines;
    // The negative ret makes the request fail, so that a failure line is written too. The body
    // pairs a value to be masked with one that may stay readable.
    gateway.on(105, [](const GatewayRequest &) {
        return QJsonObject{{"ret", -3}, {"msg", "no"}, {"object", QJsonObject{{"key", "sess-key"}, {"mail", "a@b.c"}}}};
    });
    Log::setSink([](const QString &line) { lines << line; });
    QVRBaseNetworkModule::configLog(true);
    const bool debugWas = Log::debugEnabled();
    // Sends the same two requests at the given level and returns all lines they logged. One
    // carries the password and the token, the other the old password and the answer with the key.
    auto run = [this](bool debug) {
        lines.clear();
        Log::setDebugEnabled(debug);
        runAndWait(TestParam::make(100, {{"password", "hunter2"}, {"token", "tok-secret"}, {"name", "n"}}));
        runAndWait(TestParam::make(105, {{"oldPwd", "old-digest"}}));
        return lines.join('\n');
    };
    const QString quiet = run(false);
    const QString loud = run(true);
    // These settings hold for the whole process, so they are put back before anything is checked.
    // The debug level returns to what it was, not to a fixed value.
    QVRBaseNetworkModule::configLog(false);
    Log::setDebugEnabled(debugWas);
    Log::setSink(nullptr);

    // The default level: neither request texts nor answer bodies.
    EXPECT_FALSE(quiet.contains(QStringLiteral("----请求")));
    EXPECT_FALSE(quiet.contains(QStringLiteral("++++返回")));
    EXPECT_FALSE(quiet.contains(QStringLiteral("a@b.c")));
    EXPECT_TRUE(quiet.contains(QStringLiteral("param:"))) << "the failure line stays";
    // Debug: both, with every secret masked.
    EXPECT_TRUE(loud.contains(QStringLiteral("----请求")));
    EXPECT_TRUE(loud.contains(QStringLiteral("++++返回")));
    // The mail address is not masked, so finding it proves that the answer's body was really
    // written out. Without it the absence of the secrets would prove little.
    EXPECT_TRUE(loud.contains(QStringLiteral("a@b.c")));
    // The quiet text is searched as well, because the failure line with its "param:" part is
    // written at that level too.
    for (const QString &all : {quiet, loud}) {
        for (const char *secret : {"hunter2", "tok-secret", "old-digest", "sess-key"})
            EXPECT_FALSE(all.contains(QLatin1String(secret))) << secret;
    }
}

TEST(NetworkUtilTest, OverrideDecidesReachability)
{
    NetworkUtil::setStatusOverride([] { return false; });
    EXPECT_FALSE(NetworkUtil::getNetworkStatue());
    // With the override answering false, the type is 0 as well and does not come from the
    // platform.
    EXPECT_EQ(NetworkUtil::networkType(), 0);
    NetworkUtil::setStatusOverride([] { return true; });
    EXPECT_TRUE(NetworkUtil::getNetworkStatue());
    // Null removes the override, so the calls below ask the platform itself.
    NetworkUtil::setStatusOverride(nullptr);
    // The platform's own answer: any value, but no hang or crash.
    NetworkUtil::getNetworkStatue();
    EXPECT_GE(NetworkUtil::networkType(), 0);
}

}  // namespace
