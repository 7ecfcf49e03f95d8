/*
 * Checks the approval records without any screen or message handler: how storage keys are put
 * together, how server JSON turns into fields and lists, how replies are added and removed, and
 * which values are chosen for display. Nested server arrays are held as text on the approval and
 * parsed when a list is asked for, so the approval's company must be set before its steps are
 * read. Malformed parts are expected to be dropped without an error.
 */
#include "ApprovalFixture.h"

#include "Profession/Approval/Model/ApprovalDetailedData.h"
#include "Profession/Approval/Model/ApprovalDetailedListData.h"
#include "Profession/Approval/Model/ApprovalProgressData.h"
#include "Profession/Approval/Model/ApprovalStorageKeyModel.h"

namespace {

// Only the id is filled in, since adding and deleting compare replies by rpId alone.
ApprovalReplyDataPtr replyWithId(const QString &rpId)
{
    auto r = std::make_shared<ApprovalReplyData>();
    r->rpId = rpId;
    return r;
}

}  // namespace

TEST_F(ApprovalTest, AnApprovalIsKeyedByOwnerCompanyTempAndIdAndKeepsItsJsonValues)
{
    auto approval = std::make_shared<ApprovalData>();
    approval->setUserMid(QStringLiteral("100"));
    approval->setCoId(QStringLiteral("3"));
    approval->aId = QStringLiteral("15");
    // The parts are owner 100, company 3, temp 0 as it was never set, and id 15. The server knows
    // the approval by the last part only.
    EXPECT_EQ(approval->primaryKeyValue(), QStringLiteral("100+3+0+15"));
    EXPECT_EQ(approval->remotePrimarykey(), QStringLiteral("15"));

    // Arrays and objects from the server are kept as JSON text and read back.
    const QJsonObject server{
        {"aId", "7300000099"},
        {"aType", 2},
        {"aStatus", 1},
        {"dStatus", "12"},
        {"lMans", QJsonArray{QJsonObject{{"mid", "10003"}, {"dStatus", "13"}, {"amId", "5"}}, "junk"}},
        {"lNMans", QJsonArray{"10002"}},
        {"files", QJsonArray{QJsonObject{{"url", "zo/f/1"}, {"type", "1"}}}},
        {"detailList", QJsonArray{QJsonObject{{"money", "12.5"}, {"happenDate", "1790000000000"},
                                              {"source", "资金来源"}, {"sourceValue", "现金"},
                                              {"opposite", "对方单位"}, {"oppositeValue", "某某公司"},
                                              {"costValue", "交通"}, {"detailId", "9"}},
                                  7}},
        {"attendance", QJsonObject{{"reason", 3}, {"duration", 4.5}}}};
    // The input mixes types on purpose: dStatus arrives as the text "12" and must read as the
    // number 12, and each of two arrays holds one entry that is not an object.
    const auto read = RecordJson::decode<ApprovalData>(server.toVariantMap());
    ASSERT_TRUE(read);
    read->setCoId(kCoId);
    EXPECT_EQ(read->aId, QStringLiteral("7300000099"));
    EXPECT_EQ(read->dStatus, 12);
    const auto steps = read->progressList();
    // Of the two lMans entries only the object becomes a step; the string "junk" is skipped.
    ASSERT_EQ(steps.size(), 1);
    EXPECT_EQ(steps.first()->mid, QStringLiteral("10003"));
    EXPECT_EQ(steps.first()->dStatus, QStringLiteral("13"));
    // The entry carries no company, so the step takes it from the approval, which was set just
    // after decoding.
    EXPECT_EQ(steps.first()->coId(), kCoId);
    EXPECT_EQ(read->fileList().size(), 1);
    EXPECT_TRUE(read->attendance.contains(QStringLiteral("duration")));

    // An expense line: values, never captions, go to the form line; the
    // form line sends its nine keys only.
    const auto lines = read->getDetaliList();
    // The stray 7 in detailList is dropped in the same way as the string among the steps.
    ASSERT_EQ(lines.size(), 1);
    const auto form = lines.first()->getDetailListData();
    EXPECT_EQ(form->source, QStringLiteral("现金"));
    EXPECT_EQ(form->opposite, QStringLiteral("某某公司"));
    EXPECT_EQ(form->happenDate, 1790000000000LL);
    // Given a value on purpose: if it is absent from the dictionary below, the key was left out as
    // such and not merely because it was empty.
    form->editApproval = QStringLiteral("editApproval");
    const QVariantMap sent = form->toDictionary();
    for (const char *key : {"costValue", "paymentMethodValue", "paymentTypeValue", "editApproval", "paymentMethodId"})
        EXPECT_FALSE(sent.contains(QLatin1String(key))) << key;
    EXPECT_EQ(sent.value("money").toString(), QStringLiteral("12.5"));
    EXPECT_EQ(sent.value("happenDate").toLongLong(), 1790000000000LL);
    EXPECT_EQ(sent.value("detailId").toString(), QStringLiteral("9"));
    // On an empty line the unset text fields are left out, while the numeric happenDate is sent
    // even so.
    EXPECT_EQ(ApprovalDetailedListData().toDictionary().keys(), QStringList{QStringLiteral("happenDate")});

    // Malformed lines give none.
    for (const QString &bad : {QString(), QStringLiteral("not json"), QStringLiteral("{\"a\":1}")}) {
        // The last of these is valid JSON but an object where an array is needed, and it counts as
        // malformed too.
        read->detailList = bad;
        EXPECT_TRUE(read->getDetaliList().isEmpty()) << bad.toStdString();
    }
}

