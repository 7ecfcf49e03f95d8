// The project progress tab against the gateway: the stored feed then the
// server's first page, a refused first page keeping the stored rows, paging
// sizes and ids, following the outbox as entries are published (a root
// listed once, a reply under its root, a reload when the root is missing),
// deletes (local, refused and restored, an id above 2^31) and the banner.
// The login member (zhangwei) is the office project's principal.

#include "../ProjectFixture.h"
#include "../../../ChosenFontSizeFixture.h"
#include "../../ProgressTestSupport.h"

#include "Profession/Project/Progress/ProjectDetailProgressViewController.h"
#include "Profession/Project/Progress/ProjectProgressChildTableViewCell.h"
#include "Profession/Project/Progress/ProjectProgressRootTableViewCell.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "Profession/Project/Progress/ProjectReplyProgressViewController.h"
#include "Profession/Voice/VoiceRegistration.h"
#include "Profession/Voice/ZTVoiceBubbleView.h"
#include "Profession/Voice/ZTVoicePlayCollectionViewCell.h"

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Message/MessageCentre/PelmoMessageViewController.h"
#include "Profession/Message/MessageCentre/PelmoMsgCells.h"
#include "Profession/Message/MessageRegistration.h"
#include "Profession/Share/Feed/CellUnreadMsg.h"
#include "Image/CacheImageView.h"
#include "component/control/attach/AvatarImageView.h"
#include "ui/Label.h"
#include "GatewayValues.h"
#include "TestSupport.h"

#include "UIKit/QVRTextView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QTest>
#include <QtMath>

class ProjectProgressTabTest : public ProgressPeopleTest<ProjectTest> {
protected:
    using Entry = ProjectDetailProgressViewController::Entry;
    using Entries = ProjectDetailProgressViewController::Entries;


    // The tab as the container shows it: the stored feed, then page one.
    ProjectDetailProgressViewController *openTab(const QString &pjId = kOffice)
    {
        auto *tab = qobject_cast<ProjectDetailProgressViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(ProjectDetailProgressViewController::kIdentifier));
        EXPECT_TRUE(tab);
        tab->setPjId(pjId);
        tab->setProject(RecordJson::decode<ProjectData>(json(projectsGateway->project(pjId))));
        UIViewControllerPelmo::setCoId(tab, kCoId);
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->setRootViewController(new NavigationController(tab));
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        QPointer<ProjectDetailProgressViewController> target(tab);
        tab->loadDataFromDB(QVariant(), [target](const QVariant &) {
            if (target)
                target->loadDataFromService(QVariant(), nullptr);
        });
        return tab;
    }
    static QStringList texts(const ProjectDetailProgressViewController *tab)
    {
        QStringList out;
        for (const Entry &e : tab->progressDatas().value_or(Entries()))
            out.append(e->content);
        return out;
    }
    bool served(qsizetype pages) const { return gateway.requests(808).size() >= pages; }

    struct ReplyRow {
        QString drawn;     // title and text as the row draws them
        int lines = 0;     // lines of its layout
        bool cut = false;  // lines left out, or drawn outside the row
    };
    // The reply rows of the shown entry `rpId`, as the list draws them.
    static QList<ReplyRow> replyRows(ProjectDetailProgressViewController *tab, const QString &rpId)
    {
        ScreenTestHelpers::settle();
        QList<ReplyRow> out;
        const Entries entries = tab->progressDatas().value_or(Entries());
        int row = -1;
        for (int i = 0; i < entries.size(); ++i)
            if (entries.at(i)->rpId == rpId)
                row = i;
        tab->tableView()->scrollToRow(IndexPath{1, qMax(row, 0)});
        ScreenTestHelpers::settle();
        auto *root = row < 0 ? nullptr
                             : qobject_cast<ProjectProgressRootTableViewCell *>(tab->tableView()->cellForRow(IndexPath{1, row}));
        TableView *replies = root ? root->tableReply() : nullptr;
        for (int i = 0; replies && i < replies->numberOfRowsInSection(0); ++i) {
            auto *cell = qobject_cast<ProjectProgressChildTableViewCell *>(replies->cellForRow(IndexPath{0, i}));
            const auto match = cell ? cell->content()->match() : nullptr;
            if (!match)
                continue;
            const int limit = cell->content()->numberOfLines();
            const QRect label = cell->content()->geometry();
            out.append(ReplyRow{match->attrString().string(), match->numberOfTotalLines(),
                                (limit != 0 && match->numberOfTotalLines() > limit) || label.height() < qCeil(match->height())
                                    || label.bottom() >= replies->rectForRow(IndexPath{0, i}).height()});
        }
        return out;
    }

};

