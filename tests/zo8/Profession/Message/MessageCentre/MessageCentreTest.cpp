// The message centre on the offscreen platform: rows by category, heights,
// clearing, long-press deletion, the category dispatch, inline voice and
// the rules for external messages' addresses and the ticket.

#include "../Model/ConversationFixture.h"
#include "../../Voice/VoiceFakes.h"
#include "../../../ChosenFontSizeFixture.h"

#include "Core/Model/WorkProgressData.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRScreen.h"
#include "Profession/Message/MessageCentre/PelmoMessageViewController.h"
#include "Profession/Message/MessageCentre/PelmoMsgCells.h"
#include "Profession/Message/MessageRegistration.h"
#include "Profession/Voice/PlayAudio.h"
#include "Profession/WorkCycle/Model/WorkCycleData.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "UIKit/RichText/QVRCoreLabel.h"

#include "ui/ActionSheet.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>

namespace {

// A screen that stands in for another feature's and keeps what it was given.
class StandIn : public ViewController {
public:
    // The id becomes the object name, which is how a test tells what a tap opened: it compares
    // top()->objectName(). Values handed over with setProperty, such as friendMid or url, need no
    // declaration here, because QObject keeps an undeclared name as a dynamic property and
    // property() reads it back.
    explicit StandIn(QString id) { setObjectName(id); }
};

void registerStandIn(const QString &id)
{
    // The factory captures the id by value. It runs when a tap asks for the screen, long after the
    // caller's string, a temporary in SetUpTestSuite, is gone.
    ControllerManager::registerScreen(id, [id] { return new StandIn(id); });
}

QString json(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The least a voice row has to offer the player: a key of its own. Two entries with different keys
// stand for two recordings, and soundStatu comes from the base.
class VoiceEntry : public WorkProgressData {
public:
    explicit VoiceEntry(QString key) : key(std::move(key)) {}
    QString voiceKeyFilesDescription() const override { return key; }
    QString key;
};

}  // namespace

class MessageCentreTest : public ConversationTest {
protected:
    static void SetUpTestSuite()
    {
        // A static function of the same name hides the base's, so the base's suite setup runs only
        // because it is called here.
        ConversationTest::SetUpTestSuite();
        MessageRegistration::registerScreens();
        for (const char *id : {"BrowseViewController", "FriendNewsViewController", "FriendDetailInfoViewController",
                               "NewContactViewController", "WorkCycleDetailViewController"})
            registerStandIn(QString::fromLatin1(id));
    }

    void TearDown() override
    {
        // The window goes first, while the storage and gateway of the base are still up, and
        // settling lets the work its screens left behind finish. Only then may the base take its
        // parts down. For a test that opened no window, or already reset it, the reset does
        // nothing.
        window.reset();
        ScreenTestHelpers::settle();
        ConversationTest::TearDown();
    }

    // Stores a message and then writes the fields a row is drawn from with a second update, so the
    // stored row and the returned object agree. The content goes in as compact JSON text, and what
    // a tap needs (mid, msgId, clickUrl, tkId) is read out of that. The failure is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    std::shared_ptr<PelmoMsgReceivedModel> message(int category, const QString &btype, const QString &alert,
                                                   const QJsonObject &content)
    {
        auto m = store(category, 0, 1, QString(), btype, true);
        m->warn_content = alert;
        m->setAlert(QString());
        m->content = json(content);
        // The tap on the colleague row expects exactly this company id on the screen it opens.
        m->setCoId(QStringLiteral("20001"));
        EXPECT_TRUE(m->updateToStorage());
        return m;
    }

    // The stored copy of one's own post that a message refers to.
    std::shared_ptr<WorkCycleData> storePost(const QString &msgId, const QString &content)
    {
        // Both mid and the user mid are the logged-in member's, which makes it his own post. A
        // message finds it by msgId, so the id given here has to be the one in the message's
        // content.
        auto post = std::make_shared<WorkCycleData>();
        post->msgId = msgId;
        post->mid = kMid;
        post->content = content;
        post->temp = true;
        post->setUserMid(kMid);
        EXPECT_TRUE(post->inserToStorage());
        return post;
    }

