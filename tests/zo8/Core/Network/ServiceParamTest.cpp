#include "Core/Network/ServiceParam.h"

#include "../Hub/FakeMainModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class ServiceParamTest : public ::testing::Test {
protected:
    void SetUp() override { hub.login(QStringLiteral("10001"), QStringLiteral("20002"), QStringLiteral("k")); }
    FakeMainModule hub;
};

QString makeFile(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("data");
    return path;
}

}  // namespace

TEST_F(ServiceParamTest, PutDropsEmptyKeysAndMissingOrEmptyValues)
{
    ServiceParam p;
    for (const QString &key : {QString(), QString(""), QStringLiteral(" "), QStringLiteral("null"),
                               QStringLiteral("(null)"), QStringLiteral("\n")})
        p.put(key, QStringLiteral("v"));
    p.put(QStringLiteral("empty"), QStringLiteral(""));
    p.put(QStringLiteral("nullText"), QString());
    p.put(QStringLiteral("missing"), QVariant());
    EXPECT_TRUE(p.params().isEmpty());

    p.put(QStringLiteral("blank"), QStringLiteral(" "));
    p.put(QStringLiteral("nullWord"), QStringLiteral("null"));
    p.put(QStringLiteral("zero"), 0);
    p.put(QStringLiteral("blank"), QStringLiteral("  "));  // replaces
    const QVariantMap params = p.params();
    EXPECT_EQ(params.size(), 3);
    EXPECT_EQ(params.value(QStringLiteral("blank")), QVariant(QStringLiteral("  ")));
    EXPECT_EQ(params.value(QStringLiteral("nullWord")), QVariant(QStringLiteral("null")));
    EXPECT_EQ(params.value(QStringLiteral("zero")), QVariant(0));
}

TEST_F(ServiceParamTest, PasswordLoginCarriesNoMemberOnlyThroughTheOneCodeConstructor)
{
    EXPECT_FALSE(ServiceParam(202).getParams().contains(QStringLiteral("mid")));
    EXPECT_EQ(ServiceParam(202, QString()).getParams().value(QStringLiteral("mid")).toString(),
              QStringLiteral("10001"));
    EXPECT_EQ(ServiceParam::param(202)->getParams().value(QStringLiteral("mid")).toString(),
              QStringLiteral("10001"));
    EXPECT_EQ(ServiceParam(203).getParams().value(QStringLiteral("mid")).toString(), QStringLiteral("10001"));
}

TEST_F(ServiceParamTest, CompanyIdCountsOnlyWhenItsNumberIsNotZero)
{
    struct Case {
        QString coId;
        bool counts;
    };
    const Case cases[] = {{QString(), false},          {QStringLiteral(""), false},
                          {QStringLiteral("0"), false}, {QStringLiteral("abc"), false},
                          {QStringLiteral("123"), true}, {QStringLiteral("12abc"), true}};
    for (const Case &c : cases) {
        const QVariantMap a = ServiceParam(356, c.coId).getParams();
        const QVariantMap b = ServiceParam::param(356, c.coId)->getParams();
        EXPECT_EQ(a.contains(QStringLiteral("mCoId")), c.counts) << qPrintable(c.coId);
        EXPECT_EQ(b.contains(QStringLiteral("mCoId")), c.counts) << qPrintable(c.coId);
        if (c.counts) {
            EXPECT_EQ(a.value(QStringLiteral("mCoId")), QVariant(c.coId));
        }
    }
}

