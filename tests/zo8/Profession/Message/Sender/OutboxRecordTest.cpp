/*
 * Covers what an entry stores and how the outbox treats stored entries later on: at launch, when
 * the connection returns and when a failure is offered to the member. Most tests write rows
 * directly, as an earlier launch would have left them, and then run one pass over them. Whether an
 * entry is resent depends on its status, its resend flag, its owner and whether it may already
 * have reached the server. Entries that are not resent stay failed, and the alert tests check how
 * those are named and when they are shown.
 */
#include "OutboxFixture.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/ConnectionWatch.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/File/PelmoUploadFileModel.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Message/Sender/PelmoOutboxFailures.h"
#include "Profession/CRM/CRMRegistration.h"
#include "Profession/CRM/Visit/Editor/CRMNewVisitAndFollowRegisterViewController.h"

#include "foundation/NotificationCenter.h"
#include "ui/AlertView.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// The fixture header that declares this class is included by more than one source file, so its
// definition stands in just one of them.
QVR_MODEL_DEFINE(OutboxNote)

TEST_F(OutboxTest, AnEntryWithoutEntityAndTheFinalSentState)
{
    const auto entry = PelmoMsgSenderModel::initWithObject(nullptr);
    EXPECT_GT(entry->transportId(), 0);
    EXPECT_EQ(entry->transportStatus(), 0u);
    // With no entity to take a company from, the entry stores "0" rather than an empty text.
    EXPECT_EQ(entry->coId(), QStringLiteral("0"));
    EXPECT_TRUE(entry->entity.isEmpty());
    EXPECT_TRUE(entry->entityClassName.isEmpty());
    EXPECT_FALSE(entry->entityObject());
    EXPECT_FALSE(entry->firstFile());
    ASSERT_TRUE(entry->inserToStorage());

    TransferPosts posts;
    entry->setTransportStatusWithKVO(3);
    // Sent is final: the later failure changes neither the entry nor its row, and nothing is
    // posted for it. A late failure report can therefore not make a sent entry look unsent.
    entry->setTransportStatusWithKVO(2);
    EXPECT_EQ(entry->transportStatus(), 3u);
    EXPECT_EQ(stored(entry->transportId())->transportStatus(), 3u);
    EXPECT_EQ(posts.statuses(entry->transportId()), QList<quint64>{3});

    entry->setTransportProgressWithKVO(0.5f);
    // Setting the same progress again posts nothing, so the two calls count as one.
    entry->setTransportProgressWithKVO(0.5f);
    EXPECT_EQ(posts.progressCount(entry->transportId()), 1);
}

TEST_F(OutboxTest, AStoredEntityIsRebuiltWithTheEntrysStatus)
{
    const auto entry = PelmoMsgSenderModel::initWithObject(note(QStringLiteral("Walk")));
    ASSERT_TRUE(entry->inserToStorage());
    // Set after the insert, so that the rebuilt entity below has to show the entry's present
    // status and not the 0 it began with.
    entry->setTransportStatusWithKVO(2);

    const auto read = stored(entry->transportId());
    ASSERT_TRUE(read);
    EXPECT_NE(read.get(), entry.get());
    // Rebuilt from the row's text and class name, since this object was read from the database and
    // shares nothing with the note passed in above.
    const auto entity = std::dynamic_pointer_cast<OutboxNote>(read->entityObject());
    ASSERT_TRUE(entity);
    EXPECT_EQ(entity->title, QStringLiteral("Walk"));
    EXPECT_TRUE(entity->local);
    EXPECT_EQ(entity->relateTransportId, quint64(entry->transportId()));
    EXPECT_EQ(entity->transportStatus, 2u);

    // Bad texts or classes give no entity; the entry stays usable.
    for (const auto &[text, cls] : {std::pair{QStringLiteral("{not json"), QStringLiteral("OutboxNote")},
                                    std::pair{read->entity, QStringLiteral("NoSuchClass")},
                                    std::pair{read->entity, QStringLiteral("NewIdData")}}) {
        // Read afresh for each case and not written back, so one spoilt text or class name does
        // not carry over into the next case.
        auto broken = stored(entry->transportId());
        broken->entity = text;
        broken->entityClassName = cls;
        EXPECT_FALSE(broken->entityObject()) << qPrintable(cls);
    }
}