TEST_F(ProjectProgressTabTest, TheServersPageReplacesTheStoredFeedButARefusalKeepsIt)
{
    auto *tab = openTab();
    // The world's two entries and the one waiting in the inbox, newest first.
    ASSERT_TRUE(waitUntil([&] { return tab->progressDatas() && tab->progressDatas()->size() == 3; }));
    const GatewayRequest page = gateway.requests(808).first();
    EXPECT_EQ(page.value("pjId"), kOffice);
    EXPECT_EQ(page.value("size"), QStringLiteral("14"));
    EXPECT_EQ(page.value("prViewType"), QStringLiteral("2"));
    EXPECT_EQ(texts(tab).first(), QStringLiteral("水电改造已完成"));
    const Entry withReplies = tab->progressDatas()->last();
    EXPECT_EQ(withReplies->replys.value_or(Entries()).size(), 2);
    // The last entry's id pages on.
    EXPECT_EQ(tab->nextId().toLongLong(), withReplies->rpId.toLongLong());

    // Another visit: the store shows the same at once; a refused first page
    // leaves both the rows shown and the rows stored.
    gateway.on(808, [](const GatewayRequest &) { return QJsonObject{{"ret", -5}, {"msg", "稍后再试"}}; });
    const QStringList before = texts(tab);
    auto *again = openTab();
    ASSERT_TRUE(waitUntil([&] { return served(2); }));
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("稍后再试"); }));
    EXPECT_EQ(texts(again), before);
    EXPECT_EQ(progressRows(kOffice).size(), 3 + 2);
}

TEST_F(ProjectProgressTabTest, PagesFollowTheScreenWidthAndALocalLastEntryEndsPaging)
{
    const struct {
        int width;
        int size;
    } cases[] = {{320, 14}, {375, 14}, {414, 20}};
    for (const auto &c : cases)
        EXPECT_EQ(ProjectDetailProgressViewController::pageSize(c.width), c.size) << c.width;

    auto older = entryOf(entryJson(kOffice, "8100000002", "早"));
    auto newer = entryOf(entryJson(kOffice, "8100000009", "晚"));
    Entries byId{older, newer};
    ProjectDetailProgressViewController::sortEntries(byId, false);
    EXPECT_EQ(byId, Entries({newer, older}));
    // Pending entries have no id yet: their transport ids decide.
    auto sentFirst = entryOf(entryJson(kOffice, "", "先发"));
    sentFirst->relateTransportId = 5;
    auto sentLater = entryOf(entryJson(kOffice, "", "后发"));
    sentLater->relateTransportId = 9;
    Entries pending{sentFirst, sentLater};
    ProjectDetailProgressViewController::sortEntries(pending, false);
    EXPECT_EQ(pending, Entries({sentLater, sentFirst}));
}

TEST_F(ProjectProgressTabTest, PublishedEntriesShowAtOnceAndOnlyOnce)
{
    auto *tab = openTab();
    ASSERT_TRUE(waitUntil([&] { return tab->progressDatas() && tab->progressDatas()->size() == 3; }));
    tab->addDynamicAction();
    ScreenTestHelpers::settle();
    auto *composer = qobject_cast<ProjectReplyProgressViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->pjId(), kOffice);
    composer->textView()->setPlainText(QStringLiteral("地板已铺好"));
    composer->publicAction();
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(820).isEmpty(); }, 20000));
    ASSERT_TRUE(waitUntil([&] {
        return db()->search<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("msgType=10 and transportStatus=3"))).size() == 1;
    }, 20000));
    // Sent, it comes back with the server's page under its own id, once.
    ASSERT_TRUE(waitUntil([&] { return !tab->progressDatas()->first()->local && tab->progressDatas()->size() == 4; }, 20000));
    EXPECT_EQ(texts(tab).count(QStringLiteral("地板已铺好")), 1);
    EXPECT_EQ(texts(tab).first(), QStringLiteral("地板已铺好"));
    EXPECT_FALSE(tab->progressDatas()->first()->rpId.isEmpty());

    // A reply to the world's first entry hangs under it, above the older
    // replies: they show newest first.
    const Entry root = tab->progressDatas()->last();
    tab->reply(root);
    ScreenTestHelpers::settle();
    composer = qobject_cast<ProjectReplyProgressViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_TRUE(composer);
    composer->textView()->setPlainText(QStringLiteral("收到"));
    composer->publicAction();
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(820).size() == 2; }, 20000));
    ASSERT_TRUE(waitUntil([&] {
        const Entries replies = root->replys.value_or(Entries());
        return replies.size() == 3 && replies.first()->content == QStringLiteral("收到");
    }, 20000));

    // A reply whose root is not listed reloads the first page.
    const qsizetype pages = gateway.requests(808).size();
    auto stray = std::make_shared<PelmoMsgSenderModel>();
    stray->msgType = 10;
    stray->setTransportId(987654);
    stray->entity = json(QJsonObject{{"pjId", kOffice}, {"prId", "8199999999"}, {"root", false}, {"content", "迷路的回复"}});
    tab->appendProgress(stray);
    EXPECT_TRUE(waitUntil([&] { return served(pages + 1); }));
}

