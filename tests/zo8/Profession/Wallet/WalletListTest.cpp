// The wallet notice list: cards by kind, heights, time headers, order and
// the packet list a tap opens.

#include "WalletFixture.h"

#include "Core/App/PelmoWalletData.h"
#include "Profession/Wallet/Screens/WalletColumnCell.h"
#include "Profession/Wallet/Screens/WalletNewMsgViewController.h"
#include "Profession/Wallet/Screens/WalletRefundCell.h"

#include "foundation/Keychain.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/Window.h"

namespace {

// Without remark the summary stays null; with remark and no text it becomes an empty but non-null
// string. The difference matters because kinds 1 and 3 show a remark row for an empty summary and
// none for a null one.
std::shared_ptr<WalletRefundData> card(const QString &kind, bool remark, const QString &remarkText = QString())
{
    auto r = std::make_shared<WalletRefundData>();
    r->myWalletType = kind;
    r->tradeAmount = QStringLiteral("12.50");
    r->bankCardNo = QStringLiteral("招商银行");
    r->redeemTime = QStringLiteral("2026-12-15 21:03");
    r->returnTime = QStringLiteral("2026-12-17 08:15");
    r->returnType = QStringLiteral("原路退回");
    r->returnCause = QStringLiteral("过期");
    r->tradeno = QStringLiteral("T1");
    r->creatTime = QStringLiteral("1700000000000");
    if (remark)
        r->summary = remarkText.isNull() ? QStringLiteral("") : remarkText;
    return r;
}

class WalletListTest : public WalletTest {
protected:
    // The window goes and pending events run before the base takes the recording client away, so
    // no list is left on screen without it.
    void TearDown() override
    {
        window.reset();
        ScreenTestHelpers::settle();
        WalletTest::TearDown();
    }

    // The window is kept in the member, so the returned list can be used until the window is reset
    // in TearDown.
    WalletNewMsgViewController *showList()
    {
        auto *list = new WalletNewMsgViewController;
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->setRootViewController(new NavigationController(list));
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        return list;
    }

    static void storeNotice(const QString &trade, qint64 pushTime, qint64 created)
    {
        auto r = card(WalletRefundData::kRefund, false);
        r->tradeno = trade;
        r->pushTime = QString::number(pushTime);
        r->creatTime = QString::number(created);
        r->setUserMid(kMid);
        ASSERT_TRUE(r->inserToStorage());
    }

    std::unique_ptr<Window> window;
};

TEST_F(WalletListTest, CardsByKind)
{
    // caption is the width of the caption column, captions the rows in display order. Kind 2 shows
    // no remark row even with a summary set, and the unknown kind 9 is drawn as a refund.
    struct Case {
        QString kind;
        bool remark;
        QString title, fund;
        int caption;
        QStringList captions;
    } cases[] = {
        {"2", true, "零钱提现发起", "提现金额:", 115, {"提现银行：", "提现时间：", "预计到账时间:"}},
        {"3", false, "零钱提现到账", "提现金额:", 83, {"提现银行：", "提现时间：", "到账时间："}},
        {"3", true, "零钱提现到账", "提现金额:", 83, {"提现银行：", "提现时间：", "到账时间：", "备注："}},
        {"1", false, "红包过期退还通知", "退款金额:", 83, {"退款方式：", "到账时间：", "退款原因：", "交易单号："}},
        {"1", true, "红包过期退还通知", "退款金额:", 83, {"退款方式：", "到账时间：", "退款原因：", "交易单号：", "备注："}},
        {"9", false, "红包过期退还通知", "退款金额:", 83, {"退款方式：", "到账时间：", "退款原因：", "交易单号："}},
    };
    // One cell serves all the cases, as in a table that reuses its cells. The refund with remark
    // fills five rows and the case after it four, so a row left over from the case before would
    // show up.
    WalletRefundCell cell;
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.kind + (c.remark ? "+remark" : "")));
        // An empty remark counts as delivered.
        const auto record = card(c.kind, c.remark);
        cell.configuration(record);
        EXPECT_EQ(cell.titleL()->text(), c.title);
        EXPECT_EQ(cell.fundTitle()->text(), c.fund);
        EXPECT_EQ(cell.amountL()->text(), QStringLiteral("12.50元"));
        QStringList shown;
        // Sums the heights of the value column; the card adds 148 + 15 + 20 + 44 = 227 around
        // them, and 29 more when the time header shows.
        float rows = 0;
        for (WalletColumnCell *row : cell.detailRows()) {
            shown << row->leftL()->text();
            EXPECT_EQ(row->leftWidth(), c.caption);
            rows += WalletColumnCell::calculate(row->rightL()->text(), c.caption);
        }
        EXPECT_EQ(shown, c.captions);
        EXPECT_FLOAT_EQ(WalletRefundCell::calculate(*record), 148 + 15 + 20 + rows + 44);
        record->showTime = true;
        EXPECT_FLOAT_EQ(WalletRefundCell::calculate(*record) - (148 + 15 + 20 + rows + 44), 29);
    }
    // The value column narrows with the wide caption; an empty value is 8 high.
    EXPECT_EQ(WalletColumnCell::valueWidth(83), 375 - 148);
    // Both widths lose the caption plus 65: 83 + 65 = 148 leaves 227 of 375, and 115 + 65 = 180
    // leaves 195.
    EXPECT_EQ(WalletColumnCell::valueWidth(115), 375 - 180);
    EXPECT_FLOAT_EQ(WalletColumnCell::calculate(QString(), 83), 8);
    // A creation time that is not a number leaves the card's time empty.
    auto broken = card("1", false);
    broken->creatTime = QStringLiteral("soon");
    cell.configuration(broken);
    EXPECT_TRUE(cell.timeL()->text().isEmpty());
}