TEST(OutboxProgress, SumsTheAttachmentsBySize)
{
    // Progress is the uploaded part of all bytes, not the mean of the files. First case: 0.5 * 100
    // + 1.0 * 300 = 350 of 400, which is 0.875, where a plain mean would give 0.75. Second case:
    // sizes that are all zero give 0 instead of a division by zero. Third case: 3 of 100 bytes
    // give 0.03.
    struct Case {
        QList<std::pair<float, qint64>> records;  // progress, total size
        float expected;
    };
    const QList<Case> cases{
        {{{0.5f, 100}, {1.0f, 300}}, 0.875f},
        {{{0.0f, 0}, {1.0f, 0}}, 0.0f},
        {{{0.333f, 10}, {0.0f, 90}}, 0.03f},  // 3.33 truncates to 3
    };
    for (const Case &c : cases) {
        QList<PelmoUploadFileModelPtr> records;
        for (const auto &[progress, size] : c.records) {
            auto record = std::make_shared<PelmoUploadFileModel>();
            record->setTransportProgress(progress);
            record->setTotalSize(size);
            records.append(record);
        }
        EXPECT_FLOAT_EQ(PelmoMsgSenderModule::progressOf(records), c.expected);
    }
}

TEST_F(OutboxTest, LaunchCorrectionAndTheAutomaticResend)
{
    // status, flagged, owner
    struct Seed {
        quint64 status;
        bool flagged;
        QString owner;
    };
    // Every seed but one is flagged or unfinished in its own way: never started, cut off, failed
    // without the flag, sent, and cut off but owned by another member. Their order is the order of
    // the ids used below.
    const QList<Seed> seeds{{0, true, kMid}, {1, true, kMid}, {2, false, kMid},
                            {3, true, kMid}, {1, true, QStringLiteral("10002")}};
    QList<qint64> ids;
    for (const Seed &s : seeds) {
        const auto param = request(QStringLiteral("seed%1").arg(ids.size()));
        auto entry = PelmoMsgSenderModel::initWithObject(nullptr);
        // The request is stored as its parameters in compact JSON, the form from which a resend
        // builds it again. Nothing is sent here; the rows only look as if an earlier launch had
        // tried.
        entry->param = QString::fromUtf8(
            QJsonDocument(QJsonObject::fromVariantMap(param->getParams())).toJson(QJsonDocument::Compact));
        entry->failedAutoRetry = s.flagged;
        entry->setUserMid(s.owner);
        entry->setTransportStatus(s.status);
        ASSERT_TRUE(entry->inserToStorage());
        ids.append(entry->transportId());
    }
    module->correctionLaunching();
    // Statuses 0 and 1 become 2, because no attempt survives the end of its process. 2 and 3 stay
    // as they are. The correction looks at neither the flag nor the owner, so the other member's
    // entry is corrected too.
    const QList<quint64> corrected{2, 2, 2, 3, 2};
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(stored(ids[i])->transportStatus(), corrected[i]) << i;

    offline();
    // Without network the pass sends nothing, and it leaves nothing behind that would start by
    // itself once the override is lifted.
    module->autoUploadMsg();
    online();
    QTest::qWait(300);
    EXPECT_EQ(publishCount(), 0);

    // A module of a later launch, with network: the member's two flagged
    // failures are resent, once.
    const auto next = std::make_shared<PelmoMsgSenderModule>();
    next->autoUploadMsg();
    // The second call must not send the same entries again, whether they are still under way or
    // already done.
    next->autoUploadMsg();
    ASSERT_TRUE(waitUntil([&] {
        return stored(ids[0])->transportStatus() == 3 && stored(ids[1])->transportStatus() == 3;
    }, 20000));
    QTest::qWait(300);
    // Two requests for the seeds 0 and 1. Seed 2 lacks the flag, seed 3 was already sent, and seed
    // 4 belongs to another member, under whose login it would have to go out.
    EXPECT_EQ(publishCount(), 2);
    EXPECT_EQ(stored(ids[2])->transportStatus(), 2u);
    EXPECT_EQ(stored(ids[4])->transportStatus(), 2u);
}

