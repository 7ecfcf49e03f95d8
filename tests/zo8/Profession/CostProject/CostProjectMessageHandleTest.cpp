// The cost-project handler and module: which messages it takes and how it
// files them, the "咨询项目" entry and rows with their unread counts, and
// look-ups and deletes that stay with the login member.

#include "CostProjectFixture.h"

#include "Profession/Project/Model/ProjectProgressData.h"

// Calls the handler directly, without the engine. 1007 and 1019 lie just outside the range 1008 to
// 1018 and pin both of its ends.
TEST_F(CostProjectTest, TheHandlerTakesItsTypesAndFilesThem)
{
    CostProjectMessageHandle handle;
    EXPECT_EQ(handle.moduleType(), 7);
    struct Case {
        int btype;
        bool taken;
        int category;
    };
    // The last column is the category after handling. 1010 comes in as 9 and must leave as 15,
    // while types that are not taken keep their 9.
    const QList<Case> cases{{1008, true, 9},  {1009, true, 9},   {1010, true, 15},  {1011, true, 9},  {1012, true, 10},
                            {1013, true, 9},  {1014, true, 9},   {1015, true, 10},  {1016, true, 9},  {1017, true, 9},
                            {1018, true, 9},  {1007, false, 9},  {1019, false, 9},  {1001, false, 9}, {820, false, 9}};
    for (const Case &c : cases) {
        const bool entry = c.btype == 1015 || c.btype == 1012;
        // Entries get an id of their own from the type: 1015 gives 9100 + 1015 = 10115.
        const auto m = costMessage(c.btype, entry ? entryJson("91", QString::number(9100 + c.btype), "x")
                                                  : costProjectJson("91", "表格"));
        // Sets the incoming category explicitly, so a difference found below can only come from
        // handle().
        m->msgType = entry ? 10 : 9;
        EXPECT_EQ(handle.handle(m), c.taken) << c.btype;
        // A message that is not taken must keep its 0, as the handler may not mark what it leaves
        // to others.
        EXPECT_EQ(m->updateType, c.taken ? 32 : 0) << c.btype;
        EXPECT_EQ(m->msgType, c.category) << c.btype;
        // Each of these two flags belongs to a single type: the first to the deletion 1010, the
        // second to the new entry 1015.
        EXPECT_EQ(m->couldInterMsgCenter, c.btype == 1010) << c.btype;
        EXPECT_EQ(m->msgContentFromObject, c.btype == 1015) << c.btype;
    }
}