    // The seeded kinds: external (with and without sender), friend and colleague.
    QList<PelmoMessageViewController::Message> seeded()
    {
        // Tests address these by position, so the order is part of the contract: 0 external
        // without sender, 1 external from 10003, 2 friend request, 3 colleague request, 4 accepted
        // friendship. Each call stores five new messages. Row 0's address lies on the test
        // gateway, which the ticket test relies on.
        return {
            message(14, QStringLiteral("3001"), QStringLiteral("系统通知：本周五下午进行服务器维护"),
                    {{"title", "系统通知"}, {"content", "维护"}, {"clickUrl", gateway.baseUrl() + "web/notice.html"}}),
            message(14, QStringLiteral("3001"), QStringLiteral("王强给你发来一条消息"),
                    {{"fromId", "10003"}, {"title", ""}, {"content", "季度报表已上传到共享盘"}}),
            message(20, QStringLiteral("1301"), QStringLiteral("李娜 请求添加你为好友"),
                    {{"mid", "10002"}, {"mName", "李娜"}, {"mLogo", "zo/avatar/lina.png"}, {"reason", "我是李娜"}}),
            message(11, QStringLiteral("361"), QStringLiteral("王强 申请加入 示例科技"),
                    {{"mid", "10003"}, {"mName", "王强"}, {"mLogo", "zo/avatar/wangqiang.png"}}),
            message(21, QStringLiteral("1303"), QStringLiteral("已同意添加你为好友!"),
                    {{"mid", "10002"}, {"mName", "李娜"}, {"mLogo", "zo/avatar/lina.png"}}),
        };
    }

    PelmoMessageViewController *open(const QList<PelmoMessageViewController::Message> &rows)
    {
        // The screen is made by its id, as the application does it, and gets its rows through the
        // "datas" property before it is shown. Opening again replaces the window and with it the
        // earlier screen, so pointers to the former screen or its cells must not be used
        // afterwards.
        auto *screen = qobject_cast<PelmoMessageViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("PelmoMessageViewController")));
        EXPECT_TRUE(screen);
        QVariantList handed;
        // A QVariant remembers the exact type it was made from, so each message is cast to the
        // base model pointer before it is wrapped.
        for (const auto &m : rows)
            handed.append(QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(m)));
        screen->setProperty("datas", handed);
        window = std::make_unique<Window>();
        navigation = new NavigationController(screen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        return screen;
    }

    void screenshot(const QString &name)
    {
        // Without the variable set nothing is written, so ordinary runs leave no files behind. The
        // settle before the grab lets pending layout and painting finish.
        const QString dir = qEnvironmentVariable("ZO_E2E_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        ScreenTestHelpers::settle();
        window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    ViewController *top() const { return ScreenTestHelpers::topScreen(window.get()); }

    std::unique_ptr<Window> window;
    // The window owns the navigation controller. The guarded pointer turns null when the window is
    // destroyed instead of dangling.
    QPointer<NavigationController> navigation;
};

TEST_F(MessageCentreTest, ShowsTheSeededMessagesByCategory)
{
    // Row 1 carries just the sender's id, 10003, so its title can come from nowhere but the
    // contacts. Rows 2 and 3 bring the name in their own content.
    contacts->people.insert(QStringLiteral("10003"), PelmoContactSummary{QStringLiteral("王强"), QStringLiteral("zo/avatar/wangqiang.png")});
    auto *screen = open(seeded());
    EXPECT_EQ(screen->title(), QStringLiteral("消息"));
    TableView *table = screen->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 5);
    screenshot(QStringLiteral("message_centre"));

    // An outside application's message without a sender: its own logo, no title row.
    auto *external = qobject_cast<PelmoMsgTableViewCell *>(table->cellForRow({0, 0}));
    ASSERT_TRUE(external);
    EXPECT_EQ(external->titleHeight(), 0);
    EXPECT_EQ(PelmoImage::imageName(external->mlogo()), QStringLiteral("external_msg_logo.png"));
    EXPECT_EQ(external->content()->text(), QStringLiteral("系统通知：本周五下午进行服务器维护"));
    // With a sender: his name as title.
    auto *fromMember = qobject_cast<PelmoMsgTableViewCell *>(table->cellForRow({0, 1}));
    ASSERT_TRUE(fromMember);
    EXPECT_EQ(fromMember->titleHeight(), PelmoMsgTableViewCell::kTitleRowHeight);
    EXPECT_EQ(fromMember->title()->text(), QStringLiteral("王强"));
    // Friend and colleague messages carry the person.
    auto *friendRequest = qobject_cast<PelmoMsgTableViewCell *>(table->cellForRow({0, 2}));
    ASSERT_TRUE(friendRequest);
    EXPECT_EQ(friendRequest->title()->text(), QStringLiteral("李娜"));
    // The label holds the time as well as the kind of message, and the time is not fixed, so the
    // test looks for the kind inside it.
    EXPECT_TRUE(friendRequest->time()->text().contains(QStringLiteral("好友申请")));
    auto *colleague = qobject_cast<PelmoMsgTableViewCell *>(table->cellForRow({0, 3}));
    ASSERT_TRUE(colleague);
    EXPECT_EQ(colleague->title()->text(), QStringLiteral("王强"));
}

