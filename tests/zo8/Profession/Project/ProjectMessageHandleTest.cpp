/*
 * Feeds project messages to ProjectMessageHandle and checks what each leaves behind: stamps on the
 * message, the stored project or progress entry, the project's row and the one project entry in
 * the talk list. Most tests call handle() on a handler of their own, so the message itself is not
 * stored unless keep() does it. The last two go further, one through the engine with a batch and
 * one through a pull from the gateway. Many tests send an 806 first, because later messages are
 * judged by how they change the row it made.
 */
#include "ProjectFixture.h"

TEST_F(ProjectTest, TheHandlerTakesItsTypesOnlyAndStampsThem)
{
    ProjectMessageHandle handle;
    EXPECT_EQ(handle.moduleType(), 4);
    struct Case {
        int btype;
        bool taken;
        int category;  // after handling
    };
    // A refused type has to come out untouched: msgType stays at the 7 it was made with and
    // updateType at 0. Of the taken ones, 811 goes from 7 to 15 and 820 from 7 to 8, while 812 is
    // handed in as 8 below and must keep it.
    const QList<Case> cases{{806, true, 7},  {809, true, 7},  {813, true, 7},  {814, true, 7},  {815, true, 7},
                            {816, true, 7},  {818, true, 7},  {821, true, 7},  {811, true, 15}, {812, true, 8},
                            {820, true, 8},  {807, false, 7}, {808, false, 7}, {810, false, 7}, {817, false, 7},
                            {819, false, 7}, {805, false, 7}, {822, false, 7}, {704, false, 7}};
    for (const Case &c : cases) {
        // 820 and 812 concern a progress entry and the others a project, so the content has to fit
        // the type.
        const auto m = projectMessage(c.btype, c.btype == 820 || c.btype == 812 ? entryJson("55", "5501", "x")
                                                                                 : projectJson("55", "表格"));
        if (c.btype == 812)
            m->msgType = 8;
        EXPECT_EQ(handle.handle(m), c.taken) << c.btype;
        EXPECT_EQ(m->updateType, c.taken ? 16 : 0) << c.btype;
        EXPECT_EQ(m->msgType, c.category) << c.btype;
        EXPECT_EQ(m->couldInterMsgCenter, c.btype == 811) << c.btype;
        EXPECT_EQ(m->msgContentFromObject, c.btype == 820) << c.btype;
    }
}

TEST_F(ProjectTest, ANewProjectIsStoredAsASideCopyAndListed)
{
    ProjectMessageHandle handle;
    // Made before the message is handled, or the notice could be missed. Its arrival is waited for
    // further down, as it need not have come when handle() returns.
    NotificationLog added(ProjectMsgGroupData::kAddNotification);
    const auto m = projectMessage(806, projectJson("8000000123456", "新项目"));
    ASSERT_TRUE(handle.handle(m));
    EXPECT_EQ(m->belongId, QStringLiteral("8000000123456"));
    const auto rows = stored(QStringLiteral("8000000123456"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0]->temp);
    EXPECT_EQ(rows[0]->userMid(), kMid);
    // The key is member, project and the temp flag, here 10001+8000000123456+1. The listed row
    // ends in +0, so the two never share a key.
    EXPECT_EQ(rows[0]->primaryKeyValue(), kMid + QStringLiteral("+8000000123456+1"));
    const auto listed = row(QStringLiteral("8000000123456"));
    ASSERT_TRUE(listed);
    // The row is the member's ordinary row, not a second side copy.
    EXPECT_FALSE(listed->temp);
    EXPECT_EQ(listed->primaryKeyValue(), kMid + QStringLiteral("+8000000123456+0"));
    EXPECT_EQ(listed->lastMessage, ProjectModule::kPublishedText);
    // This is the project's cDate, not the time of handling; a change that has to make the row
    // uses the current time instead.
    EXPECT_EQ(listed->currentTime, QStringLiteral("1700000000000"));
    EXPECT_EQ(listed->title, QStringLiteral("新项目"));
    ASSERT_TRUE(waitUntil([&] { return added.objects.size() == 1; }));
    ASSERT_TRUE(projectEntry());
    EXPECT_EQ(projectEntry()->title, QStringLiteral("项目"));
    EXPECT_EQ(projectEntry()->lastMessage, ProjectModule::kPublishedText);

    // Content that is no record: taken and stamped, nothing stored.
    const auto broken = received(QStringLiteral("806"), "900", QStringLiteral("[1]"));
    ASSERT_TRUE(handle.handle(broken));
    EXPECT_EQ(broken->msgType, 7);
    EXPECT_TRUE(broken->belongId.isEmpty());
    EXPECT_EQ(db()->rowCount<ProjectData>(), 1);
}

