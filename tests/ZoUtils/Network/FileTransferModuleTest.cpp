/*
 * Exercises file downloads, file uploads and the digit grouping of money strings. The transfer
 * tests run against a FakeGateway that the fixture starts before each test and stops afterwards,
 * with the network status overridden to online. A download is tracked by its address or file key:
 * bytes gather in a partial folder, and the finished file lands in the destination folder under a
 * name recorded for that key. Transfer callbacks write into locals of the test by reference, so a
 * test waits for them with waitUntil before it checks results or returns. Uploads get their
 * request from a configurator, and the gateway's record of requests shows what was really sent.
 */
#include "NetworkTestKit.h"

#include "Network/MoneyString.h"
#include "Network/NetworkUtil.h"
#include "Network/QVRDownloadFileModule.h"
#include "Network/QVRFileProtocol.h"
#include "Network/QVRNetErrorModel.h"
#include "Network/QVRUploadFileModule.h"

#include "FakeGateway.h"
#include "TestSupport.h"
#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Every waitUntil here uses this one limit, so a callback that never comes shows up as a failed
// expectation.
constexpr int kTransferWait = 30000;

// Resolves keys from an in-memory table. The test keeps a shared pointer to it, so an address
// added after setConvertor is seen by the module as well.
class FixedConvertor : public QVRFileURLConvertProtocol {
public:
    // A key that was not inserted yields an empty QUrl, which is how a test stands for a file that
    // cannot be placed.
    QHash<QString, QUrl> addresses;
    QUrl converFileKeyToURL(const QString &fileKey) override { return addresses.value(fileKey); }
    // Answers before it returns, so there is no request to hand back and the result is null. The
    // completion may be unset and is then skipped.
    QVRHttpRequestPtr converFileKeyToURL(const QString &fileKey, Completion complete) override
    {
        if (complete)
            complete(addresses.value(fileKey), nullptr);
        return nullptr;
    }
};

// Builds repeatable letters that change at each step: a, h, o, v, c and so on, repeating after 26
// bytes. A chunk that is lost, doubled or written at the wrong offset therefore breaks a
// comparison with the original, which a run of one letter could hide.
QByteArray pattern(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char('a' + (i * 7) % 26);
    return data;
}

class FileTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Replaces the real status check, so the result does not depend on whether the machine
        // running the tests is online.
        NetworkUtil::setStatusOverride([] { return true; });
        ASSERT_TRUE(gateway.start());
        // Files left by an earlier run would change the names under test: an old report.pdf would
        // make the next one report(1).pdf, and an old partial could be resumed or push the number
        // up.
        QDir(module.downloadDestinationPath()).removeRecursively();
        QDir(module.temporaryFileDownloadPath()).removeRecursively();
    }
    void TearDown() override
    {
        // The override is set through a static call and so outlives the fixture; it is reset here
        // rather than left for later tests.
        NetworkUtil::setStatusOverride(nullptr);
        gateway.stop();
    }

    // Declared before the module, so the module is destroyed first and the gateway object still
    // exists while it goes.
    FakeGateway gateway;
    QVRDownloadFileModule module;

    // The finished file of a key.
    QByteArray fileOf(const QString &key)
    {
        // A file that cannot be opened gives the same empty result as an empty file. Tests that
        // wait for a non-empty result therefore need a file with content.
        QFile file(module.downLoadFilePath(key));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(FileTransferTest, ConcurrentCallersShareOneDownload)
{
    const QByteArray data = pattern(50000);
    gateway.addFile("a/report.pdf", data);
    const QString url = gateway.fileUrl("a/report.pdf");
    QStringList order;
    QByteArray first, second;
    // Both requests are made before the test waits, so the second finds the first still running
    // and joins it instead of starting its own transfer.
    auto r1 = module.downloadDataFromServer(TestFile::make(url, "report.pdf"), nullptr,
                                            [&](const QVRResponsePtr &o, const QByteArray &b) {
                                                EXPECT_EQ(o, nullptr);
                                                EXPECT_TRUE(b.isEmpty()) << "handed on as a file";
                                                // The file is read inside the callback to prove that
                                                // it is already complete under its final name when
                                                // the first waiter is told.
                                                first = fileOf(url);
                                                order << "1";
                                            },
                                            nullptr);
    auto r2 = module.downloadDataFromServer(TestFile::make(url, "report.pdf"), nullptr,
                                            [&](const QVRResponsePtr &, const QByteArray &) {
                                                second = fileOf(url);
                                                order << "2";
                                            },
                                            nullptr);
    ASSERT_TRUE(r1);
    // Joined callers get the very same request object, so acting on it through one handle affects
    // the other caller too.
    EXPECT_EQ(r1, r2);
    ASSERT_TRUE(waitUntil([&] { return order.size() == 2; }, kTransferWait));
    // Waiters are told in the order in which they asked.
    EXPECT_EQ(order, (QStringList{"1", "2"}));
    EXPECT_EQ(first, data);
    EXPECT_EQ(second, data);
    int downloads = 0;
    // Only hits on the files endpoint count as downloads. Each comparison adds 0 or 1, so a second
    // transfer would make the sum 2.
    for (const auto &r : gateway.requests())
        downloads += r.endpoint == QLatin1String("files");
    EXPECT_EQ(downloads, 1);
    // Both registries must be empty once the waiters are told, or a later request for the same
    // address would join a transfer that has ended.
    EXPECT_TRUE(module.downloadOperations().isEmpty());
    EXPECT_TRUE(module.downloadCallbacks().isEmpty());
    EXPECT_EQ(module.downLoadFilePath(url), module.downloadDestinationPath() + "/report.pdf");
    // The indirect path starts at the download folder's own name, not at the file system root.
    EXPECT_EQ(module.IndirectFilePath(url), QStringLiteral("/downloadDestinationPath/report.pdf"));

    // Asking again after completion makes a numbered second copy.
    bool again = false;
    module.downloadDataFromServer(TestFile::make(url, "report.pdf"), nullptr,
                                  [&](const QVRResponsePtr &, const QByteArray &) { again = true; }, nullptr);
    ASSERT_TRUE(waitUntil([&] { return again; }, kTransferWait));
    // The key now points to the newer copy. The first file stays on disk, but the module no longer
    // finds it through this address.
    EXPECT_EQ(module.fileNameFor(url), QStringLiteral("report(1).pdf"));
    EXPECT_TRUE(QFileInfo::exists(module.downloadDestinationPath() + "/report.pdf"));
    EXPECT_TRUE(QFileInfo::exists(module.downloadDestinationPath() + "/report(1).pdf"));

    // Deleting the copy drops its name entry from the preferences too.
    const QString entry = QStringLiteral("QVRDownloadFileModuleFileNameMap+") + url;
    // Checked before the deletion as well, so that the empty result afterwards shows a removed
    // entry and not one that was never written.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().stringForKey(entry).isEmpty());
    module.deleteDownLoadFile(url);
    EXPECT_FALSE(QFileInfo::exists(module.downloadDestinationPath() + "/report(1).pdf"));
    // A null string, not merely an empty one, says that the key has no file.
    EXPECT_TRUE(module.downLoadFilePath(url).isNull());
    EXPECT_TRUE(UserDefaults::standardUserDefaults().stringForKey(entry).isEmpty());
}

TEST_F(FileTransferTest, ProgressOnlyGrowsUpToTheWholeFile)
{
    // The last report used to read the partial file after it was renamed:
    // the bar fell to nothing just before the download completed.
    const QByteArray data = pattern(3 * 1024 * 1024);
    gateway.addFile("a/big.bin", data);
    const QString url = gateway.fileUrl("a/big.bin");
    QList<qint64> progress;
    bool done = false;
    module.downloadDataFromServer(
        TestFile::make(url, "big.bin"), [&](qint64 present, qint64) { progress << present; },
        [&](const QVRResponsePtr &, const QByteArray &) { done = true; }, nullptr);
    ASSERT_TRUE(waitUntil([&] { return done; }, kTransferWait));
    // Lets progress reports still queued behind the completion arrive, so that a late wrong value
    // is included in the checks.
    QCoreApplication::processEvents();
    ASSERT_FALSE(progress.isEmpty());
    // Equal neighbours pass, so a repeated size is allowed; a drop such as 3145728 followed by 0
    // is not.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << progress.first() << " .. " << progress.last();
    EXPECT_GT(progress.first(), 0);
    EXPECT_EQ(progress.last(), data.size());
}

TEST_F(FileTransferTest, InterruptedDownloadResumesFromItsPartialFile)
{
    const QByteArray data = pattern(300000);
    gateway.addFile("b/movie.mp4", data);
    // The gateway sends the first 100000 of the 300000 bytes and then goes quiet, which keeps the
    // download open until the test cancels it.
    gateway.stallDownload("b/movie.mp4", 100000);
    const QString url = gateway.fileUrl("b/movie.mp4");

    bool failed = false;
    qint64 lastProgress = 0;
    module.downloadDataFromServer(
        TestFile::make(url, "movie.mp4"), [&](qint64 size, qint64) { lastProgress = size; },
        [&](const QVRResponsePtr &, const QByteArray &) { ADD_FAILURE() << "completed while stalled"; },
        [&](const QVRResponsePtr &error) {
            // Cancelling reaches the failure block without an error object, so a handler must
            // accept null here.
            EXPECT_EQ(error, nullptr);
            failed = true;
        });
    const QString partial = module.temporaryFileDownloadPath() + "/movie.mp4";
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(partial).size() >= 100000; }, kTransferWait));
    // Progress is the size of the partial file.
    EXPECT_TRUE(waitUntil([&] { return lastProgress == 100000; }, kTransferWait));
    // A cancelled download tells its waiters that it failed.
    module.cancle(url);
    ASSERT_TRUE(waitUntil([&] { return failed; }, kTransferWait));
    EXPECT_TRUE(module.downloadOperations().isEmpty());
    // The partial file survives the cancel. Its size is the offset from which the next attempt
    // continues.
    EXPECT_EQ(QFileInfo(partial).size(), 100000);

    // The fault has to be lifted before the next request, which would otherwise stall again.
    gateway.clearDownloadFault("b/movie.mp4");
    QByteArray got;
    module.downloadDataFromServer(TestFile::make(url, "movie.mp4"), nullptr,
                                  [&](const QVRResponsePtr &, const QByteArray &) { got = fileOf(url); }, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !got.isEmpty(); }, kTransferWait));
    // Equality with the whole pattern shows that the remaining 200000 bytes were joined at the
    // right place.
    EXPECT_EQ(got, data);
    // A download's own partial does not count as a taken name, so the resumed file is movie.mp4
    // and not movie(1).mp4.
    EXPECT_EQ(module.fileNameFor(url), QStringLiteral("movie.mp4"));
    EXPECT_FALSE(QFileInfo::exists(partial));
    const auto last = gateway.requests().last();
    EXPECT_EQ(last.endpoint, QStringLiteral("files"));
    // Bytes 0 to 99999 are on disk, so the first missing one is 100000. Status 206 below confirms
    // that the server sent only a part; a 200 would mean the whole file again.
    EXPECT_EQ(last.headers.value("range"), QStringLiteral("bytes=100000-"));
    EXPECT_EQ(last.status, 206);
}