TEST_F(MessageCentreTest, HeightsFollowTheTitleAndTheText)
{
    const auto rows = seeded();
    const double width = PelmoMsgTableViewCell::textWidth();
    const double noTitle = PelmoMsgTableViewCell::textHeight(rows[0]->alert(), width);
    // Without a title the row is the text plus 32, at least 58, plus 5: a text 20 high gives 52,
    // raised to 58, so 63, while one 40 high gives 72, so 77. The minimum stops mattering once the
    // text is higher than 26.
    EXPECT_DOUBLE_EQ(PelmoMsgTableViewCell::calculate(rows[0]), qMax(noTitle + 32, 58.0) + 5);
    const double titled = PelmoMsgTableViewCell::textHeight(rows[2]->alert(), width);
    // With a title the surroundings take 56 and the minimum is 75: a text 19 high just reaches it
    // and gives 80, one 40 high gives 96 and so 101.
    EXPECT_DOUBLE_EQ(PelmoMsgTableViewCell::calculate(rows[2]), qMax(titled + 56, 75.0) + 5);
    // The detail cell with no text and no files.
    auto empty = message(2, QStringLiteral("522"), QString(), {{"msgId", "w1"}});
    EXPECT_DOUBLE_EQ(PelmoMsgWithDetailTableViewCell::calculate(empty), 80.0);
    // The text column takes up whatever the screen has beyond 320: 247 wide at 320, 302 at 375.
    EXPECT_EQ(PelmoMsgTableViewCell::textWidth(), 247 + QVRScreen::width() - 320);

    // A progress text's mention reads as the name, and is measured so.
    auto mention = message(4, QStringLiteral("1052"), QStringLiteral("李娜回复：@[王强:wangqiang] 数字没问题"), {});
    EXPECT_EQ(PelmoMsgTableViewCell::rowText(*mention), QStringLiteral("李娜回复：@王强 数字没问题"));
}