// Sends that failed while the server was away (a read report queued for
// automatic resend) go out when the connection is regained, once each, and
// only those; one that may have reached the server is looked up first.
TEST_F(OutboxTest, TheRegainedConnectionResendsTheFlaggedFailuresOnce)
{
    CRMRegistration::registerWithHub();
    // The gateway would accept a draft, so a wrong resend would be recorded and succeed, and the
    // check for no request below would notice it.
    outbox.publish(1508);
    gateway.on(1509, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}, {"list", QJsonArray()}}; });
    module->autoUploadMsg();  // the launch, with nothing to resend yet
    QTest::qWait(200);

    // Writes a failed row directly. A sentAt of 0 means the request never left, so it can be
    // resent without asking; a time means the server may already hold it.
    const auto seed = [](const QJsonObject &param, bool flagged, const QString &owner, qint64 sentAt = 0,
                         int type = 0) {
        auto entry = PelmoMsgSenderModel::initWithObject(nullptr);
        entry->param = QString::fromUtf8(QJsonDocument(param).toJson(QJsonDocument::Compact));
        entry->failedAutoRetry = flagged;
        entry->sentAt = sentAt;
        entry->msgType = type;
        entry->setUserMid(owner);
        entry->setTransportStatus(2);
        EXPECT_TRUE(entry->inserToStorage());
        return entry->transportId();
    };
    const auto plain = [](const QString &title) {
        return QJsonObject::fromVariantMap(request(title)->getParams());
    };
    const qint64 flagged = seed(plain(QStringLiteral("read")), true, kMid);
    const qint64 offered = seed(plain(QStringLiteral("form")), false, kMid);
    const qint64 other = seed(plain(QStringLiteral("theirs")), true, QStringLiteral("10002"));
    // The "msgType" in this request is one of its own parameters and has nothing to do with the
    // entry's msgType, which picks the check made before a resend.
    const QJsonObject draft{{"itype", "1508"}, {"mid", kMid}, {"customerId", "8800001"},
                            {"content", "草稿"}, {"type", "1"}, {"msgType", "1"}};
    // Flagged and owned by the member like the first seed; the send time and the kind are what
    // hold it back.
    const qint64 mayHold = seed(draft, true, kMid, QDateTime::currentMSecsSinceEpoch() - 1000,
                                CRMNewVisitAndFollowRegisterViewController::kOutboxType);

    NotificationCenter::defaultCenter().post(ConnectionWatch::kRegainedNotification);
    // A connection can return twice in quick succession. The second post must not send an entry
    // that the first has already taken up.
    NotificationCenter::defaultCenter().post(ConnectionWatch::kRegainedNotification);
    ASSERT_TRUE(waitUntil([&] { return stored(flagged)->transportStatus() == 3; }, 20000));
    // The other entries are expected not to move, which no condition can signal, so a fixed time
    // is left for a wrong request to arrive.
    QTest::qWait(500);
    EXPECT_EQ(publishCount(), 1);
    EXPECT_EQ(stored(offered)->transportStatus(), 2u);
    EXPECT_EQ(stored(other)->transportStatus(), 2u);
    // It may have reached the server and nothing lists it: not sent again.
    EXPECT_TRUE(gateway.requests(1508).isEmpty());
    EXPECT_EQ(stored(mayHold)->transportStatus(), 2u);
}