// Follows a 1014 into storage, where it leaves a pushed copy of the project, a list row and the
// one entry that stands for consulting projects in the talk list.
TEST_F(CostProjectTest, ANewProjectMakesItsRowAndTheConsultingEntry)
{
    CostProjectMessageHandle handle;
    // Has to listen before the message is handled, or the notification would be missed.
    NotificationLog added(CostProjectMsgGroupData::kAddNotification);
    const auto m = costMessage(1014, costProjectJson("9000000123456", "新咨询"));
    ASSERT_TRUE(handle.handle(m));
    // The id is larger than 32 bits can hold, so it must not pass through a plain int on its way
    // to the row.
    EXPECT_EQ(m->belongId, QStringLiteral("9000000123456"));
    const auto copies = costStored(QStringLiteral("9000000123456"));
    ASSERT_EQ(copies.size(), 1);
    // temp marks the copy that came by push. The list row below is a record of its own and does
    // not carry the mark.
    EXPECT_TRUE(copies[0]->temp);
    EXPECT_EQ(copies[0]->getServStr(), QStringLiteral("工程结算审核"));
    const auto listed = costRow(QStringLiteral("9000000123456"));
    ASSERT_TRUE(listed);
    EXPECT_FALSE(listed->temp);
    EXPECT_EQ(listed->lastMessage, QStringLiteral("发起了咨询项目"));
    EXPECT_EQ(listed->ttCost, QStringLiteral("15800"));
    ASSERT_TRUE(waitUntil([&] { return added.objects.size() == 1; }, 20000));
    auto entry = CostProjectModule::talkListEntry();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->title, QStringLiteral("咨询项目"));
    EXPECT_EQ(entry->lastMessage, QStringLiteral("发起了咨询项目"));
    // Projects of the other kind keep their own entry.
    EXPECT_FALSE(ProjectModule::talkListEntry());

    // A second 1014 leaves the row alone; a completion writes its notice.
    const auto again = costMessage(1014, costProjectJson("9000000123456", "改名"));
    ASSERT_TRUE(handle.handle(again));
    // The title is still the first one, so a repeated 1014 did not overwrite the row. The 1013
    // below changes both the title and the message.
    EXPECT_EQ(costRow(QStringLiteral("9000000123456"))->title, QStringLiteral("新咨询"));
    const auto done = costMessage(1013, costProjectJson("9000000123456", "改名"));
    done->setAlert(QStringLiteral("李娜完成了咨询项目"));
    ASSERT_TRUE(handle.handle(done));
    EXPECT_EQ(costRow(QStringLiteral("9000000123456"))->lastMessage, QStringLiteral("李娜完成了咨询项目"));
    EXPECT_EQ(costRow(QStringLiteral("9000000123456"))->title, QStringLiteral("改名"));
    // The key is made of member, project and temp, all unchanged here, so the copy is replaced in
    // place and the count stays 1.
    EXPECT_EQ(costStored(QStringLiteral("9000000123456")).size(), 1) << "the pushed copy took the change";

    // Content that is no record is taken, nothing stored.
    const auto broken = received(QStringLiteral("1014"), "990", QStringLiteral("[1]"));
    // An array is valid JSON but no object, so no project can be read from it. The handler still
    // answers true because the type is its own, and the one copy from above stays alone.
    ASSERT_TRUE(handle.handle(broken));
    EXPECT_EQ(db()->rowCount<CostConsultProjectData>(), 1);
}

TEST_F(CostProjectTest, ProgressCountsOnItsRowAndFetchesAnUnknownProject)
{
    CostProjectMessageHandle handle;
    // Another account's pushed copy on this device names nothing for this member.
    auto foreign = RecordJson::decode<CostConsultProjectData>(json(costProjectJson(kHospital, "别人的副本")));
    // Same project and same temp flag, but another owner. A look-up by project alone would find
    // this copy, show its title and send no request for the real project.
    foreign->setUserMid(QStringLiteral("77777"));
    foreign->temp = true;
    ASSERT_TRUE(db()->insertToDB(foreign));

    const auto m = costMessage(1015, entryJson(kHospital, "9100000901", "概算审核意见已发出"));
    ASSERT_TRUE(handle.handle(m));
    // Kept only after handling has set belongId, so that the unread count below can find the
    // message by its project.
    keep(m);
    EXPECT_EQ(m->belongId, kHospital);
    ASSERT_TRUE(waitForRequests(1022, 1));
    EXPECT_EQ(gateway.requests(1022).last().value("pjId"), kHospital);
    // The row needs the project's title, so it appears only after the answer to 1022 has arrived.
    ASSERT_TRUE(waitFor([&] { return costRow(kHospital) != nullptr; }));
    const auto row = costRow(kHospital);
    EXPECT_EQ(row->title, QStringLiteral("人民医院门诊楼概算审核")) << "the fetched project, not the foreign copy";
    EXPECT_EQ(row->lastMessage, QStringLiteral("概算审核意见已发出"));
    // Brings unReadCount up to date; reading the field without this call could give an old number.
    row->calculateUnReadCount();
    EXPECT_EQ(row->unReadCount, 1);
    EXPECT_EQ(row->rightButtons(), (QStringList{"标记已读", "删除"}));
    // waitForRequests() accepts more than one, so a repeated fetch would only show here.
    EXPECT_EQ(gateway.requests(1022).size(), 1);

    // The stored entry is a root; its deletion removes only this member's
    // rows of this project.
    const auto stored = db()->search<ProjectProgressData>(QVRDBWhere(QStringLiteral("rpId=?"), {"9100000901"}));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored[0]->root);
    // Two decoys share the entry id 9100000901: this one is the member's own in another project,
    // the next lies in the same project but belongs to someone else. The deletion has to match
    // entry, project and member together, or one of them goes as well.
    auto other = RecordJson::decode<ProjectProgressData>(json(entryJson("8000000001", "9100000901", "另一种项目")));
    other->setUserMid(kMid);
    ASSERT_TRUE(db()->insertToDB(other));
    auto someoneElse = RecordJson::decode<ProjectProgressData>(json(entryJson(kHospital, "9100000901", "别人")));
    someoneElse->setUserMid(QStringLiteral("77777"));
    ASSERT_TRUE(db()->insertToDB(someoneElse));
    ASSERT_TRUE(handle.handle(costMessage(1012, entryJson(kHospital, "9100000901", ""))));
    // Sorted by project, so 8000000001 comes before 9000000004 and the checks by index hold. Three
    // rows were stored and one was deleted, which leaves two.
    const auto left = db()->search<ProjectProgressData>(QVRDBWhere(QStringLiteral("rpId=?"), {"9100000901"}),
                                                        QStringLiteral("pjId"));
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0]->pjId, QStringLiteral("8000000001"));
    EXPECT_EQ(left[1]->userMid(), QStringLiteral("77777"));
    EXPECT_EQ(costRow(kHospital)->lastMessage, QStringLiteral("概算审核意见已发出")) << "no row change";
}