TEST_F(ProjectProgressTabTest, DeletesGoToTheServerWholeAndARefusalBringsTheEntryBack)
{
    auto *tab = openTab();
    // The server's first page shown, not only the stored feed: a page
    // arriving after a delete lists what the server had before it.
    ASSERT_TRUE(waitUntil([&] {
        return tab->progressDatas() && tab->progressDatas()->size() == 3
               && UIViewControllerPelmo::dataSource(tab) == UIViewControllerPelmo::kDataSourceServer;
    }));

    // Refused: the entry comes back from the store, with the server's words.
    const FakeGateway::RawHandler deleting = gateway.rawHandler(812);
    gateway.on(812, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "没有权限删除该进展"}}; });
    const Entry first = tab->progressDatas()->first();
    tab->deleteProgress(first);
    EXPECT_EQ(tab->progressDatas()->size(), 2);
    ASSERT_TRUE(waitUntil([&] { return tab->progressDatas()->size() == 3; }));
    EXPECT_EQ(gateway.requests(812).last().value("rpId"), first->rpId);
    EXPECT_GT(first->rpId.toLongLong(), qint64(1) << 31);

    // Accepted: gone from the list, the store and the server.
    gateway.onRaw(812, deleting);
    const Entry entry = tab->progressDatas()->first();
    tab->deleteProgress(entry);
    ASSERT_TRUE(waitUntil([&] { return progressRows(kOffice).size() == 4; }));
    EXPECT_EQ(tab->progressDatas()->size(), 2);
    EXPECT_EQ(projectsGateway->progressOf(kOffice).size(), 2);

    // A pending root goes with its outbox record, and nothing is asked.
    const qsizetype asked = gateway.requests(812).size();
    auto record = std::make_shared<PelmoMsgSenderModel>();
    record->msgType = 10;
    record->belongId = kOffice;
    record->setUserMid(kMid);
    record->setTransportId(424242);
    record->setTransportStatus(2);
    record->entity = json(QJsonObject{{"pjId", kOffice}, {"root", true}, {"content", "没发出去"}, {"mid", kMid}});
    ASSERT_TRUE(db()->insertToDB(record));
    tab->appendProgress(record);
    ASSERT_EQ(texts(tab).first(), QStringLiteral("没发出去"));
    tab->deleteProgress(tab->progressDatas()->first());
    EXPECT_FALSE(texts(tab).contains(QStringLiteral("没发出去")));
    EXPECT_TRUE(db()->search<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("transportId=424242"))).isEmpty());
    ScreenTestHelpers::settle();
    EXPECT_EQ(gateway.requests(812).size(), asked);
}

TEST_F(ProjectProgressTabTest, TheBannerCountsTheProjectsUnreadNotices)
{
    for (int i = 0; i < 3; ++i) {
        auto m = projectMessage(820, entryJson(kOffice, QString::number(8100000100LL + i), "新进展"), 8);
        m->belongId = kOffice;
        keep(m);
    }
    auto *tab = openTab();
    ASSERT_TRUE(waitUntil([&] { return tab->progressDatas() && !tab->progressDatas()->isEmpty(); }));
    EXPECT_EQ(tab->unreadCount(), 3);
    EXPECT_EQ(tab->numberOfRowsInSection(tab->tableView(), 0), 1);
}