TEST_F(ProjectTest, AChangeCarriesTheEventTextAndTheReminderSwitch)
{
    ProjectMessageHandle handle;
    // Makes the row with switch "1" and the old title, so the loop below works on an existing row.
    ASSERT_TRUE(handle.handle(projectMessage(806, projectJson("61", "旧名"))));
    struct Case {
        int category;
        int voiceType;
        QString remind;  // the row's switch afterwards
    };
    // Without a category the message passes no switch; with one voiceType 1
    // is "1", any other "2".
    const QList<Case> cases{{7, 2, "2"}, {0, 2, "1"}, {7, 1, "1"}, {7, 3, "2"}};
    // The project carries "1"; the message's switch, when it has one, wins.
    const QJsonObject changed = projectJson("61", "新名");
    for (const Case &c : cases) {
        const auto m = projectMessage(809, changed, c.category, c.voiceType);
        // The event text is meant for the row and the talk list entry; without it there would be
        // nothing to tell it from the project's title.
        m->setAlert(QStringLiteral("李娜修改了项目"));
        ASSERT_TRUE(handle.handle(m));
        EXPECT_EQ(m->belongId, QStringLiteral("61"));
        EXPECT_EQ(row("61")->pjRemind, c.remind) << c.category << " " << c.voiceType;
    }
    EXPECT_EQ(row("61")->title, QStringLiteral("新名"));
    EXPECT_EQ(row("61")->lastMessage, QStringLiteral("李娜修改了项目"));
    EXPECT_EQ(projectEntry()->lastMessage, QStringLiteral("李娜修改了项目"));
    // The side copy took the change; no second row of the project.
    ASSERT_EQ(stored("61").size(), 1);
    EXPECT_EQ(stored("61")[0]->title, QStringLiteral("新名"));

    // A completion of a project without a row makes one, timed now.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const auto done = projectMessage(813, projectJson("62", "完成的"));
    done->setAlert(QStringLiteral("李娜完成了项目"));
    ASSERT_TRUE(handle.handle(done));
    ASSERT_TRUE(row("62"));
    EXPECT_EQ(row("62")->lastMessage, QStringLiteral("李娜完成了项目"));
    EXPECT_GE(row("62")->currentTime.toLongLong(), before);
}

TEST_F(ProjectTest, ProgressIsStoredAsRootOrReplyAndShownOnItsRow)
{
    ProjectMessageHandle handle;
    ASSERT_TRUE(handle.handle(projectMessage(806, projectJson("71", "有进展"))));
    QJsonObject root = entryJson("71", "7101", "做完一半");
    // The nested reply names neither its project nor its root. It must still be found under
    // project 71 with prId 7101, so both have to be filled in from the entry around it.
    root.insert("childReplys", QJsonArray{QJsonObject{{"rpId", "7102"}, {"mid", "10003"}, {"content", "好"}}});
    // Category 8 with voiceType 2: a progress message passes the reminder switch on too, turning
    // the row's "1" into "2".
    const auto m = projectMessage(820, root, 8, 2);
    ASSERT_TRUE(handle.handle(m));
    EXPECT_EQ(m->belongId, QStringLiteral("71"));
    EXPECT_EQ(row("71")->lastMessage, QStringLiteral("做完一半"));
    // The entry's cDate; the project's own ends in 000.
    EXPECT_EQ(row("71")->currentTime, QStringLiteral("1700000000500"));
    EXPECT_EQ(row("71")->pjRemind, QStringLiteral("2"));
    // No prId, or "0": a root; anything else a reply that keeps its ids.
    QJsonObject bare = entryJson("71", "7103", "无上级");
    bare.remove("prId");
    ASSERT_TRUE(handle.handle(projectMessage(820, bare, 8)));
    QJsonObject reply = entryJson("71", "7104", "回复");
    reply.insert("prId", "7101");
    ASSERT_TRUE(handle.handle(projectMessage(820, reply, 8)));
    // Keyed by rpId so that the checks do not hang on the order of the rows. Four are expected:
    // 7101 with its nested 7102, then 7103 and 7104.
    QHash<QString, std::shared_ptr<ProjectProgressData>> byId;
    for (const auto &e : progressRows("71"))
        byId.insert(e->rpId, e);
    ASSERT_EQ(byId.size(), 4);
    EXPECT_TRUE(byId["7101"]->root);
    EXPECT_FALSE(byId["7102"]->root);
    EXPECT_EQ(byId["7102"]->prId, QStringLiteral("7101"));
    EXPECT_TRUE(byId["7103"]->root);
    EXPECT_FALSE(byId["7104"]->root);
    EXPECT_EQ(byId["7104"]->prId, QStringLiteral("7101"));
    // A reply sets the row's text just as a root does; the last one handled wins.
    EXPECT_EQ(row("71")->lastMessage, QStringLiteral("回复"));
}