// Deletes through the module and expects everything tied to the project to go: the gateway's
// record, both local copies, the list row and its unread messages.
TEST_F(CostProjectTest, DeletingRemovesRowsCopiesAndUnreadNotices)
{
    CostProjectMessageHandle handle;
    ASSERT_TRUE(handle.handle(costMessage(1014, costProjectJson(kBinjiang, "滨江花园二期结算审核"))));
    // Leaves an unread message on the row, which the deletion has to clear too.
    const auto notice = costMessage(1015, entryJson(kBinjiang, "9100000950", "进展"));
    ASSERT_TRUE(handle.handle(notice));
    keep(notice);
    ASSERT_TRUE(costRow(kBinjiang));
    NotificationLog deleted(CostProjectMsgGroupData::kDeleteNotification);

    // A role-1 member may not delete zhangwei's project: nothing changes.
    auto project = RecordJson::decode<CostConsultProjectData>(json(costProjectJson(kBinjiang, "滨江花园二期结算审核")));
    // temp stays false, so this is stored beside the pushed copy from the 1014, and the deletion
    // has two copies to remove.
    project->setUserMid(kMid);
    ASSERT_TRUE(db()->insertToDB(project));
    // Put to the gateway directly as another member. The refusal must leave the project in place,
    // because the real deletion below needs it.
    const QJsonObject refused =
        costGateway->apply(QJsonObject{{"action", "delete"}, {"from", "10002"}, {"pjId", kBinjiang}});
    EXPECT_LT(refused.value("ret").toInt(), 0);

    // An empty value means no answer yet. A failed deletion therefore ends the wait too and is
    // caught by the check after it, not by a timeout.
    std::optional<bool> outcome;
    costModule->deleteProject(project, [&](bool ok, const QVRResponsePtr &) { outcome = ok; });
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }));
    EXPECT_TRUE(*outcome);
    EXPECT_EQ(gateway.requests(1010).last().value("pjId"), kBinjiang);
    EXPECT_TRUE(costStored(kBinjiang).isEmpty()) << "the list row and the pushed copy went";
    EXPECT_FALSE(costRow(kBinjiang));
    ASSERT_TRUE(waitFor([&] { return deleted.objects.size() == 1; }));
    EXPECT_EQ(deleted.objects.first().toString(), kBinjiang);
    // A message left behind would go on counting as unread with no row to open it from.
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(CostProjectMsgGroupData::unreadWhere(kBinjiang)), 0);
    EXPECT_TRUE(costGateway->project(kBinjiang).isEmpty());

    // A deletion message of a project without a row changes nothing more.
    const auto gone = costMessage(1010, costProjectJson(kBinjiang, "x"));
    // Row and copies are already gone, yet the message must still be taken and refiled as 15.
    ASSERT_TRUE(handle.handle(gone));
    EXPECT_EQ(gone->msgType, 15);
}