TEST_F(ServiceParamTest, GetParamsOverwritesCallerPairsAndKeepsThem)
{
    ServiceParam p(356, QStringLiteral("20002"));
    p.put(QStringLiteral("itype"), QStringLiteral("1"));
    p.put(QStringLiteral("version"), QStringLiteral("9"));
    p.put(QStringLiteral("mid"), QStringLiteral("55"));
    p.setPrevId(7);
    p.setSize(QStringLiteral("20"));
    const QVariantMap d = p.getParams();
    EXPECT_EQ(d.value(QStringLiteral("itype")).toLongLong(), 356);
    EXPECT_EQ(d.value(QStringLiteral("version")), QVariant(QStringLiteral("5.32")));
    EXPECT_EQ(d.value(QStringLiteral("s")), QVariant(QStringLiteral("2")));
    EXPECT_EQ(d.value(QStringLiteral("mid")), QVariant(QStringLiteral("10001")));
    EXPECT_EQ(d.value(QStringLiteral("prevId")), QVariant(7));
    EXPECT_EQ(d.value(QStringLiteral("size")), QVariant(QStringLiteral("20")));
    EXPECT_FALSE(d.contains(QStringLiteral("nextId")));
    EXPECT_FALSE(d.contains(QStringLiteral("time")));
    EXPECT_EQ(p.params(), d);
    EXPECT_EQ(p.getParams(), d);

    // Without a member of its own, the caller's "mid" stays.
    ServiceParam bare;
    bare.put(QStringLiteral("mid"), QStringLiteral("55"));
    EXPECT_EQ(bare.getParams().value(QStringLiteral("mid")), QVariant(QStringLiteral("55")));
}

TEST_F(ServiceParamTest, FilePartsAddOneFileTypeFromTheFirstFilesOwnKind)
{
    QTemporaryDir dir;
    const QString movie = makeFile(dir, QStringLiteral("clip.mp4"));
    const QString picture = makeFile(dir, QStringLiteral("pic.png"));

    ServiceParam p;
    p.putFilePath(QString(), QStringLiteral("file"));
    p.putFilePath(picture, QStringLiteral(" "));
    EXPECT_TRUE(p.fileParams().isEmpty());
    EXPECT_TRUE(p.params().isEmpty());

    // The caller's MIME type stays on the part but does not decide the kind.
    p.putFilePath(movie, QStringLiteral("clip.mp4"), QStringLiteral("image/png"), QStringLiteral("file1"));
    p.putFilePath(picture, QStringLiteral("file2"));
    const auto parts = p.fileParams();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts.value(QStringLiteral("file1"))->fileMime, QStringLiteral("image/png"));
    EXPECT_EQ(parts.value(QStringLiteral("file1"))->fileKey, QStringLiteral("file1"));
    EXPECT_EQ(parts.value(QStringLiteral("file2"))->filePath, picture);
    EXPECT_TRUE(parts.value(QStringLiteral("file2"))->fileKey.isEmpty());
    EXPECT_EQ(p.params().value(QStringLiteral("fileType")), QVariant(QStringLiteral("3")));

    ServiceParam q;
    q.put(QStringLiteral("fileType"), QStringLiteral("9"));
    q.putFilePath(picture, QStringLiteral("file"));
    EXPECT_EQ(q.params().value(QStringLiteral("fileType")), QVariant(QStringLiteral("9")));

    ServiceParam r;
    r.putFilePath(picture, QStringLiteral("file"));
    EXPECT_EQ(r.params().value(QStringLiteral("fileType")), QVariant(QStringLiteral("1")));
}

TEST_F(ServiceParamTest, RebuildingFromSentPairsRestoresTheRequest)
{
    QTemporaryDir dir;
    ServiceParam p(356, QStringLiteral("20002"));
    p.put(QStringLiteral("name"), QStringLiteral("x"));
    p.setNextId(QStringLiteral("99"));
    p.setGlobalUnique(true);
    p.putFilePath(makeFile(dir, QStringLiteral("a.png")), QStringLiteral("file"));
    const QVariantMap sent = p.getParams();

    const auto copy = ServiceParam::initWithParams(sent);
    EXPECT_EQ(copy->itype(), 356);
    EXPECT_EQ(copy->mid, QStringLiteral("10001"));
    EXPECT_EQ(copy->mCoId(), QStringLiteral("20002"));
    EXPECT_EQ(copy->nextId(), QVariant(QStringLiteral("99")));
    EXPECT_FALSE(copy->prevId().isValid());
    EXPECT_FALSE(copy->globalUnique());
    EXPECT_TRUE(copy->fileParams().isEmpty());
    const QVariantMap kept = copy->params();
    for (const char *key : {"mid", "mCoId", "prevId", "nextId", "size", "itype"})
        EXPECT_FALSE(kept.contains(QLatin1String(key))) << key;
    EXPECT_TRUE(kept.contains(QStringLiteral("version")));
    EXPECT_TRUE(kept.contains(QStringLiteral("s")));
    EXPECT_TRUE(kept.contains(QStringLiteral("fileType")));
    EXPECT_EQ(copy->getParams(), sent);

    const auto empty = ServiceParam::initWithParams({});
    EXPECT_EQ(empty->itype(), 0);
    EXPECT_TRUE(empty->params().isEmpty());
}