TEST_F(ApprovalTest, RepliesAreAddedOnceAndDeletedByIntegerId)
{
    ApprovalData approval;
    approval.addReply(nullptr);
    EXPECT_TRUE(approval.replys.isEmpty());
    approval.addReply(replyWithId(QStringLiteral("7")));
    ASSERT_EQ(approval.replys.size(), 1);
    // Ids are compared as integers, so "007" equals "7" and the list stays at one.
    approval.addReply(replyWithId(QStringLiteral("007")));  // the same reply
    EXPECT_EQ(approval.replys.size(), 1);
    // Ids above 2^31 stay apart.
    approval.addReply(replyWithId(QStringLiteral("7300000001")));
    // QString::toInt() would turn both of these ids into 0, and the second would be dropped as a
    // duplicate; a 64-bit comparison keeps them apart.
    approval.addReply(replyWithId(QStringLiteral("7300000002")));
    EXPECT_EQ(approval.replys.size(), 3);

    // This copy shares its data with the list. isSharedWith() stays true only as long as the list
    // is not written to, so it shows that deleting an unknown id does nothing at all.
    const auto before = approval.replys;
    approval.deleteReply(replyWithId(QStringLiteral("8")));
    EXPECT_TRUE(approval.replys.isSharedWith(before));  // untouched
    approval.deleteReply(replyWithId(QStringLiteral("07")));
    ASSERT_EQ(approval.replys.size(), 2);
    EXPECT_EQ(approval.replys.first()->rpId, QStringLiteral("7300000001"));
    EXPECT_EQ(before.size(), 3);  // replaced, never changed in place
}

TEST_F(ApprovalTest, DisplayValuesOfApprovalsAndReplies)
{
    ApprovalData approval;
    approval.cId = QStringLiteral("10002");
    approval.mid = QStringLiteral("10003");
    approval.aStatus = ApprovalData::kInProgress;
    EXPECT_EQ(approval.displayImage().image, QStringLiteral("zo/avatar/lina.png"));
    // While in progress the approval shows the picture of cId (10002); once passed, rejected or
    // withdrawn it shows that of mid (10003).
    for (const qint64 status : {ApprovalData::kPassed, ApprovalData::kRejected, ApprovalData::kWithdrawn}) {
        approval.aStatus = status;
        EXPECT_EQ(approval.displayImage().image, QStringLiteral("zo/avatar/wangqiang.png")) << status;
    }
    ApprovalReplyData nudge;
    nudge.bId = QStringLiteral("88");
    EXPECT_EQ(nudge.displayMainKey(), QStringLiteral("88"));
    // With both ids set aId wins; bId serves only when there is no aId.
    nudge.aId = QStringLiteral("89");
    EXPECT_EQ(nudge.displayMainKey(), QStringLiteral("89"));
}

TEST_F(ApprovalTest, ReplyDraftKeysNameTheApprovalAndTheReplyAnswered)
{
    ApprovalBaseStorageKeyModel key(QStringLiteral("88"), QString());
    key.mid = QStringLiteral("100");
    // An unset reply id is written as (null) and not left out, so the other parts keep their
    // positions. Setting replyId to 5 turns the ending +88+(null) into +88+5.
    EXPECT_EQ(key.formatKey(), QStringLiteral("100+(null)+15+0+0+88+(null)"));
    key.replyId = QStringLiteral("5");
    EXPECT_TRUE(key.formatKey().endsWith(QStringLiteral("+88+5")));
    EXPECT_EQ(ApprovalStorageKeyModel().type, 15u);
}
