/*
 * Checks the list opened from the notice conversation, which shows message copies, and the sizes
 * and picture addresses of the cards. Notices are delivered through the real handler, so each
 * leaves a list copy too, and the tests watch that deleting here spares it. Unlike the company's
 * notice list, this screen is given no company.
 */
#include "NoticeFixture.h"

#include "Profession/Notice/Screens/NoticeMessageViewController.h"
#include "Profession/Notice/Screens/NoticeTableViewCell.h"

#include "Core/Screens/ControllerManager.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QFontMetrics>

class NoticeListTest : public NoticeTest {
protected:
    void TearDown() override
    {
        // The screen closes before the fixture takes the gateway and modules away.
        window.reset();
        NoticeTest::TearDown();
    }
    NoticeMessageViewController *open()
    {
        auto *screen = qobject_cast<NoticeMessageViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(NoticeMessageViewController::kIdentifier));
        window = std::make_unique<Window>();
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        return screen;
    }
    void deliver(const QJsonObject &notice)
    {
        NoticeMessageHandle handle;
        // The handler stores both copies before it returns, so a screen opened next finds them
        // without waiting.
        ASSERT_TRUE(handle.handle(noticeMessage(notice)));
    }
    static QStringList titles(NoticeMessageViewController *screen)
    {
        QStringList out;
        for (const auto &n : screen->datas())
            out.append(n->title);
        return out;
    }

    std::unique_ptr<Window> window;
};

TEST_F(NoticeListTest, MessageCopiesOfEveryCompanyNewestFirstDeleteAndClear)
{
    // Neither the order of arrival nor the ids follow the times: the second notice has the latest
    // gmtCreate, so only sorting by time gives the order expected below.
    deliver(noticeJson("9000000000011", "旧的", "1700000001000"));
    deliver(noticeJson("9000000000012", "别的企业", "1700000003000", "20002"));
    deliver(noticeJson("9000000000013", "新的", "1700000002000"));
    auto *screen = open();
    EXPECT_EQ(screen->title(), QStringLiteral("公告"));
    EXPECT_EQ(titles(screen), (QStringList{"别的企业", "新的", "旧的"}));
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);

    // "删除" of the sheet takes the message copy only.
    screen->longPressAt(1);
    ASSERT_NE(ScreenTestHelpers::visibleActionSheet(window.get()), nullptr);
    EXPECT_TRUE(ScreenTestHelpers::sheetItemTitles(window.get()).contains(QStringLiteral("克隆")));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("删除"), window.get()));
    EXPECT_EQ(titles(screen), (QStringList{"别的企业", "旧的"}));
    EXPECT_EQ(rows(true).size(), 2);
    EXPECT_EQ(rows(false).size(), 3);

    // "清空" asks; "确定" deletes every copy shown, the list copies stay.
    screen->clearAction();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    EXPECT_TRUE(screen->datas().isEmpty());
    EXPECT_TRUE(rows(true).isEmpty());
    EXPECT_EQ(rows(false).size(), 3);
    EXPECT_TRUE(noticeEntry());
}

TEST_F(NoticeListTest, CardHeightsFollowTheSummary)
{
    const int width = 375;
    const QFontMetrics metrics(UIStyle::font(15, true));
    // The height of one line, measured at the width left for the summary: 375 - 38 = 337.
    const int line = metrics.boundingRect(QRect(0, 0, width - 38, 10000), Qt::TextWordWrap, QStringLiteral("一")).height();
    struct Case {
        QString summary;
        int lines;  // at least
    };
    // Sixty wide characters of about 15 points need some 900 points, which cannot fit into one
    // line of 337.
    const QList<Case> cases{{QString(), 0}, {QStringLiteral("一行摘要"), 1}, {QString(60, QChar(0x4E2D)), 2}};
    for (const Case &c : cases) {
        NoticeData notice;
        notice.summary = c.summary;
        const int height = NoticeTableViewCell::calculate(notice, width);
        if (c.lines == 0) {
            // An empty summary adds nothing, so 215 is the height of the card alone; the others
            // add at least their lines to it.
            EXPECT_EQ(height, 215);
        } else {
            EXPECT_GE(height, 215 + c.lines * line) << c.summary.size();
        }
    }
    NoticeData pending;
    pending.imgUrl = QStringLiteral("zo/pictures/office.jpg");
    pending.local = true;
    // The local flag alone changes the end of the address: th=1 while the notice is being sent,
    // th=2 once it is the server's.
    EXPECT_TRUE(NoticeTableViewCell::pictureUrl(pending).endsWith(QStringLiteral("&th=1")));
    pending.local = false;
    EXPECT_TRUE(NoticeTableViewCell::pictureUrl(pending).endsWith(QStringLiteral("&th=2")));
}
