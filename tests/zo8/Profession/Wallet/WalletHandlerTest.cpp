// The wallet notice handler: records by kind, trade-number keys, the
// conversation entry, and what happens to content or stores that fail.

#include "WalletFixture.h"

namespace {

TEST_F(WalletTest, EachNoticeTypeMakesItsKindAndKeepsTheEntryCurrent)
{
    MyWalletMsgHandle handle;
    struct Case {
        int type;
        QString kind;
        // The JSON below carries the same returnCause in all three cases, and this text goes in as
        // the notification line. So 943 and 944 must show the notification line instead of the
        // JSON cause, while for 942 the two are equal.
        QString cause;  // what the record and the entry show
    } cases[] = {
        {942, "1", "红包超过24小时未被领取"},
        {943, "2", "提现已受理"},
        {944, "3", "提现已到账"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const QString trade = QStringLiteral("T%1").arg(++n);
        auto m = notice(c.type, QString::number(100 + n),
                        noticeJson({{"tradeno", trade},
                                    {"tradeAmount", 12.5},
                                    {"returnCause", "红包超过24小时未被领取"},
                                    {"sign", "whatever"}}),
                        c.cause);
        // Stamps rise by one millisecond per case, from 1700000000001 to 1700000000003, so the
        // row's currentTime shows that each later notice moved the one entry on.
        m->gmtCreate = QString::number(1700000000000LL + n);
        ASSERT_TRUE(handle.handle(m));
        EXPECT_EQ(m->msgType, 33);
        EXPECT_EQ(m->voiceType, 1);
        EXPECT_TRUE(m->msgContentFromObject);
        EXPECT_FALSE(m->couldInterMsgCenter);
        EXPECT_EQ(m->alert(), c.cause);
        EXPECT_EQ(m->updateType, 1);
        const auto record = db()->searchSingle<WalletRefundData>(QVRDBWhere(QStringLiteral("tradeno=?"), {trade}));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->myWalletType, c.kind);
        EXPECT_EQ(record->returnCause, c.cause);
        EXPECT_EQ(record->tradeAmount, QStringLiteral("12.5"));
        EXPECT_EQ(record->creatTime, m->gmtCreate);
        EXPECT_EQ(record->sign, QStringLiteral("whatever"));
        const auto row = walletRow();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->title, QStringLiteral("我的钱包"));
        EXPECT_EQ(row->lastMessage, c.cause);
        EXPECT_EQ(row->currentTime, m->gmtCreate);
    }
    // One entry for all of them.
    EXPECT_EQ(db()->rowCount<PelmoMsgGroupData>(
                  QVRDBWhere(QStringLiteral("userMid=? and dataType=?"), {kMid, PelmoMsgGroupData::kTypeWallet})),
              1);
    // Other types go to the next handler untouched.
    for (int other : {941, 945, 601}) {
        // 941 and 945 lie directly beside the handled range 942 to 944. msgType still being 0
        // shows that a refused message was not marked as 33.
        auto m = notice(other, QStringLiteral("9"), noticeJson({{"tradeno", "X"}}));
        EXPECT_FALSE(handle.handle(m));
        EXPECT_EQ(m->msgType, 0);
    }
}

TEST_F(WalletTest, TradeNumbersReplaceButNoticesWithoutOneNeverDo)
{
    MyWalletMsgHandle handle;
    // A withdrawal that starts and arrives under one trade number.
    ASSERT_TRUE(handle.handle(notice(943, "1", noticeJson({{"tradeno", "W1"}, {"bankCardNo", "招商银行"}}))));
    // W1 comes again with a new send number: the arrival overwrites the start, which leaves kind 3
    // for W1.
    ASSERT_TRUE(handle.handle(notice(944, "2", noticeJson({{"tradeno", "W1"}, {"bankCardNo", "招商银行"}}))));
    // Two without trade number, and the same message offered twice.
    ASSERT_TRUE(handle.handle(notice(942, "3", noticeJson({{"tradeAmount", "1.00"}}))));
    ASSERT_TRUE(handle.handle(notice(942, "4", noticeJson({{"tradeAmount", "2.00"}}))));
    // Without a trade number the send number tells notices apart: 3 and 4 make two rows, while a
    // second 4 adds none. Five calls therefore end in three rows.
    ASSERT_TRUE(handle.handle(notice(942, "4", noticeJson({{"tradeAmount", "2.00"}}))));
    const auto rows = notices();
    ASSERT_EQ(rows.size(), 3);
    QStringList kinds;
    for (const auto &r : rows)
        kinds << r->myWalletType + ":" + r->tradeno + ":" + r->tradeAmount;
    // The strings hold kind, trade number and amount, so a missing field shows as nothing between
    // or after the colons, as in "1::1.00" and "3:W1:". Sorting makes the check independent of the
    // stored times.
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{"1::1.00", "1::2.00", "3:W1:"}));
}

TEST_F(WalletTest, UnreadableContentStoresNothingAndLeavesTheEntry)
{
    MyWalletMsgHandle handle;
    ASSERT_TRUE(handle.handle(notice(942, "1", noticeJson({{"tradeno", "R1"}, {"returnCause", "过期"}}))));
    // Text that does not parse, JSON that is an array instead of an object, and a null string must
    // all end the same way.
    for (const QString &content : {QStringLiteral("not json"), QStringLiteral("[1,2]"), QString()}) {
        SCOPED_TRACE(qPrintable(content));
        auto m = notice(943, "2", content, QStringLiteral("新的提醒"));
        // Taken and marked, so it is acknowledged and counted as a wallet message.
        EXPECT_TRUE(handle.handle(m));
        EXPECT_EQ(m->msgType, 33);
    }
    // The one record is R1 from the first call, and the entry still shows its cause rather than
    // the new warning text.
    EXPECT_EQ(notices().size(), 1);
    EXPECT_EQ(walletRow()->lastMessage, QStringLiteral("过期"));
}

TEST_F(WalletTest, AFailedStoreLeavesTheMessageParkedForALaterOffer)
{
    // The store refuses new notices.
    ASSERT_TRUE(db()->executeSQL(QStringLiteral("create trigger refuse_wallet before insert on WalletRefundData "
                                                 "begin select raise(abort, 'refused'); end"),
                                 {}, QStringLiteral("WalletRefundData")));
    MyWalletMsgHandle handle;
    auto m = notice(942, "1", noticeJson({{"tradeno", "R1"}}));
    // A refused insert gives false, unlike unreadable content, which gives true. The conversation
    // row is missing too, so a notice that was not stored leaves no entry.
    EXPECT_FALSE(handle.handle(m));
    EXPECT_EQ(walletRow(), nullptr);

    // Through the engine: the message is stored parked, not lost.
    const qint64 sendNo = inbox->queue(kMid, QJsonObject{{"btype", 942},
                                                         {"warn_content", "退款"},
                                                         {"content", QJsonObject{{"tradeno", "R2"}}}});
    // The trigger still stands here, so the engine's own handler meets the same refusal as the
    // direct call.
    pull(kMid);
    const auto parked = db()->searchSingle<PelmoMsgReceivedModel>(
        QVRDBWhere(QStringLiteral("userMid=? and send_no=?"), {kMid, QString::number(sendNo)}));
    ASSERT_NE(parked, nullptr);
    EXPECT_TRUE(parked->parked);
    EXPECT_TRUE(notices().isEmpty());
}

}  // namespace