// A sender's name shows whole above the text at every size: its row grows
// with the name's line, 18 points at the standard size, and the row with it.
TEST_F(MessageCentreTest, NamesShowWholeAboveTheTextAtEverySize)
{
    contacts->people.insert(QStringLiteral("10003"), PelmoContactSummary{QStringLiteral("王强"), QStringLiteral("zo/avatar/wangqiang.png")});
    // Filled in when the loop reaches size 16, and the growth check below is measured against it.
    // Size 16 therefore has to come first in kFontSizes: before it this is 0, and the check would
    // ask for the whole line height instead of the growth.
    int standardLine = 0;
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // Chosen before the rows are made and the screen opened, so that measuring and drawing use
        // the same size. The window is reset at the end of the pass, while this size still holds.
        ChosenFontSize chosen(c.size);
        const auto rows = seeded();
        auto *screen = open(rows);
        auto *cell = qobject_cast<PelmoMsgTableViewCell *>(screen->tableView()->cellForRow({0, 1}));
        ASSERT_TRUE(cell);
        const Label *name = cell->title();
        // The name is 15 pixels at the standard size 16 and scales with the chosen one: at 20 it
        // is 18.75, rounded to 19.
        EXPECT_EQ(name->font().pixelSize(), qRound(15 * c.size / 16.0));
        // The row is what the name's line grew beyond the standard one higher.
        const int nameLine = QFontMetrics(name->font()).height();
        if (c.size == 16)
            standardLine = nameLine;
        // At the standard size the name's row is 18 high. If the line grows from 21 to 26, say,
        // the row has to be at least 23.
        EXPECT_GE(name->height() - 18, nameLine - standardLine);
        EXPECT_EQ(cell->time()->height(), name->height());
        EXPECT_LE(name->geometry().bottom(), cell->content()->geometry().top());
        EXPECT_LE(cell->content()->geometry().bottom(), int(PelmoMsgTableViewCell::calculate(rows[1])));

        auto detailed = message(4, QStringLiteral("1052"), QStringLiteral("李娜回复：数字没问题"), {});
        // This cell stands outside any table, so the test does what a table would: it gives the
        // cell the calculated height first and then fills it. The message's content is empty, so
        // there is no record to show beside the text.
        PelmoMsgWithDetailTableViewCell detail;
        detail.resize(QVRScreen::width(), int(PelmoMsgWithDetailTableViewCell::calculate(detailed)));
        detail.configuration(detailed);
        const QRect detailName = detail.findChild<Label *>(QStringLiteral("title"))->geometry();
        const QRect detailText = detail.findChild<QVRCoreLabel *>(QStringLiteral("content"))->geometry();
        const Label *detailTime = detail.findChild<Label *>(QStringLiteral("time"));
        EXPECT_EQ(detailName.height(), name->height());
        EXPECT_LE(detailName.bottom(), detailText.top());
        EXPECT_LE(detailText.bottom(), detailTime->geometry().top());
        EXPECT_LE(detailTime->geometry().bottom(), detail.height());
        if (c.size == 16) {
            EXPECT_EQ(cell->titleHeight(), PelmoMsgTableViewCell::kTitleRowHeight);
            EXPECT_EQ(name->height(), 18);
            EXPECT_EQ(detailName.height(), 18);
            EXPECT_EQ(detailText.top(), 34);
        }
        window.reset();
    }
}

TEST_F(MessageCentreTest, ClearingAsksThenDeletesEverythingOnce)
{
    const auto rows = seeded();
    auto *screen = open(rows);
    int finished = 0;
    // Counts how often the screen reports that it is done. Cancelling must leave the five rows
    // alone, and the confirmed clearing must report once, not once per message.
    screen->setFinishActionCallback([&](const QVariant &) { ++finished; });

    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("清空")));
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消")));
    EXPECT_EQ(screen->datas().size(), 5);

    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("清空")));
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(screen->datas().isEmpty());
    // The list on the screen and the storage are cleared separately, so both are checked. Rows
    // left in the storage would come back when the centre is next opened.
    EXPECT_EQ(stored(QStringLiteral("couldInterMsgCenter=1")), 0);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(UIViewControllerPelmo::noDataView(screen)->isVisible());
}