TEST_F(ProjectProgressTabTest, TheBannerOpensTheUnreadNoticesWithTheirAuthorsNameAndAvatar)
{
    registerMessageScreens();
    // lina has an avatar; she and wangqiang reported progress on the office.
    ASSERT_NO_FATAL_FAILURE(giveAvatar(QStringLiteral("10002"), QStringLiteral("lina_logo")));
    const struct {
        QString from;
        QString rpId;
        QString at;
    } notices[] = {{"10002", "8100000201", "3000"}, {"10003", "8100000202", "2000"}};
    for (const auto &n : notices) {
        QJsonObject entry = entryJson(kOffice, n.rpId, "样板间已验收");
        entry["mid"] = n.from;
        auto m = projectMessage(820, entry, 8);
        m->belongId = kOffice;
        m->gmtCreate = n.at;
        m->setCoId(kCoId);
        keep(m);
    }
    auto *tab = openTab();
    ASSERT_TRUE(waitUntil([&] { return tab->progressDatas() && !tab->progressDatas()->isEmpty(); }));
    ScreenTestHelpers::settle();
    ASSERT_NO_FATAL_FAILURE(expectBannerOpensSenders(tab->tableView(), window.get(), QStringLiteral("2条新消息"),
                                                     {QStringLiteral("李娜"), QStringLiteral("王强")},
                                                     {QStringLiteral("lina_logo"), QString()}));
    // Read once opened: the tab below has no banner left.
    EXPECT_EQ(tab->unreadCount(), 0);
    EXPECT_EQ(tab->numberOfRowsInSection(tab->tableView(), 0), 0);
}

TEST(ProjectProgressRows, MentionTokensReadAsNames)
{
    // Entries from the server carry the tokens the composer sent.
    expectMentionTokensReadAsNames<ProjectProgressData, ProjectProgressRootTableViewCell, ProjectProgressChildTableViewCell>(
        QStringLiteral("@[王强:wangqiang] 样板间已验收，@[工程部：12] 跟进"),
        QStringLiteral("@王强 样板间已验收，@工程部 跟进"));
}

TEST_F(ProjectProgressTabTest, RowsAreAsTallAsTheirEntryAndItsReplies)
{
    auto *tab = openTab();
    ASSERT_TRUE(waitUntil([&] { return tab->progressDatas() && tab->progressDatas()->size() == 3 && served(1); }));
    const Entries entries = *tab->progressDatas();
    const int section = 1;  // the banner is section 0
    for (int row = 0; row < entries.size(); ++row) {
        const Entry &e = entries.at(row);
        SCOPED_TRACE(e->content.toStdString());
        EXPECT_EQ(tab->heightForRow(tab->tableView(), IndexPath{section, row}),
                  qCeil(ProjectProgressRootTableViewCell::calculate(*e)));
    }
    // Replies add a gap above the block, a gap inside it and each reply's own height.
    const Entry withReplies = entries.last();
    const Entries replies = withReplies->replys.value_or(Entries());
    ASSERT_EQ(replies.size(), 2);
    auto alone = std::make_shared<ProjectProgressData>(*withReplies);
    alone->replys = Entries();
    float block = 0;
    for (const Entry &r : replies)
        block += ProjectProgressChildTableViewCell::calculate(*r);
    EXPECT_FLOAT_EQ(ProjectProgressRootTableViewCell::calculate(*withReplies),
                    ProjectProgressRootTableViewCell::calculate(*alone) + 7 + 7 + block);
    EXPECT_GT(block, 0);
}