// A CRM record kept as a server draft, cut off before its answer: no request
// lists server drafts, so the next launch's automatic resend leaves it
// failed instead of making a second draft; the record list is not asked.
TEST_F(OutboxTest, ACutOffDraftSyncIsNotResentAtTheNextLaunch)
{
    CRMRegistration::registerWithHub();
    outbox.publish(1508);
    gateway.on(1509, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}, {"list", QJsonArray()}}; });
    auto entry = PelmoMsgSenderModel::initWithObject(nullptr);
    const QJsonObject sync{{"itype", "1508"}, {"mid", kMid}, {"customerId", "8800001"},
                           {"content", "草稿"}, {"type", "1"}, {"msgType", "1"}};
    entry->param = QString::fromUtf8(QJsonDocument(sync).toJson(QJsonDocument::Compact));
    entry->msgType = CRMNewVisitAndFollowRegisterViewController::kOutboxType;
    entry->failedAutoRetry = true;
    // The send time marks the entry as cut off after it left; with 0 it would count as unsent and
    // be resent.
    entry->sentAt = QDateTime::currentMSecsSinceEpoch() - 1000;
    entry->setUserMid(kMid);
    entry->setTransportStatus(2);
    ASSERT_TRUE(entry->inserToStorage());

    module->autoUploadMsg();
    QTest::qWait(500);
    EXPECT_TRUE(gateway.requests(1508).isEmpty());
    // The list would not show a draft, so asking could only yield a misleading "not there" and
    // with it a second draft.
    EXPECT_TRUE(gateway.requests(1509).isEmpty());
    EXPECT_EQ(stored(entry->transportId())->transportStatus(), 2u);
}