TEST_F(MessageCentreTest, LongPressDeletesTheMessageTheRowShowsNow)
{
    const auto rows = seeded();
    auto *screen = open(rows);
    TableView *table = screen->tableView();
    // Reuse the first row's cell for another message, as scrolling does.
    screen->setDatas({rows[3], rows[4]});
    // Row 0 showed rows[0] and now shows rows[3]. A cell that held on to the message it was first
    // filled with would delete rows[0], which is why the end of the test checks that rows[3] is
    // gone and rows[0] is still stored.
    table->reloadData();
    ScreenTestHelpers::settle();
    TableViewCell *row = table->cellForRow({0, 0});
    ASSERT_TRUE(row);
    // A press lands on the row's content, as a finger does.
    QWidget *cell = row->contentView();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), cell->mapToGlobal(QPointF(20, 20)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cell, &press);
    // The sheet comes up while the finger is still down, after the time a long press takes, so the
    // test waits for it and sends the release afterwards. Releasing first would make this an
    // ordinary tap.
    ASSERT_TRUE(waitUntil([] { return ScreenTestHelpers::visibleActionSheet() != nullptr; }, 3000));
    EXPECT_EQ(ScreenTestHelpers::visibleActionSheet()->buttonTitles(), (QStringList{"删除", "取消"}));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 20), cell->mapToGlobal(QPointF(20, 20)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cell, &release);
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("删除")));
    EXPECT_EQ(screen->datas(), QList<PelmoMessageViewController::Message>{rows[4]});
    EXPECT_EQ(stored(QStringLiteral("send_no=?"), {rows[3]->send_no}), 0);
    EXPECT_EQ(stored(QStringLiteral("send_no=?"), {rows[0]->send_no}), 1) << "only the shown message goes";
}

TEST_F(MessageCentreTest, TapsOpenTheCategorysScreen)
{
    const auto rows = seeded();
    auto *screen = open(rows);
    TableView *table = screen->tableView();

    ASSERT_TRUE(ScreenTestHelpers::tapRow(table, {0, 2}));
    ScreenTestHelpers::settle();
    EXPECT_EQ(top()->objectName(), QStringLiteral("FriendNewsViewController"));
    // Popped without animation and settled, so that the list is on top again before the next tap.
    navigation->popViewController(false);
    ScreenTestHelpers::settle();

    ASSERT_TRUE(ScreenTestHelpers::tapRow(table, {0, 4}));
    ScreenTestHelpers::settle();
    EXPECT_EQ(top()->objectName(), QStringLiteral("FriendDetailInfoViewController"));
    // The friend's id comes from "mid" in the message's content, not from the contacts.
    EXPECT_EQ(top()->property("friendMid").toString(), QStringLiteral("10002"));
    navigation->popViewController(false);
    ScreenTestHelpers::settle();

    ASSERT_TRUE(ScreenTestHelpers::tapRow(table, {0, 3}));
    ScreenTestHelpers::settle();
    EXPECT_EQ(top()->objectName(), QStringLiteral("NewContactViewController"));
    EXPECT_EQ(UIViewControllerPelmo::coId(top()), QStringLiteral("20001"));
    navigation->popViewController(false);
    ScreenTestHelpers::settle();

    // A task that is not stored: a toast, nothing opens; category 30 does nothing.
    screen->setDatas({message(3, QStringLiteral("701"), QStringLiteral("新任务"), {{"tkId", "t1"}}),
                      message(30, QStringLiteral("705"), QStringLiteral("任务已删除"), {{"tkId", "t2"}})});
    table->reloadData();
    ASSERT_TRUE(ScreenTestHelpers::tapRow(table, {0, 0}));
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(), QStringLiteral("任务不存在或已被删除~"));
    ASSERT_TRUE(ScreenTestHelpers::tapRow(table, {0, 1}));
    ScreenTestHelpers::settle();
    // Still the message centre on top: neither the missing task nor category 30 has pushed
    // anything.
    EXPECT_EQ(top(), screen);
}