TEST_F(ProjectTest, ADeletedEntryGoesOnlyFromTheLoginMembersCopies)
{
    ProjectMessageHandle handle;
    ASSERT_TRUE(handle.handle(projectMessage(820, entryJson("81", "8101", "要删的"), 8)));
    // The same entry id on another member's copy, and in another project.
    auto others = entryOf(entryJson("81", "8101", "别人的"));
    others->root = true;
    others->setUserMid(QStringLiteral("10002"));
    // The qualified call runs the base's insert even if the class overrides it, so the copy is
    // stored with the member and flags set here.
    ASSERT_TRUE(others->BaseData::inserToStorage());
    auto elsewhere = entryOf(entryJson("82", "8101", "别的项目"));
    elsewhere->setUserMid(kMid);
    elsewhere->local = true;  // a distinct key beside the first
    ASSERT_TRUE(elsewhere->BaseData::inserToStorage());
    // A deletion carries no more than the two ids. Both must be used, together with the login
    // member: going by rpId alone would remove all three copies.
    const auto m = projectMessage(812, QJsonObject{{"rpId", "8101"}, {"pjId", "81"}}, 8);
    ASSERT_TRUE(handle.handle(m));
    EXPECT_EQ(m->msgType, 8);
    // Searches by entry id across members and projects. Of the three copies the login member's in
    // project 81 is gone; by key, 10001's copy in project 82 comes before 10002's.
    const auto left = db()->search<ProjectProgressData>(QVRDBWhere(QStringLiteral("rpId=?"), {"8101"}),
                                                        QStringLiteral("primaryKey"));
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0]->userMid(), QStringLiteral("10001"));
    EXPECT_EQ(left[0]->pjId, QStringLiteral("82"));
    EXPECT_EQ(left[1]->userMid(), QStringLiteral("10002"));
}

TEST_F(ProjectTest, ADeletedProjectLeavesTheListUntilItsNextChange)
{
    ProjectMessageHandle handle;
    const auto created = projectMessage(806, projectJson("91", "将删除"));
    ASSERT_TRUE(handle.handle(created));
    // Stored after handling, so that it carries the belongId the handler sets. This gives the
    // project one unread message for the deletion to clear.
    keep(created);
    ASSERT_EQ(db()->rowCount<PelmoMsgReceivedModel>(ProjectMsgGroupData::unreadWhere("91")), 1);
    NotificationLog deleted(ProjectMsgGroupData::kDeleteNotification);
    const auto m = projectMessage(811, projectJson("91", "将删除"));
    ASSERT_TRUE(handle.handle(m));
    EXPECT_EQ(m->msgType, 15);
    EXPECT_TRUE(m->couldInterMsgCenter);
    EXPECT_FALSE(row("91"));
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(ProjectMsgGroupData::unreadWhere("91")), 0);
    ASSERT_TRUE(waitUntil([&] { return deleted.objects.size() == 1; }));
    // The notice carries the bare project id, not a record: the row is already gone by the time it
    // is heard.
    EXPECT_EQ(deleted.objects.first(), QVariant(QStringLiteral("91")));
    EXPECT_EQ(stored("91").size(), 1);  // the record itself stays
    // No second 806 is sent. A restart has to bring the row back by itself and give it its own
    // event text.
    const auto again = projectMessage(814, projectJson("91", "又回来了"));
    again->setAlert(QStringLiteral("重启了项目"));
    ASSERT_TRUE(handle.handle(again));
    ASSERT_TRUE(row("91"));
    EXPECT_EQ(row("91")->lastMessage, QStringLiteral("重启了项目"));
}