TEST_F(ProjectProgressTabTest, ATapOnAVoiceBubblePlaysItsEntry)
{
    VoiceRegistration::registerAttachmentCell();
    auto *tab = openTab();
    ASSERT_TRUE(waitUntil([&] { return tab->progressDatas() && tab->progressDatas()->size() == 3 && served(1); }));
    ScreenTestHelpers::settle();
    ZTVoicePlayCollectionViewCell *voice = nullptr;
    for (auto *cell : tab->findChildren<ZTVoicePlayCollectionViewCell *>())
        if (cell->isVisible())
            voice = cell;
    ASSERT_TRUE(voice);
    ASSERT_TRUE(voice->data);
    const int t = int(voice->data->playTime);
    // The bubble is sized against the place its grid gives it.
    EXPECT_EQ(voice->backView()->width(), qMin(4 * t + 50 - t * t / 30, voice->width() - 53));
    // Playing starts with asking where the entry's voice file lies.
    const QString key = voice->data->voiceKeyFilesDescription();
    ASSERT_FALSE(key.isEmpty());
    const auto asked = [&] {
        for (const auto &request : gateway.requests(10000))
            if (request.value("urls") == key)
                return true;
        return false;
    };
    EXPECT_FALSE(asked());
    const QPoint at = voice->backView()->mapTo(window.get(), voice->backView()->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(waitUntil(asked));
}

TEST_F(ProjectProgressTabTest, RepliesShowNewestFirstFromTheServerAndFromTheStoreAlike)
{
    const auto replies = [](const ProjectDetailProgressViewController *tab) {
        QStringList out;
        for (const Entry &root : tab->progressDatas().value_or(Entries()))
            for (const Entry &reply : root->replys.value_or(Entries()))
                out.append(reply->content);
        return out;
    };
    auto *tab = openTab();
    ASSERT_TRUE(waitUntil([&] { return served(1) && tab->progressDatas() && replies(tab).size() == 2; }));
    const Entry root = tab->progressDatas()->last();
    for (const char *text : {"第一条回复", "第二条回复"})
        ASSERT_EQ(projectsGateway->apply(QJsonObject{{"action", "progress"}, {"pjId", kOffice}, {"from", "10003"},
                                                     {"rpId", root->rpId}, {"text", QString::fromUtf8(text)}})
                      .value("ret")
                      .toInt(),
                  0);
    tab->loadDataFromService(QVariant(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return served(2) && replies(tab).size() == 4; }));
    const QStringList fromServer = replies(tab);
    EXPECT_EQ(fromServer.mid(0, 2), (QStringList{"第二条回复", "第一条回复"}));

    // A later visit whose first page is refused shows what the store read.
    gateway.on(808, [](const GatewayRequest &) { return QJsonObject{{"ret", -5}, {"msg", "稍后再试"}}; });
    auto *again = openTab();
    ASSERT_TRUE(waitUntil([&] { return served(3); }));
    ScreenTestHelpers::settle();
    EXPECT_EQ(replies(again), fromServer);
}

// A reply whose answer was lost on the way back is asked of the server,
// which holds it: it settles as sent under its entry, never marked failed,
// and the server holds it once.
TEST_F(ProjectProgressTabTest, AReplyWithItsAnswerLostSettlesAsSentAndReachesTheServerOnce)
{
    gateway.loseAnswers(820);
    auto *tab = openTab();
    ASSERT_TRUE(waitUntil([&] { return served(1) && tab->progressDatas() && tab->progressDatas()->size() == 3; }));
    ScreenTestHelpers::settle();
    TableView *table = tab->tableView();
    const QString answered = tab->progressDatas()->first()->rpId;
    ASSERT_TRUE(ScreenTestHelpers::pressButton(table->cellForRow(IndexPath{1, 0}), QStringLiteral("btnReply")));
    ScreenTestHelpers::settle();
    auto *composer = qobject_cast<ProjectReplyProgressViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_TRUE(composer);
    const QString text = QStringLiteral("样品已寄出");
    ASSERT_TRUE(ScreenTestHelpers::typeText(composer->textView(), text));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(composer->navigationController(), QStringLiteral("发送")));
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(820).size() == 1; }, 20000));

    const auto onServer = [&] { return GatewayValues::repliesHolding(projectsGateway->progressOf(kOffice), text); };
    // The reply rows of the answered entry as the list shows them.
    const auto shown = [&](QStringList *failed) {
        QStringList out;
        ScreenTestHelpers::settle();
        const Entries entries = tab->progressDatas().value_or(Entries());
        int row = -1;
        for (int i = 0; i < entries.size(); ++i)
            if (entries.at(i)->rpId == answered)
                row = i;
        auto *root = row < 0 ? nullptr : qobject_cast<ProjectProgressRootTableViewCell *>(table->cellForRow(IndexPath{1, row}));
        TableView *replies = root ? root->tableReply() : nullptr;
        if (!replies)
            return out;
        for (int i = 0; i < replies->numberOfRowsInSection(0); ++i) {
            auto *cell = qobject_cast<ProjectProgressChildTableViewCell *>(replies->cellForRow(IndexPath{0, i}));
            if (!cell || !cell->workData())
                continue;
            out << cell->workData()->content;
            if (cell->failedLabel()->isVisibleTo(cell))
                *failed << cell->workData()->content;
        }
        return out;
    };
    QStringList failed;
    ASSERT_TRUE(waitUntil([&] {
        failed.clear();
        const auto sent = db()->search<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("msgType=10 and transportStatus=3")));
        return onServer() == 1 && sent.size() == 1 && shown(&failed).count(text) == 1;
    }, 20000)) << shown(&failed).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(failed.isEmpty()) << failed.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(gateway.requests(820).size(), 1);
    EXPECT_TRUE(db()->search<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("msgType=10 and transportStatus=2"))).isEmpty());
}