// A praise of the member's post shows the post beside it; once he deleted
// the post on the screen the row opened, the row he comes back to shows the
// praise alone, as the list opened afresh does.
// The time and the message's kind beside a name show whole, an old date too,
// and the name takes the room up to them.
TEST_F(MessageCentreTest, TheTimeAndKindShowWholeBesideTheNameAtEverySizeAndWidth)
{
    contacts->people.insert(QStringLiteral("10003"), PelmoContactSummary{QStringLiteral("王强"), QStringLiteral("zo/avatar/wangqiang.png")});
    for (const int width : {320, 375, 414}) {
        for (const FontSizeCase &c : kFontSizes) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(QString::fromUtf8(c.name)).arg(width).toStdString());
            ChosenFontSize chosen(c.size);
            auto *screen = open(seeded());
            // The window is resized after the screen has been opened at its first width, so the
            // cells also have to lay themselves out again for a new one.
            window->resize(width, 667);
            ScreenTestHelpers::settle();
            for (int at = 0; at < 4; ++at) {
                auto *cell = qobject_cast<PelmoMsgTableViewCell *>(screen->tableView()->cellForRow({0, at}));
                ASSERT_TRUE(cell);
                const Label *time = cell->time();
                SCOPED_TRACE(qPrintable(time->text()));
                ASSERT_FALSE(time->text().isEmpty());
                // Label has a text() of its own, and the qualified call reads what QLabel really
                // holds for drawing. The two differ when a label shortens its text to fit, so
                // equality means the time is shown uncut.
                EXPECT_EQ(time->QLabel::text(), time->text());
                EXPECT_LE(UIStyle::textWidth(time->font(), time->text()), time->contentsRect().width());
                // QRect's right() is the last pixel inside, x + width - 1. At most width - 11
                // therefore keeps 10 pixels free at the edge: at 320 the last pixel is 309 or
                // less.
                EXPECT_LE(time->geometry().right(), width - 11);
                EXPECT_LE(time->geometry().bottom(), cell->height() - 1);
                // The external row without a sender has no name to stand beside, so its time sits
                // below the text and the checks on the name do not apply.
                if (cell->titleHeight() == 0) {
                    EXPECT_LE(cell->content()->geometry().bottom(), time->y());
                    continue;
                }
                const Label *name = cell->title();
                EXPECT_EQ(name->QLabel::text(), name->text());
                // Exactly 5 pixels between name and time: a name ending at pixel 199 puts the time
                // at 205. Together with the next check, which lets the time's label be one pixel
                // wider than its text, this shows that the name gets all the room left over.
                EXPECT_EQ(time->x() - name->geometry().right() - 1, 5);
                EXPECT_EQ(time->geometry().right() - time->x() + 1 - UIStyle::textWidth(time->font(), time->text()), 1);
            }
            window.reset();
        }
    }
}