TEST_F(ServiceParamTest, EqualityRule)
{
    auto make = [](qint64 t) {
        auto p = ServiceParam::initWithParams({{QStringLiteral("itype"), 356},
                                               {QStringLiteral("mid"), QStringLiteral("10001")},
                                               {QStringLiteral("name"), QStringLiteral("x")},
                                               {QStringLiteral("version"), QStringLiteral("5.32")}});
        p->setTime(t);
        return p;
    };
    const qint64 t0 = 1700000000000;
    EXPECT_TRUE(make(t0)->isEqual(*make(t0)));
    EXPECT_TRUE(make(t0)->isEqual(*make(t0 + 1000)));
    EXPECT_TRUE(make(t0 + 1000)->isEqual(*make(t0)));
    EXPECT_FALSE(make(t0)->isEqual(*make(t0 + 2000)));
    auto far1 = make(t0), far2 = make(t0 + 86400000);
    far1->setGlobalUnique(true);
    EXPECT_FALSE(far1->isEqual(*far2));
    far2->setGlobalUnique(true);
    EXPECT_TRUE(far1->isEqual(*far2));

    // Unset member or company on either side passes; set and different fails.
    auto noMid = make(t0);
    noMid->mid = QString();
    EXPECT_TRUE(noMid->isEqual(*make(t0)));
    auto otherMid = make(t0);
    otherMid->mid = QStringLiteral("2");
    EXPECT_FALSE(otherMid->isEqual(*make(t0)));

    // Paging values compare by integer value when both are set.
    auto pageA = make(t0), pageB = make(t0);
    pageA->setPrevId(QStringLiteral("5"));
    pageB->setPrevId(5);
    EXPECT_TRUE(pageA->isEqual(*pageB));
    pageB->setPrevId(6);
    EXPECT_FALSE(pageA->isEqual(*pageB));

    auto otherCode = make(t0);
    otherCode->setItype(357);
    EXPECT_FALSE(otherCode->isEqual(*make(t0)));
    auto morePairs = make(t0);
    morePairs->put(QStringLiteral("extra"), 1);
    EXPECT_FALSE(morePairs->isEqual(*make(t0)));

    BaseData notAParam;
    EXPECT_FALSE(make(t0)->isEqual(notAParam));
}

TEST_F(ServiceParamTest, AFreshRequestNeverMatchesAQueuedCopy)
{
    ServiceParam fresh(356, QStringLiteral("20002"));
    fresh.put(QStringLiteral("name"), QStringLiteral("x"));
    ServiceParam sent(356, QStringLiteral("20002"));
    sent.put(QStringLiteral("name"), QStringLiteral("x"));
    const auto queued = ServiceParam::initWithParams(sent.getParams());
    EXPECT_FALSE(queued->isEqual(fresh));
    EXPECT_FALSE(queued->isEqual(sent));
    // A resend rebuilt from the same pairs within the second is a duplicate.
    EXPECT_TRUE(queued->isEqual(*ServiceParam::initWithParams(sent.getParams())));
}

TEST_F(ServiceParamTest, DescriptionForLogLines)
{
    EXPECT_EQ(ServiceParam(356, QStringLiteral("20002")).description(), QStringLiteral("itype:356  coId:20002"));
    EXPECT_EQ(ServiceParam(356).description(), QStringLiteral("itype:356  coId:(null)"));
}

TEST_F(ServiceParamTest, PairsChangedFromAnotherThreadAreAppliedOnTheMainThread)
{
    ServiceParam p;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i)
            p.put(QStringLiteral("k%1").arg(i), i);
        p.getParams();
        done = true;
    });
    // The worker waits for the main thread, so keep its event loop turning.
    for (int spins = 0; !done && spins < 60000; ++spins) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!done)
            QThread::msleep(1);
    }
    worker.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(p.params().size(), 53);
}