// The launch's alert about a failed save names it as its form does, and a
// save that sets a state by whom or what it sets; a reply by its text, and
// as a reply when it answers an entry.
TEST_F(OutboxTest, TheFailureAlertNamesWhatTheMemberSaved)
{
    // Only the entry of each case is offered.
    db()->deleteWithClass(QVRRecordClass::of<PelmoMsgSenderModel>(), QVRDBWhere());
    const QString company = QStringLiteral("20001");
    // The requests carry member ids, the alert shows names. These rows provide the names, under
    // the same member and company as the entries below.
    for (const QStringList &p : {QStringList{"10002", "李娜"}, QStringList{"10003", "王强"}}) {
        auto person = std::make_shared<CompanyContactData>();
        person->setUserMid(kMid);
        person->mid = p.at(0);
        person->setCoId(company);
        person->mName = p.at(1);
        person->status = 1;
        ASSERT_TRUE(person->inserToStorage());
    }
    // The module's request function returns null, so the names have to come from the rows stored
    // above.
    const auto contacts = std::make_shared<ContactModule>([](const std::shared_ptr<ServiceParam> &) { return nullptr; });
    PelmoMainModule::mainModule()->setContactModule(contacts);
    // The hub outlives the test, so the contact module is taken out again even when an assertion
    // leaves the function early.
    const auto unset = qScopeGuard([] { PelmoMainModule::mainModule()->setContactModule(nullptr); });
    Window window;
    window.resize(Window::kPhoneWidth, Window::kPhoneHeight);
    window.makeKeyAndVisible();

    struct Case {
        qint64 kind;
        QJsonObject request;
        QJsonObject entity;
        QString shown;
    };
    const QString options = QString::fromUtf8(
        QJsonDocument(QJsonArray{QJsonObject{{"dictValue", "电话"}}, QJsonObject{{"dictValue", "转介绍"}}}).toJson());
    // The kind alone does not fix the wording: kind 24 names a customer option for itype 1529 and
    // an expense option for 1826. An id list such as "10002,10003" becomes both names joined. A
    // progress note is a reply when its request has an "upId"; the "prId" in the entity does not
    // decide it, as the two cases of kind 10 both have one.
    const QList<Case> cases{
        {23, {{"itype", "1520"}, {"empId", "10002"}, {"mids", "10001"}}, {}, "客户查看权限“李娜”没有发送成功"},
        {20, {{"itype", "1507"}, {"customerId", "1"}, {"linkMans", R"({"linkName":"郑远","linkMobile":"13900000011"})"}}, {},
         "联系人“郑远”没有发送成功"},
        {24, {{"itype", "1529"}, {"dictKey", "source"}, {"info", options}}, {}, "客户信息项“电话、转介绍”没有发送成功"},
        {24, {{"itype", "1826"}, {"dictKey", "fee"}, {"info", options}}, {}, "报销单自定义“电话、转介绍”没有发送成功"},
        {26, {{"itype", "2136"}, {"memberId", "10002"}, {"type", "3"}}, {}, "考勤管理员“李娜”没有发送成功"},
        {26, {{"itype", "2131"}, {"mIds", "10002,10003"}, {"type", "3"}}, {}, "考勤报表查看人“李娜、王强”没有发送成功"},
        {10, {{"itype", "820"}, {"pjId", "1"}}, {{"content", "样品已寄出"}, {"prId", "5"}}, "项目进展“样品已寄出”没有发送成功"},
        {13, {{"itype", "1015"}, {"pjId", "1"}}, {{"content", "预算已批"}, {"prId", "5"}}, "造价项目进展“预算已批”没有发送成功"},
        // A note answering an entry is named as a reply.
        {10, {{"itype", "820"}, {"pjId", "1"}, {"upId", "5"}}, {{"content", "收到"}, {"prId", "5"}}, "项目进展回复“收到”没有发送成功"},
        {13, {{"itype", "1015"}, {"pjId", "1"}, {"upId", "5"}}, {{"content", "已核"}, {"prId", "5"}}, "造价项目进展回复“已核”没有发送成功"},
        {6, {{"itype", "706"}, {"tkId", "3"}}, {{"content", "已联系客户"}}, "任务进展“已联系客户”没有发送成功"},
        {6, {{"itype", "706"}, {"tkId", "3"}, {"upId", "7"}}, {{"content", "好的"}, {"prId", "7"}}, "任务进展回复“好的”没有发送成功"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        auto entry = PelmoMsgSenderModel::initWithObject(nullptr);
        entry->param = QString::fromUtf8(QJsonDocument(c.request).toJson(QJsonDocument::Compact));
        // Where the case has no entity the name must come from the request alone, so the entry's
        // entity text is left empty.
        if (!c.entity.isEmpty())
            entry->entity = QString::fromUtf8(QJsonDocument(c.entity).toJson(QJsonDocument::Compact));
        entry->msgType = c.kind;
        entry->setUserMid(kMid);
        entry->setCoId(company);
        entry->setTransportStatus(2);
        ASSERT_TRUE(entry->inserToStorage());
        PelmoOutboxFailures::offer(&window, kMid);
        AlertView *alert = nullptr;
        // Assigns and tests in one step, so the alert that ended the wait is the one whose text is
        // checked.
        ASSERT_TRUE(waitUntil([&] { return (alert = ScreenTestHelpers::visibleAlert(&window)) != nullptr; }));
        EXPECT_EQ(alert->message(), c.shown);
        // Cancelling closes the alert; left open, it would be taken for that of the next case.
        ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消"), &window));
        // Cancelling does not remove the row, and the next offer would bring this failure up
        // again.
        db()->deleteToDB(entry);
    }
}

// A launch whose look-up cannot be answered (the server away, the session
// not ready) offers nothing of what the server may hold: the entry waits
// and is asked again; held, it is settled without a word, lacking, it is
// offered then. The same for every kind with a check.
TEST_F(OutboxTest, AnEntryTheServerCouldNotBeAskedAboutIsNotOfferedUntilItAnswers)
{
    db()->deleteWithClass(QVRRecordClass::of<PelmoMsgSenderModel>(), QVRDBWhere());
    constexpr qint64 kKind = 9901;
    QList<PelmoOutboxFailures::Held> answers;
    int asked = 0;
    // Replaces the real look-up for this kind: answers are taken from the front of the list, and
    // an empty list means the server still cannot tell. The callback answers at once, before the
    // check returns.
    PelmoOutboxFailures::setDeliveredCheck(kKind, [&](const std::shared_ptr<PelmoMsgSenderModel> &,
                                                      PelmoOutboxFailures::HeldAnswer done) {
        ++asked;
        done(answers.isEmpty() ? PelmoOutboxFailures::Held::Unknown : answers.takeFirst(), {});
    });
    auto *hub = PelmoMainModule::mainModule();
    const auto savedOutbox = hub->msgSenderMoudle();
    hub->setMsgSenderMoudle(module);
    // The check refers to local variables and is registered outside the test, so it has to be
    // removed before they go. The guard is declared after them and therefore runs first, also when
    // an assertion ends the test early.
    const auto unset = qScopeGuard([&] {
        PelmoOutboxFailures::setDeliveredCheck(kKind, nullptr);
        hub->setMsgSenderMoudle(savedOutbox);
    });
    Window window;
    window.resize(Window::kPhoneWidth, Window::kPhoneHeight);
    window.makeKeyAndVisible();
    const auto seed = [&](const QString &title) {
        auto entry = PelmoMsgSenderModel::initWithObject(nullptr);
        entry->param = QString::fromUtf8(
            QJsonDocument(QJsonObject{{"itype", "1005"}, {"title", title}}).toJson(QJsonDocument::Compact));
        entry->msgType = kKind;
        // A send time makes the entry one that the server may hold; without it there would be
        // nothing to ask about.
        entry->sentAt = QDateTime::currentMSecsSinceEpoch() - 1000;
        entry->setUserMid(kMid);
        entry->setTransportStatus(2);
        EXPECT_TRUE(entry->inserToStorage());
        return entry->transportId();
    };

    for (const auto later : {PelmoOutboxFailures::Held::Yes, PelmoOutboxFailures::Held::No}) {
        SCOPED_TRACE(int(later));
        const qint64 id = seed(QStringLiteral("报价单"));
        asked = 0;
        // The first look-up gets no answer and the second gets this round's, so asked must go from
        // 1 to 2 without another call to offer.
        answers = {PelmoOutboxFailures::Held::Unknown, later};
        PelmoOutboxFailures::offer(&window, kMid);
        QTest::qWait(300);
        EXPECT_EQ(asked, 1);
        // Offering now could lead the member to send a second time what the server already has.
        EXPECT_FALSE(ScreenTestHelpers::visibleAlert(&window)) << "nothing offered while the server is not known";
        ASSERT_TRUE(waitUntil([&] { return asked == 2; }, 10000)) << "asked again";
        ScreenTestHelpers::settle();
        if (later == PelmoOutboxFailures::Held::Yes) {
            // Held by the server: the entry is marked as sent, the member sees no alert, and
            // nothing goes out again.
            EXPECT_EQ(stored(id)->transportStatus(), 3u);
            EXPECT_FALSE(ScreenTestHelpers::visibleAlert(&window));
        } else {
            ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleAlert(&window) != nullptr; }));
            EXPECT_TRUE(ScreenTestHelpers::visibleAlert(&window)->message().contains(QStringLiteral("报价单")));
            ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消"), &window));
            // Declining the offer leaves the entry failed; it is neither sent nor marked as
            // settled.
            EXPECT_EQ(stored(id)->transportStatus(), 2u);
        }
        // Clears the declined or settled entry, so that the second round starts with its own entry
        // alone.
        db()->deleteWithClass(QVRRecordClass::of<PelmoMsgSenderModel>(), QVRDBWhere());
    }
}