TEST_F(ProjectTest, APulledGroupIsWrittenInOneTransactionAndSeesItsOwnRows)
{
    // One pull as the engine groups it: a new project, progress on it and
    // on a project known only by its side copy, and a change.
    auto side = projectOf(projectJson("1202", "旁存"));
    side->temp = true;
    ASSERT_TRUE(side->inserToStorage());
    QJsonArray list;
    int sendNo = 7000;
    // Numbers run from 7001 to 7005 in the order of the calls, and the text of each message
    // carries its number, so a stored text tells which message wrote it.
    const auto add = [&](int btype, const QJsonObject &content, int category) {
        list.append(QJsonObject{{"send_no", QString::number(++sendNo)}, {"btype", QString::number(btype)},
                                {"content", json(content)}, {"warn_type", 1}, {"voiceType", 1},
                                {"warn_content", QStringLiteral("第%1条").arg(sendNo)}, {"msgType", category},
                                {"gmtCreate", QString::number(1700000000000LL + sendNo)}, {"coId", "20001"}});
    };
    // The two entries that follow need the row this message makes, though the batch is not yet
    // committed. The closing 813 is number 7005, so its text must be the one that remains on 1201
    // and in the talk list.
    add(806, projectJson("1201", "成批"), 7);
    add(820, entryJson("1201", "1301", "一", "1700000001000"), 8);
    add(820, entryJson("1201", "1302", "二", "1700000002000"), 8);
    add(820, entryJson("1202", "1303", "旁存的进展", "1700000003000"), 8);
    add(813, projectJson("1201", "成批"), 7);
    NotificationLog entries(PelmoMsgGroupData::kAddNotification);
    NotificationLog rows(ProjectMsgGroupData::kAddNotification);
    const QString acknowledged = engine()->handleMessages(
        *PelmoMsgReceiveModule::messagesFromList(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))));
    // The numbers to acknowledge come back joined by commas, here five for five messages.
    EXPECT_EQ(acknowledged.split(QLatin1Char(',')).size(), 5);
    EXPECT_EQ(db()->rowCount<ProjectMsgGroupData>(), 2);
    // Two rows were added, for 1201 and 1202, but a single talk list entry, although all five
    // messages touch it.
    ASSERT_TRUE(waitUntil([&] { return rows.objects.size() == 2 && entries.objects.size() == 1; }));
    EXPECT_EQ(db()->rowCount<ProjectProgressData>(), 3);
    // The title of 1202 was found in the side copy, so nothing had to be asked of the gateway.
    EXPECT_EQ(gateway.requests(850).size(), 0);
    EXPECT_EQ(row("1201")->lastMessage, QStringLiteral("第7005条"));
    EXPECT_EQ(row("1202")->title, QStringLiteral("旁存"));
    // Plain SQL reads what is in the tables, where a record fetched through the classes might not
    // show that the last write reached them.
    const auto storedText = [](const char *sql) { return db()->executeScalarWithSQL(QString::fromLatin1(sql), {}, QString()); };
    EXPECT_EQ(storedText("select lastMessage from PelmoMsgGroupData where dataType=4"), QStringLiteral("第7005条"));
    EXPECT_EQ(storedText("select count(*) from PelmoMsgGroupData where dataType=4"), QStringLiteral("1"));
    EXPECT_EQ(storedText("select lastMessage from ProjectMsgGroupData where pjId='1202'"), QStringLiteral("旁存的进展"));
    // Four of the five belong to 1201: the new project, two entries and the completion. The entry
    // on 1202 is not counted.
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(ProjectMsgGroupData::unreadWhere(QStringLiteral("1201"))), 4);
}

TEST_F(ProjectTest, AMemberAddedToAColleaguesNewProjectReadsTheInvitationNotTheStartersWords)
{
    // Clears what is waiting, so that the second pull brings what the new project causes.
    pull(kMid);  // what the world holds for him at start
    // lina starts a project with zhangwei among its members.
    const QJsonObject made = projectsGateway->apply(
        {{"action", "create"}, {"from", "10002"}, {"title", QStringLiteral("展会筹备")}, {"members", QJsonArray{kMid}}});
    ASSERT_EQ(made.value("ret").toInt(), 0);
    pull(kMid);
    // The gateway picks the id of the new project, so it is read from the answer.
    const auto listed = row(made.value("pjId").toString());
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->title, QStringLiteral("展会筹备"));
    // The text names who invited him and the project's title, unlike kPublishedText, which a new
    // project shows in the test of the side copy above.
    EXPECT_EQ(listed->lastMessage, QStringLiteral("李娜邀请你加入项目：展会筹备"));
    EXPECT_EQ(projectEntry()->lastMessage, listed->lastMessage);
}