TEST_F(WalletListTest, TimeHeadersAfterFiveMinuteGaps)
{
    const qint64 ten = 1700000000000LL;
    WalletNewMsgViewController::Records rows;
    // The first three offsets are 0, 3 and 9 minutes. The first row opens with a header, the
    // second follows after 3 minutes and gets none, the third follows after 6 and gets one.
    for (qint64 offset : {0LL, 180000LL, 540000LL, 840000LL}) {
        auto r = card("1", false);
        r->creatTime = QString::number(ten + offset);
        rows.append(r);
    }
    rows[3]->creatTime = QStringLiteral("x");  // counts as 0: never more than five minutes later
    WalletNewMsgViewController::markTimeHeaders(rows);
    EXPECT_TRUE(rows[0]->showTime);
    EXPECT_FALSE(rows[1]->showTime);
    EXPECT_TRUE(rows[2]->showTime);
    EXPECT_FALSE(rows[3]->showTime);
}

TEST_F(WalletListTest, ListsTheNewestThousandOldestFirstAndOpensThePacketList)
{
    // 1,003 notices: the three oldest are left out.
    QVRDBMapper::Records records;
    // pushTime and creatTime both rise with i, so a higher trade suffix is newer by either. T0 to
    // T2 fall outside the thousand, which leaves T3 first and T1002 last.
    for (int i = 0; i < 1003; ++i) {
        auto r = card("1", false);
        r->tradeno = QStringLiteral("T%1").arg(i);
        r->pushTime = QString::number(1000 + i);
        r->creatTime = QString::number(1700000000000LL + i * 60000LL);
        r->setUserMid(kMid);
        records.append(r);
    }
    ASSERT_TRUE(db()->insertArrayToDB(records));
    WalletNewMsgViewController *list = showList();
    // The list may fill after it is shown, so the test waits for rows before it counts them.
    ASSERT_TRUE(waitUntil([&] { return !list->datas.isEmpty(); }, 20000));
    ASSERT_EQ(list->datas.size(), 1000);
    EXPECT_EQ(list->datas.first()->tradeno, QStringLiteral("T3"));
    EXPECT_EQ(list->datas.last()->tradeno, QStringLiteral("T1002"));
    EXPECT_EQ(list->title(), QStringLiteral("我的钱包"));
    // Scrolled to the bottom: the newest notice is in view (above the
    // 20-point footer).
    TableView *table = list->tableView();
    EXPECT_GE(table->contentOffsetY() + table->viewport()->height(), table->contentHeight() - 20);

    // The token has to be in the keychain before the tap, since the client's recorded call must
    // carry it together with the user's id.
    Keychain::setValue(UserDefaultsKeyManager::getJrmfTokenWithUserMid(kMid), QByteArray("tok-9"));
    // Row 999 is the last of the thousand, which the list has already scrolled into view.
    ScreenTestHelpers::tapRow(table, {0, 999});
    ASSERT_EQ(client->calls.size(), 1);
    EXPECT_EQ(client->calls[0].screen, QStringLiteral("list"));
    EXPECT_EQ(client->calls[0].mid, kMid);
    EXPECT_EQ(client->calls[0].token, QStringLiteral("tok-9"));
    Keychain::remove(UserDefaultsKeyManager::getJrmfTokenWithUserMid(kMid));
}

TEST_F(WalletListTest, SeededNoticesArriveThroughTheEngineAndShow)
{
    inbox->queue(kMid, QJsonObject{{"btype", 943},
                                   {"warn_content", "提现已受理"},
                                   {"content", QJsonObject{{"tradeno", "W1"}, {"tradeAmount", "200.00"}, {"pushTime", "1"}}}});
    inbox->queue(kMid, QJsonObject{{"btype", 944},
                                   {"warn_content", "提现已到账"},
                                   {"content", QJsonObject{{"tradeno", "W1"}, {"tradeAmount", "200.00"}, {"pushTime", "2"}}}});
    inbox->queue(kMid, QJsonObject{{"btype", 942},
                                   {"warn_content", "退款"},
                                   {"content", QJsonObject{{"tradeno", "R1"}, {"tradeAmount", "5.20"}, {"returnCause", "过期"}, {"pushTime", "3"}}}});
    pull(kMid);
    // Three messages make two records, because the second W1 replaced the first.
    ASSERT_TRUE(waitUntil([] { return notices().size() == 2; }, 20000));
    WalletNewMsgViewController *list = showList();
    ASSERT_TRUE(waitUntil([&] { return list->datas.size() == 2; }, 20000));
    EXPECT_EQ(list->datas[0]->myWalletType, QStringLiteral("3"));
    EXPECT_EQ(list->datas[1]->myWalletType, QStringLiteral("1"));
    EXPECT_TRUE(list->datas[0]->showTime);
    // A refund's entry line is its cause, not the notification text.
    EXPECT_EQ(walletRow()->lastMessage, QStringLiteral("过期"));
    // The picture is written only when the variable is set, so ordinary runs leave no file.
    if (qEnvironmentVariableIsSet("ZO_SCREENSHOT_DIR"))
        window->grab().save(qEnvironmentVariable("ZO_SCREENSHOT_DIR") + QStringLiteral("/wallet_list.png"));
}

}  // namespace