// A row with the record it refers to: the record's text on the right keeps
// five characters a line at every size, and nothing in the row overlaps.
TEST_F(MessageCentreTest, TheRecordBesideARowStaysReadableAtEverySizeAndWidth)
{
    // Stored once for all passes, like the message below. Its msgId 7002 is what ties the two
    // together, and without the stored post the row would have no record to show.
    storePost(QStringLiteral("7002"), QStringLiteral("今天一起拜访了客户，对方对方案很满意"));
    const auto rows = QList<PelmoMessageViewController::Message>{
        message(19, QStringLiteral("1411"), QStringLiteral("李娜评论了你：这个很有用，谢谢分享！下周一起再去一次"),
                {{"msgId", "7002"}, {"mid", "10002"}})};
    for (const int width : {320, 375, 414}) {
        for (const FontSizeCase &c : kFontSizes) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(QString::fromUtf8(c.name)).arg(width).toStdString());
            ChosenFontSize chosen(c.size);
            auto *screen = open(rows);
            window->resize(width, 667);
            ScreenTestHelpers::settle();
            auto *cell = qobject_cast<PelmoMsgWithDetailTableViewCell *>(screen->tableView()->cellForRow({0, 0}));
            ASSERT_TRUE(cell);
            ASSERT_EQ(cell->width(), width);
            const Label *record = cell->detailLabel();
            ASSERT_TRUE(record->isVisible());
            EXPECT_EQ(record->font().pixelSize(), ChosenFontScale::rounded(12));
            // Five characters a line and at least two lines, inside the row.
            EXPECT_LE(UIStyle::textWidth(record->font(), QStringLiteral("今天一起拜")), record->contentsRect().width());
            EXPECT_GE(record->numberOfLines(), 2);
            EXPECT_LE(record->numberOfLines() * QFontMetrics(record->font()).lineSpacing(), record->height());
            // The drawn text has to begin with the same five characters measured above, so the
            // first line is not cut short.
            EXPECT_TRUE(record->QLabel::text().startsWith(QStringLiteral("今天一起拜")))
                << qPrintable(record->QLabel::text());
            const QRect square = record->geometry();
            EXPECT_EQ(square.right(), width - 11);
            EXPECT_LE(square.bottom(), cell->height() - 1);
            // Name, text and time stay left of it; the time shows whole under the text.
            const Label *time = cell->time();
            // The parts have different classes, and a braced list needs one common type, hence the
            // casts to QWidget. The time is held only to the row's margin and to not touching the
            // record, since it may run on beneath it. Name and text must also end left of it, as
            // checked after the loop.
            for (const QWidget *part : {static_cast<const QWidget *>(cell->title()),
                                        static_cast<const QWidget *>(cell->content()), static_cast<const QWidget *>(time)}) {
                SCOPED_TRACE(qPrintable(part->objectName()));
                EXPECT_FALSE(part->geometry().intersects(square));
                EXPECT_LE(part->geometry().right(), width - 11);
                EXPECT_GE(part->x(), cell->mlogo()->geometry().right());
            }
            EXPECT_LE(cell->title()->geometry().right(), square.left() - 1);
            EXPECT_LE(cell->content()->geometry().right(), square.left() - 1);
            // Its lines are broken for the column it has now.
            EXPECT_LE(cell->content()->sizeHint().width(), cell->content()->width());
            EXPECT_LE(UIStyle::textWidth(time->font(), time->text()), time->contentsRect().width());
            // As high as its line, less the pixel the 16-point design leaves out at the standard size.
            EXPECT_GE(time->height(), QFontMetrics(time->font()).height() - 1);
            EXPECT_LE(time->geometry().bottom(), cell->height() - 1);
            EXPECT_LE(cell->content()->geometry().bottom(), time->y());
            if (c.size == 16) {
                // At 320 this is x 250 and a width of 60, so the last pixel is 309, the same width
                // - 11 as at the other sizes. The text column is 190 wide there and 245 at 375.
                EXPECT_EQ(square, QRect(width - 70, 10, 60, 60));
                EXPECT_EQ(cell->content()->width(), 190 + width - 320);
            }
            window.reset();
        }
    }
}

TEST_F(MessageCentreTest, APostDeletedFromItsScreenLeavesThePraiseRowOnReturn)
{
    // The row is drawn with the post because the stored post and the message share the id 7001.
    const auto post = storePost(QStringLiteral("7001"), QStringLiteral("周末团建的照片"));
    auto *screen = open({message(19, QStringLiteral("1412"), QStringLiteral("郑宏建赞了你"),
                                 {{"msgId", "7001"}, {"mid", "10004"}})});
    TableView *table = screen->tableView();
    auto *withPost = qobject_cast<PelmoMsgWithDetailTableViewCell *>(table->cellForRow({0, 0}));
    ASSERT_TRUE(withPost);
    EXPECT_EQ(withPost->detailLabel()->text(), QStringLiteral("周末团建的照片"));

    ASSERT_TRUE(ScreenTestHelpers::tapRow(table, {0, 0}));
    ScreenTestHelpers::settle();
    ASSERT_EQ(top()->objectName(), QStringLiteral("WorkCycleDetailViewController"));
    EXPECT_EQ(top()->property("msgId").toString(), QStringLiteral("7001"));
    // Deleted there: its stored copies go, as the post's deletion does.
    PelmoMainModuleProtocol::mainModule()->dbModule()->deleteWithClass(
        QVRRecordClass::of<WorkCycleData>(), QVRDBWhere(QStringLiteral("userMid=? and msgId=?"), {kMid, post->msgId}));
    navigation->popViewController(true);
    ScreenTestHelpers::settle();

    ASSERT_EQ(top(), screen);
    auto *alone = qobject_cast<PelmoMsgTableViewCell *>(table->cellForRow({0, 0}));
    ASSERT_TRUE(alone);
    EXPECT_TRUE(alone->isVisible());
    EXPECT_EQ(alone->content()->text(), QStringLiteral("郑宏建赞了你"));
}