TEST_F(FileTransferTest, RefusalsBeforeAnyTransfer)
{
    // Offline: code 1.
    NetworkUtil::setStatusOverride([] { return false; });
    QVRResponsePtr error;
    EXPECT_FALSE(module.downloadDataFromServer(TestFile::make("http://127.0.0.1/x", "x"), nullptr, nullptr,
                                               [&](const QVRResponsePtr &e) { error = e; }));
    // No wait is needed: the refusal calls the failure block before downloadDataFromServer returns
    // its null request.
    ASSERT_TRUE(std::dynamic_pointer_cast<QVRNetErrorModel>(error));
    EXPECT_EQ(std::dynamic_pointer_cast<QVRNetErrorModel>(error)->errorCode, 1u);
    // Back online, so that the refusals below have their own causes and not the missing network.
    NetworkUtil::setStatusOverride([] { return true; });

    // A key without convertor, or an object that is no file: nothing at all.
    bool called = false;
    auto mark = [&](const QVRResponsePtr &) { called = true; };
    // This has to run before setConvertor, because it relies on the module having nothing to
    // resolve the key with.
    EXPECT_FALSE(module.downloadDataFromServer(TestFile::make("group1/M00/abc", "x"), nullptr, nullptr, mark));
    EXPECT_FALSE(module.downloadDataFromServer(TestParam::make(1), nullptr, nullptr, mark));
    EXPECT_FALSE(called);

    // A key the convertor cannot place: code 7 before any callback is kept.
    auto convertor = std::make_shared<FixedConvertor>();
    module.setConvertor(convertor);
    // Drops the offline error, so that a block that is not called cannot pass with the old object.
    error.reset();
    EXPECT_FALSE(module.downloadDataFromServer(TestFile::make("group1/M00/abc", "x"), nullptr, nullptr,
                                               [&](const QVRResponsePtr &e) { error = e; }));
    auto missing = std::dynamic_pointer_cast<QVRNetErrorModel>(error);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->errorCode, 7u);
    EXPECT_EQ(missing->msg, QStringLiteral("文件资源不存在"));
    // A callback kept here would wait for a transfer that never starts.
    EXPECT_TRUE(module.downloadCallbacks().isEmpty());

    // A key it can place is fetched from its address and kept under the key.
    gateway.addFile("c/k.txt", "key data");
    convertor->addresses.insert("group1/M00/k", QUrl(gateway.fileUrl("c/k.txt")));
    QByteArray got;
    // The finished file is looked up by the key and not by the address it came from, so callers
    // need not know the address.
    module.downloadDataFromServer(TestFile::make("group1/M00/k", "k.txt"), nullptr,
                                  [&](const QVRResponsePtr &, const QByteArray &) { got = fileOf("group1/M00/k"); },
                                  nullptr);
    ASSERT_TRUE(waitUntil([&] { return !got.isEmpty(); }, kTransferWait));
    EXPECT_EQ(got, QByteArray("key data"));
    EXPECT_EQ(module.fileNameFor("group1/M00/k"), QStringLiteral("k.txt"));
}