// A reply row draws every line its height was measured for, at every size:
// at 特大 a reply over two lines showed its first line ending in "…" above
// an empty one.
TEST_F(ProjectProgressTabTest, AReplyRowDrawsItsWholeTextAtEverySize)
{
    const QString rootId = projectsGateway->apply(QJsonObject{{"action", "progress"}, {"pjId", kOffice}, {"from", "10001"},
                                                              {"text", "张伟造价进展"}})
                               .value("rpId")
                               .toString();
    const QString text = QStringLiteral("李娜造价回复 丢失的两张图纸已经补齐");
    ASSERT_EQ(projectsGateway->apply(QJsonObject{{"action", "progress"}, {"pjId", kOffice}, {"from", "10002"}, {"text", text}, {"rpId", rootId}})
                  .value("ret")
                  .toInt(),
              0);
    ChosenFontSize chosen;
    for (const FontSizeCase &size : kFontSizes) {
        SCOPED_TRACE(size.name);
        chosen.set(size.size);
        auto *tab = openTab();
        ASSERT_TRUE(waitUntil([&] { return served(1) && tab->progressDatas() && tab->progressDatas()->size() == 4; }));
        const QList<ReplyRow> rows = replyRows(tab, rootId);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_TRUE(rows.first().drawn.endsWith(text)) << rows.first().drawn.toStdString();
        EXPECT_FALSE(rows.first().cut) << rows.first().lines << " lines";
        if (size.size == 22) {
            EXPECT_GT(rows.first().lines, 1) << "the case needs a reply over two lines";
        }
        window.reset();
        ScreenTestHelpers::settle();
    }
}

// A reply waiting to be sent (the server away) reads as it will once sent:
// "张伟回复李娜:…", not "张伟:…".
TEST_F(ProjectProgressTabTest, AWaitingReplyNamesWhomItAnswersAsASentOneDoes)
{
    auto *tab = openTab();
    ASSERT_TRUE(waitUntil([&] { return served(1) && tab->progressDatas() && tab->progressDatas()->size() == 3; }));
    ScreenTestHelpers::settle();
    const Entry answered = tab->progressDatas()->first();
    ASSERT_EQ(answered->mid, QStringLiteral("10002"));
    const quint16 port = gateway.port();
    gateway.stop();
    ASSERT_TRUE(ScreenTestHelpers::pressButton(tab->tableView()->cellForRow(IndexPath{1, 0}), QStringLiteral("btnReply")));
    ScreenTestHelpers::settle();
    auto *composer = qobject_cast<ProjectReplyProgressViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_TRUE(composer);
    const QString text = QStringLiteral("材料明早送到");
    ASSERT_TRUE(ScreenTestHelpers::typeText(composer->textView(), text));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(composer->navigationController(), QStringLiteral("发送")));
    const QString expected = QStringLiteral("张伟回复李娜:") + text;
    QStringList drawn;
    EXPECT_TRUE(waitUntil([&] {
        drawn.clear();
        for (const ReplyRow &row : replyRows(tab, answered->rpId))
            drawn << row.drawn;
        return drawn.contains(expected);
    }, 20000)) << drawn.join(QLatin1Char('|')).toStdString();
    // Drawn while still on its way: the server comes back only once the
    // send has failed, or a slow machine delivers it to the new server.
    ASSERT_TRUE(waitUntil([&] {
        return !db()->search<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("msgType=10 and transportStatus=2"))).isEmpty();
    }, 20000));

    // The server back and the feed pulled: the failed reply, which the
    // server never had, stays under its entry to be sent again.
    ASSERT_TRUE(gateway.start(port));
    const qsizetype pages = gateway.requests(808).size();
    tab->loadDataFromService(QVariant(), nullptr);
    // The page's entries are new objects once it is applied.
    ASSERT_TRUE(waitUntil([&] {
        return served(pages + 1) && tab->progressDatas() && !tab->progressDatas()->isEmpty()
               && tab->progressDatas()->first() != answered;
    }));
    ScreenTestHelpers::settle();
    drawn.clear();
    for (const ReplyRow &row : replyRows(tab, answered->rpId))
        drawn << row.drawn;
    EXPECT_TRUE(drawn.contains(expected)) << drawn.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(gateway.requests(820).isEmpty()) << "sent again only when asked";
}