TEST_F(MessageCentreTest, ExternalAddressesOpenOnlyOverHttpAndTheTicketStaysHome)
{
    const QSet<QString> trusted{QStringLiteral("127.0.0.1"), QStringLiteral("apps.example.com")};
    const struct {
        QString clickUrl;
        QString expected;
    } cases[] = {
        {"http://127.0.0.1:8080/page", "http://127.0.0.1:8080/page?t=1"},
        {" http://127.0.0.1/page?a=b \n", "http://127.0.0.1/page?a=b&t=1"},
        {"https://APPS.example.com/x", "https://APPS.example.com/x?t=1"},
        {"https://elsewhere.example.org/x?y=1", "https://elsewhere.example.org/x?y=1"},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"ftp://127.0.0.1/x", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PelmoMessageViewController::externalAddress(c.clickUrl, QStringLiteral("t=1"), trusted), c.expected)
            << qPrintable(c.clickUrl);

    // The service's own page: ticket asked and joined.
    gateway.on(364, [](const GatewayRequest &) {
        return QJsonObject{{"ret", 0}, {"msg", ""}, {"object", "ticket=abc"}};
    });
    const auto rows = seeded();
    auto *screen = open(rows);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), {0, 0}));
    // The ticket is asked for over the network before the page opens, so the screen appears some
    // time after the tap. The answer's "ticket=abc" then follows the "?" since the address had no
    // query.
    ASSERT_TRUE(waitUntil([&] { return top()->objectName() == QLatin1String("BrowseViewController"); }, 10000));
    EXPECT_EQ(top()->property("url").toString(), gateway.baseUrl() + QStringLiteral("web/notice.html?ticket=abc"));
    EXPECT_TRUE(top()->property("hideRightButton").toBool());
    EXPECT_EQ(gateway.requests(364).size(), 1);
    navigation->popViewController(false);
    ScreenTestHelpers::settle();

    // Another host: opened without asking for the ticket.
    auto foreign = message(14, QStringLiteral("3001"), QStringLiteral("外部"),
                           {{"title", "外部"}, {"clickUrl", "https://elsewhere.example.org/news"}});
    screen->setDatas({foreign});
    screen->tableView()->reloadData();
    ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), {0, 0}));
    ScreenTestHelpers::settle();
    EXPECT_EQ(top()->property("url").toString(), QStringLiteral("https://elsewhere.example.org/news"));
    // Still the one request from before: for another host the ticket was not even asked for.
    EXPECT_EQ(gateway.requests(364).size(), 1);
}

TEST_F(MessageCentreTest, ASecondVoiceResetsTheFirstAndLeavingStops)
{
    auto playback = std::make_shared<FakeAudioPlayback>();
    auto session = std::make_shared<FakeAudioSession>();
    auto fetcher = std::make_shared<FakeVoiceFetcher>();
    // The player is built on fakes for playback, session and fetching, so no sound device or
    // download is involved and the test can follow the state alone.
    PlayAudio player(nullptr, playback, session, fetcher);
    auto *screen = open({});
    screen->setPlayer(&player);
    auto first = std::make_shared<VoiceEntry>(QStringLiteral("v1"));
    auto second = std::make_shared<VoiceEntry>(QStringLiteral("v2"));
    screen->voicePlayViewPalySoundAction(nullptr, first, {});
    // Set by hand to mark the first entry as playing. Starting the second one must put it back to
    // 0, or two rows would show as playing at once.
    first->soundStatu = 1;
    screen->voicePlayViewPalySoundAction(nullptr, second, {});
    EXPECT_EQ(first->soundStatu, 0);
    EXPECT_EQ(screen->playData(), second);
    EXPECT_EQ(player.delegate(), screen);
    screen->voicePlayViewStopPalySoundAction(nullptr, second);
    EXPECT_FALSE(screen->playData());
    // The player is a local of this test and ends with it, while the screen lives until TearDown.
    // Taking it away here keeps the screen from reaching for a destroyed player.
    screen->setPlayer(nullptr);
}