TEST_F(FileTransferTest, ServerNamesStayInsideTheDownloadFolder)
{
    gateway.addFile("d/evil", "payload");
    const QString url = gateway.fileUrl("d/evil");
    bool done = false;
    // The requested name tries to climb three folders up and also holds a double dot inside its
    // last part, so cutting at the last slash alone would not satisfy the checks below.
    module.downloadDataFromServer(TestFile::make(url, "../../../escape..txt"), nullptr,
                                  [&](const QVRResponsePtr &, const QByteArray &) { done = true; }, nullptr);
    ASSERT_TRUE(waitUntil([&] { return done; }, kTransferWait));
    const QString name = module.fileNameFor(url);
    EXPECT_FALSE(name.contains('/'));
    EXPECT_FALSE(name.contains(QStringLiteral("..")));
    EXPECT_TRUE(QFileInfo(module.downLoadFilePath(url)).absolutePath() ==
                QFileInfo(module.downloadDestinationPath()).absoluteFilePath());
    EXPECT_FALSE(QFileInfo::exists(AppFolders::documents() + "/../escape..txt"));

    // Pairs of requested and cleaned name. Slash and backslash both separate folders and only the
    // last part is kept, control characters such as a line feed are dropped, and a name made of
    // dots alone comes back empty.
    const QList<QPair<QString, QString>> cases = {
        {"report.pdf", "report.pdf"},   {"a/b/c.txt", "c.txt"},   {"..\\..\\win.ini", "win.ini"},
        {"../..", ""},                  {"..", ""},               {"x\ny.txt", "xy.txt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QVRDownloadFileModule::safeFileName(c.first), c.second) << c.first.toStdString();
}

TEST_F(FileTransferTest, TakenNamesAreNumberedAgainstCopiesAndOtherPartials)
{
    const QString done = module.downloadDestinationPath();
    const QString partials = module.temporaryFileDownloadPath();
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. Only the name matters here.
    QFile(done + "/notes.txt").open(QIODevice::WriteOnly);
    QFile(partials + "/notes(1).txt").open(QIODevice::WriteOnly);  // another address waits to resume
    QFile(done + "/README").open(QIODevice::WriteOnly);

    gateway.addFile("e/n", "n");
    gateway.addFile("e/r", "r");
    const QString n = gateway.fileUrl("e/n");
    const QString r = gateway.fileUrl("e/r");
    // A counter is enough because the two downloads use different addresses and may finish in
    // either order.
    int finished = 0;
    auto count = [&](const QVRResponsePtr &, const QByteArray &) { ++finished; };
    module.downloadDataFromServer(TestFile::make(n, "notes.txt"), nullptr, count, nullptr);
    module.downloadDataFromServer(TestFile::make(r, "README"), nullptr, count, nullptr);
    ASSERT_TRUE(waitUntil([&] { return finished == 2; }, kTransferWait));
    // notes.txt is taken by a finished file and notes(1).txt by a partial, so 2 is the first free
    // number in both folders.
    EXPECT_EQ(module.fileNameFor(n), QStringLiteral("notes(2).txt"));
    // Without an extension the number goes at the end of the name.
    EXPECT_EQ(module.fileNameFor(r), QStringLiteral("README(1)"));
}

TEST_F(FileTransferTest, FailedDownloadKeepsNoCopyAndTellsWaiters)
{
    gateway.addFile("f/gone.bin", "x");
    // The file is registered, so the 404 comes from the injected fault and not from an unknown
    // address.
    gateway.failDownload("f/gone.bin", 404);
    const QString url = gateway.fileUrl("f/gone.bin");
    int failures = 0;
    module.downloadDataFromServer(TestFile::make(url, "gone.bin"), nullptr,
                                  [&](const QVRResponsePtr &, const QByteArray &) { ADD_FAILURE(); },
                                  [&](const QVRResponsePtr &) { ++failures; });
    ASSERT_TRUE(waitUntil([&] { return failures == 1; }, kTransferWait));
    // The body of an error reply must not end up in the download folder as if it were the file.
    EXPECT_FALSE(QFileInfo::exists(module.downloadDestinationPath() + "/gone.bin"));
}

// Builds a new request for each upload. The path is read at that moment, so a test can change it
// between uploads on the shared configurator.
class UploadConfigurator : public QVRRequestConfigurationProtocol {
public:
    explicit UploadConfigurator(QString url) : m_url(std::move(url)) {}
    QString path;
    QVRHttpRequestPtr configuration(const QVRJsonModelPtr &param) override
    {
        auto request = QVRHttpRequest::formRequestWithURL(QUrl(m_url));
        request->addPostValue(QStringLiteral("note"), QStringLiteral("hello"));
        // The name sent to the server is photo.png whatever the local file is called; the last
        // argument is the name of the form part.
        request->addFile(path, QStringLiteral("photo.png"), QStringLiteral("image/png"), QStringLiteral("file"));
        request->setTimeOutSeconds(30);
        request->setParam(param);
        return request;
    }

private:
    QString m_url;
};

TEST_F(FileTransferTest, MultipartUploadSendsItsPartsOneAtATime)
{
    const QByteArray bytes = pattern(400000);
    const QString path = AppFolders::temporary() + "/upload.png";
    {
        // The inner block closes the file, which flushes its buffer, before an upload reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    auto configurator = std::make_shared<UploadConfigurator>(gateway.baseUrl() + "fileUpload.do");
    configurator->path = path;
    QVRUploadFileModule uploads(configurator);
    uploads.setResponseClass(&TestResponse::staticMetaObject);

    QList<QVRResponsePtr> done;
    QList<qint64> progress;
    qint64 total = 0;
    bool started = false;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(uploads.uploadDataToServer(
            TestParam::make(1), [&](const QVRResponsePtr &r) { done << r; }, [&](const QVRResponsePtr &) { ADD_FAILURE(); },
            [&] { started = true; },
            [&, i](qint64 sent, qint64 all) {
                // Only the first upload is recorded. Two uploads reporting into one list would mix
                // their counts and break the check that they only grow. The index is captured by
                // value because the loop variable is gone when the callback runs.
                if (i == 0) {
                    progress << sent;
                    total = all;
                }
            }));
    }
    ASSERT_TRUE(waitUntil([&] { return done.size() == 2; }, kTransferWait));
    EXPECT_TRUE(started);
    ASSERT_TRUE(done[0]->isSuccess());
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Compared with the total that was reported, not with the 400000 file bytes, because a
    // multipart body also carries the note, the part headers and the boundaries.
    EXPECT_EQ(progress.last(), total);

    const auto seen = gateway.requests();
    // A fatal check, since the lines below read the first entry.
    ASSERT_EQ(seen.size(), 2);
    const GatewayRequest &upload = seen.first();
    EXPECT_EQ(upload.endpoint, QStringLiteral("fileUpload.do"));
    ASSERT_EQ(upload.parts.size(), 2);
    bool sawFile = false, sawNote = false;
    // Parts are matched by name, so their order in the body does not matter.
    for (const auto &part : upload.parts) {
        if (part.name == "file") {
            sawFile = true;
            EXPECT_EQ(part.fileName, QStringLiteral("photo.png"));
            EXPECT_EQ(part.contentType, QStringLiteral("image/png"));
            EXPECT_EQ(part.data, bytes);
        } else if (part.name == "note") {
            sawNote = true;
            EXPECT_EQ(part.data, QByteArray("hello"));
        }
    }
    EXPECT_TRUE(sawFile && sawNote);
}

TEST_F(FileTransferTest, UploadFailuresReachTheBlockWithNothingOrTheResponse)
{
    auto configurator = std::make_shared<UploadConfigurator>(gateway.baseUrl() + "fileUpload.do");
    configurator->path = AppFolders::temporary() + "/missing-file.png";
    QVRUploadFileModule uploads(configurator);
    uploads.setResponseClass(&TestResponse::staticMetaObject);

    // Offline: the block at once with nothing, no request.
    NetworkUtil::setStatusOverride([] { return false; });
    int calls = 0;
    // Starts as a real object, so that a null afterwards proves that the block ran and was given
    // nothing.
    QVRResponsePtr got = std::make_shared<QVRNetErrorModel>();
    EXPECT_FALSE(uploads.uploadDataToServer(TestParam::make(1), nullptr,
                                            [&](const QVRResponsePtr &e) {
                                                ++calls;
                                                got = e;
                                            },
                                            nullptr, nullptr));
    // Checked without waiting, because the offline refusal calls the block before the function
    // returns.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, nullptr);
    NetworkUtil::setStatusOverride([] { return true; });

    // Unreadable file part: the transfer fails, the block gets nothing.
    calls = 0;
    got = std::make_shared<QVRNetErrorModel>();
    // Unlike the offline case a request is returned, and the missing file is reported later
    // through the block.
    ASSERT_TRUE(uploads.uploadDataToServer(TestParam::make(1), nullptr,
                                           [&](const QVRResponsePtr &e) {
                                               ++calls;
                                               got = e;
                                           },
                                           nullptr, nullptr));
    ASSERT_TRUE(waitUntil([&] { return calls == 1; }, kTransferWait));
    EXPECT_EQ(got, nullptr);

    // A JSON list, then a server failure.
    const QString path = AppFolders::temporary() + "/small.png";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("png");
    // Closed by hand because f lives until the end of the test, and unflushed bytes would be
    // missing from the upload.
    f.close();
    configurator->path = path;
    // The body is valid JSON but a list, not an object, so no response can be built from it and
    // the block gets null.
    gateway.onUploadRaw([](const GatewayRequest &) {
        GatewayResponse r;
        r.body = "[1]";
        return r;
    });
    calls = 0;
    got = std::make_shared<QVRNetErrorModel>();
    uploads.uploadDataToServer(TestParam::make(1), nullptr, [&](const QVRResponsePtr &e) {
        ++calls;
        got = e;
    }, nullptr, nullptr);
    ASSERT_TRUE(waitUntil([&] { return calls == 1; }, kTransferWait));
    EXPECT_EQ(got, nullptr);

    // A reply that parses but carries a negative ret is a failure as well. This time the block
    // receives the response itself, so the server's message stays available.
    gateway.onUpload([](const GatewayRequest &) { return QJsonObject{{"ret", -3}, {"msg", "too big"}}; });
    calls = 0;
    uploads.uploadDataToServer(TestParam::make(1), nullptr, [&](const QVRResponsePtr &e) {
        ++calls;
        got = e;
    }, nullptr, nullptr);
    ASSERT_TRUE(waitUntil([&] { return calls == 1; }, kTransferWait));
    // The variable still holds the null of the step before, so a set pointer can only come from
    // this reply.
    ASSERT_TRUE(got);
    EXPECT_EQ(got->getErrorObject().toString(), QStringLiteral("too big"));
}

TEST(MoneyStringTest, GroupsTheIntegerPartInThrees)
{
    // Text goes in and text comes out, so the fraction keeps its digits: 100.00 does not become
    // 100. Groups are counted from the right of the integer part, as in 1234567 to 1,234,567, and
    // a minus sign stays in front. Text that is no number and the empty string come back
    // unchanged.
    const QList<QPair<QString, QString>> cases = {
        {"1234567.89", "1,234,567.89"}, {"1234.56", "1,234.56"}, {"100.00", "100.00"}, {"1.5", "1.5"},
        {"123456", "123,456"},          {"-1234.50", "-1,234.50"}, {"abc.def", "abc.def"}, {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MoneyString::separatedDigitStringWithStr(c.first), c.second) << c.first.toStdString();
}

}  // namespace
