/*
 * Opens the notice screens in a window over the fake gateway and checks what they show, ask for
 * and store: the detail of a notice (request 933), its readers and non-readers (934) and the
 * notice list of a discussion (935). A test uses the gateway's seeded data or sets its own handler
 * before the screen opens, because loading starts when the screen appears. Answers arrive
 * asynchronously, so rows, heights and requests are examined only after a wait for data or for a
 * toast. The list screen also reads and writes the local store, which its tests fill or query
 * directly.
 */
#include "NoticeScreenFixture.h"
#include "../../../ChosenFontSizeFixture.h"
#include "../../../e2e/census/FontCensus.h"

#include "Profession/Discuss/Screens/ChatReadData.h"
#include "Profession/Discuss/Screens/ChatReadDetailsViewController.h"
#include "Profession/Discuss/Screens/ChatReadStatisticsMainTableViewCell.h"
#include "Profession/Discuss/Screens/ChatReadStatisticsMainViewController.h"
#include "Profession/Discuss/Screens/DiscussReadListTableViewCell.h"
#include "Profession/Discuss/Screens/DiscussReadListViewController.h"
#include "Profession/Discuss/Screens/DiscussReadSupport.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRLookImageViewController.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/RichText/QVRCoreLabel.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

#include <QJsonArray>
#include <mutex>

namespace {

// Takes the name from the last part of the path, so "zo/docs/plan.pdf" gives "plan.pdf". The mime
// type is the caller's choice and needn't match the extension, which lets one path pass as jpeg,
// png or gif.
QJsonObject readNoticeFile(const QString &url, const QString &mime)
{
    return QJsonObject{{"id", url}, {"url", url}, {"name", url.section('/', -1)}, {"mime", mime}};
}

// A stored notice of the list.
void storeNotice(const QString &dId, const QString &readId, const QString &title)
{
    auto row = std::make_shared<DiscussReadData>();
    row->setUserMid(QStringLiteral("10001"));
    row->dId = dId;
    row->readId = readId;
    row->readTitle = title;
    row->mName = QStringLiteral("张伟");
    row->gmtCreate = QStringLiteral("1700000000000");
    // A failed assertion leaves only this helper; the calling test is marked as failed but runs
    // on.
    ASSERT_TRUE(row->inserToStorage());
}

}  // namespace

class ReadNoticeScreensTest : public NoticeScreenTest {};

// ---------------------------------------------------------------- detail

TEST_F(ReadNoticeScreensTest, DetailShowsTheSeededNoticeWithItsCountsAndOpensTheLists)
{
    auto *detail = open<ChatReadDetailsViewController>(QStringLiteral("ChatReadDetailsViewController"),
                                                       {{"readId", "7001"}});
    ASSERT_TRUE(waitFor([&] { return detail->readData() != nullptr; }));
    EXPECT_EQ(detail->navigationItem()->title(), "张伟发了一条通告，请你读一下!");
    EXPECT_EQ(detail->readPromoter()->text(), "由张伟发起");
    EXPECT_EQ(detail->readBtn()->titleForState(Button::Normal), "已读 1");
    EXPECT_EQ(detail->unreadBtn()->titleForState(Button::Normal), "未读 1");
    EXPECT_TRUE(detail->content()->text().startsWith("本周五"));
    EXPECT_TRUE(detail->tableView()->isVisible());
    EXPECT_FALSE(emptyImageShown(detail));
    // The first file is a picture: the cover row; two files: the grid too.
    EXPECT_EQ(detail->heightForRow(detail->tableView(), {0, 1}), int(QVRScreen::width() / 320.0 * 120));
    EXPECT_GT(detail->heightForRow(detail->tableView(), {0, 3}), 10);
    // Title, counts, content and files all come from one request.
    EXPECT_EQ(requestsOf(933).size(), 1);

    // The non-readers are opened first on purpose: the order of the two taps decides which 934
    // request is checked for type 2 and which for type 1 at the end.
    detail->unReadBtnAction();
    ASSERT_TRUE(waitFor([&] { return qobject_cast<ChatUnReadViewController *>(topScreen()); }));
    auto *unread = qobject_cast<ChatUnReadViewController *>(topScreen());
    EXPECT_EQ(unread->readId, "7001");
    EXPECT_EQ(unread->navigationItem()->title(), "未读");
    ASSERT_TRUE(waitFor([&] { return unread->datas().size() == 1; }));
    EXPECT_EQ(unread->datas().first()->mid, "10003");
    // Brings the detail back to the top, so that the second list is opened from it as a user
    // would.
    navigation->popViewController(false);

    detail->readBtnAction();
    ASSERT_TRUE(waitFor([&] { return qobject_cast<CharReadViewController *>(topScreen()); }));
    auto *read = qobject_cast<CharReadViewController *>(topScreen());
    ASSERT_TRUE(waitFor([&] { return read->datas().size() == 1; }));
    EXPECT_EQ(read->datas().first()->mName, "李娜");
    EXPECT_FALSE(read->datas().first()->gmtCreate.isEmpty());
    const QList<GatewayRequest> asked = requestsOf(934);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.at(0).value("type"), "2");
    EXPECT_EQ(asked.at(1).value("type"), "1");
    EXPECT_EQ(asked.at(1).value("readId"), "7001");
}

TEST_F(ReadNoticeScreensTest, DetailRowHeightsFollowTheFiles)
{
    const QString pic = QStringLiteral("zo/pictures/office.jpg");
    const QString pdf = QStringLiteral("zo/docs/plan.pdf");
    // The height grows with the screen width and is cut to a whole number: a width of 375 gives
    // 140.625, so 140.
    const int cover = int(QVRScreen::width() / 320.0 * 120);
    // The cover row depends on the first file being a picture. The grid row appears when there is
    // more than one file or the first is no picture: one picture gives the cover only, a document
    // followed by a picture the grid only, three pictures both. Files is a plain JSON value so
    // that a case can also hold an object where a list is expected, which gives neither row.
    struct Case {
        const char *name;
        QJsonValue files;
        bool coverRow;
        bool gridRow;
    };
    const QList<Case> cases{
        {"one picture", QJsonArray{readNoticeFile(pic, "image/jpeg")}, true, false},
        {"one document", QJsonArray{readNoticeFile(pdf, "application/pdf")}, false, true},
        {"three pictures",
         QJsonArray{readNoticeFile(pic, "image/jpeg"), readNoticeFile(pic, "image/png"), readNoticeFile(pic, "image/gif")},
         true, true},
        {"document first", QJsonArray{readNoticeFile(pdf, "application/pdf"), readNoticeFile(pic, "image/jpeg")}, false,
         true},
        {"not a list", QJsonObject{{"url", pic}, {"mime", "image/jpeg"}}, false, false},
        {"no files", QJsonArray{}, false, false},
    };
    for (const Case &c : cases) {
        // The case is captured by value, because the handler stays installed after this round of
        // the loop has ended.
        gateway.on(933, [c](const GatewayRequest &) {
            return QJsonObject{{"ret", 0},
                               {"object", QJsonObject{{"readId", "9"}, {"readTitle", "T"}, {"mName", "张伟"},
                                                      {"readContent", ""}, {"files", c.files}}}};
        });
        auto *detail =
            open<ChatReadDetailsViewController>(QStringLiteral("ChatReadDetailsViewController"), {{"readId", "9"}});
        ASSERT_TRUE(waitFor([&] { return detail->readData() != nullptr; })) << c.name;
        TableView *table = detail->tableView();
        EXPECT_EQ(detail->heightForRow(table, {0, 1}), c.coverRow ? cover : 0) << c.name;
        // Row 1 is the cover, row 2 the content and row 3 the grid. For the grid only its presence
        // is checked, not its height.
        EXPECT_EQ(detail->heightForRow(table, {0, 3}) > 0, c.gridRow) << c.name;
        EXPECT_EQ(detail->heightForRow(table, {0, 2}), 0) << c.name;  // empty content
        // Without a picture first, a tap on the cover opens nothing.
        if (!c.coverRow) {
            detail->lookImage();
            ScreenTestHelpers::settle();
            // A viewer could be presented by the navigation controller or by the detail itself, so
            // both have to be without one.
            EXPECT_EQ(navigation->presentedViewController(), nullptr) << c.name;
            EXPECT_EQ(detail->presentedViewController(), nullptr) << c.name;
        }
    }
}

TEST_F(ReadNoticeScreensTest, DetailContentRowIsAtLeastThirtyEightPoints)
{
    // One character is far less than a line's width, so the height can come only from the lower
    // limit. Empty content is a different case, with a height of 0.
    gateway.on(933, [](const GatewayRequest &) {
        return QJsonObject{{"ret", 0}, {"object", QJsonObject{{"readId", "9"}, {"readContent", "短"}}}};
    });
    auto *detail = open<ChatReadDetailsViewController>(QStringLiteral("ChatReadDetailsViewController"), {{"readId", "9"}});
    ASSERT_TRUE(waitFor([&] { return detail->readData() != nullptr; }));
    EXPECT_EQ(detail->heightForRow(detail->tableView(), {0, 2}), 38);
}

TEST_F(ReadNoticeScreensTest, DetailAddressIsOneLinkOfOneColourAndEveryPartOpensIt)
{
    const QString address = QStringLiteral("http://127.0.0.1:18106/news/weekly.html");
    // Text and a space stand on both sides of the address, so each end has a neighbour whose
    // colour can be compared.
    const QString content = QStringLiteral("本周周报见 ") + address + QStringLiteral(" 请查收");
    gateway.on(933, [content](const GatewayRequest &) {
        return QJsonObject{{"ret", 0}, {"object", QJsonObject{{"readId", "9"}, {"readContent", content}}}};
    });
    auto *detail = open<ChatReadDetailsViewController>(QStringLiteral("ChatReadDetailsViewController"), {{"readId", "9"}});
    ASSERT_TRUE(waitFor([&] { return detail->readData() != nullptr; }));
    QVRCoreLabel *label = detail->content();
    // The label must be laid out and visible before its layout is measured and clicked.
    ASSERT_TRUE(waitFor([&] { return label->text() == content && label->isVisible(); }));
    const auto parser = label->match();
    ASSERT_EQ(parser->links().size(), 1);
    // Five characters and a space come before the address, so start is 6; the link's range must
    // begin exactly there and run for the address's full length.
    const int start = int(content.indexOf(address));
    EXPECT_EQ(parser->links().first().range.location, start);
    EXPECT_EQ(parser->links().first().range.length, address.size());

    // The colour each character is drawn in: the last format over it wins.
    const auto colourAt = [&](int i) {
        // Starts from the label's plain colour, which stays when no format over the character sets
        // a foreground.
        QColor colour = parser->textColor;
        for (const QTextLayout::FormatRange &f : parser->attrString().formats())
            if (f.start <= i && i < f.start + f.length && f.format.hasProperty(QTextFormat::ForegroundBrush))
                colour = f.format.foreground().color();
        return colour;
    };
    const QColor linkColour = colourAt(start);
    // The characters just before and after the address must differ from it. Without these two
    // checks a text drawn wholly in the link's colour would pass the loop below.
    EXPECT_NE(linkColour, colourAt(start - 1));
    EXPECT_NE(linkColour, colourAt(start + int(address.size())));
    for (int i = start; i < start + address.size(); ++i)
        ASSERT_EQ(colourAt(i), linkColour) << "character " << i;

    // Each piece the address once fell into opens the whole address.
    const QTextLayout *layout = parser->ctFrame();
    ASSERT_NE(layout, nullptr);
    for (const char *part : {"http://127.0.0.1:18106", "/news/", "weekly.ht", "ml"}) {
        SCOPED_TRACE(part);
        // The second character of the part, so that the click lands inside it and not on the
        // border with the part before. For "ml" that is the final l, the last character of the
        // address.
        const int i = int(content.indexOf(QLatin1String(part))) + 1;
        // The text may wrap, so the line that holds the character is looked up first; x and y are
        // then taken from that line.
        const QTextLine line = layout->lineForTextPosition(i);
        ASSERT_TRUE(line.isValid());
        // Halfway between the cursor positions before and after the character, and halfway down
        // its line.
        const QPointF point((line.cursorToX(i) + line.cursorToX(i + 1)) / 2, line.y() + line.height() / 2);
        QTest::mouseClick(label, Qt::LeftButton, {}, point.toPoint());
        ASSERT_TRUE(waitFor([&] { return topScreen() != detail; }));
        EXPECT_EQ(QString::fromLatin1(topScreen()->metaObject()->className()), "BrowseViewController");
        // The opened address is compared with the whole one, so a link cut at the clicked part
        // would fail here.
        EXPECT_EQ(topScreen()->property("url").toString(), address);
        // Returns to the same detail, as the next part is clicked on the same label and layout.
        navigation->popViewController(false);
        ScreenTestHelpers::settle();
        ASSERT_EQ(topScreen(), detail);
    }
}

// The cover's picture opens over the whole screen without a bar, also when
// the phone turns; Escape and the back key close it as a tap does.
TEST_F(ReadNoticeScreensTest, DetailPictureViewerCoversTheScreenAndClosesOnEscapeAndTheBackKey)
{
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Back}) {
        auto *detail = open<ChatReadDetailsViewController>(QStringLiteral("ChatReadDetailsViewController"),
                                                           {{"readId", "7001"}});
        ASSERT_TRUE(waitFor([&] { return detail->readData() != nullptr; }));
        detail->lookImage();
        // Looks the viewer up anew at each call instead of keeping a pointer, because closing may
        // destroy it. A missing viewer and a hidden one both count as closed below.
        auto viewer = [&] { return window->findChild<QVRLookImageViewController *>(); };
        ASSERT_TRUE(waitFor([&] { return viewer() && viewer()->isVisible(); })) << key;
        EXPECT_TRUE(navigation->isNavigationBarHidden());
        // A turned phone: the viewer still covers the whole screen.
        window->resize(key == Qt::Key_Escape ? 414 : 320, key == Qt::Key_Escape ? 736 : 568);
        ScreenTestHelpers::settle();
        // The window changed size while the viewer was open, so it must have followed its parent;
        // a size taken only at opening would fail.
        EXPECT_EQ(viewer()->geometry(), QRect(QPoint(0, 0), viewer()->parentWidget()->size())) << key;
        // The key goes to the window, not straight to the viewer, so the test also covers that the
        // viewer is reached by it.
        QTest::keyClick(window->windowHandle(), key);
        EXPECT_TRUE(waitFor([&] { return !viewer() || !viewer()->isVisible(); })) << key;
        // Opening hid the bar; closing by key has to bring it back and leave the detail on top.
        EXPECT_FALSE(navigation->isNavigationBarHidden()) << key;
        EXPECT_EQ(topScreen(), detail);
    }
}

TEST_F(ReadNoticeScreensTest, DetailFailureShowsTheMessageAndTheEmptyImage)
{
    // The gateway holds no notice with this id, so its refusal is what the toast repeats.
    auto *detail =
        open<ChatReadDetailsViewController>(QStringLiteral("ChatReadDetailsViewController"), {{"readId", "424242"}});
    ASSERT_TRUE(waitFor([&] { return ScreenTestHelpers::visibleToastText(window.get()) == "通告不存在"; }));
    EXPECT_TRUE(emptyImageShown(detail));
    EXPECT_FALSE(detail->tableView()->isVisible());
    EXPECT_EQ(detail->readData(), nullptr);
}

TEST_F(ReadNoticeScreensTest, DetailOpenedOfflineLoadsWhenItAppearsAgainOnline)
{
    // Has to come before the screen opens, since the first load starts when it appears.
    offline();
    auto *detail = open<ChatReadDetailsViewController>(QStringLiteral("ChatReadDetailsViewController"),
                                                       {{"readId", "7001"}});
    ASSERT_TRUE(waitFor([&] {
        return ScreenTestHelpers::visibleToastText(window.get()) == "网络连接异常，请检查网络设置是否正常!";
    }));
    // Leaves time for a late request, so that the empty request list below means that the screen
    // asked nothing while offline.
    ScreenTestHelpers::settle();
    EXPECT_TRUE(requestsOf(933).isEmpty());
    EXPECT_FALSE(detail->tableView()->isVisible());

    online();
    // Covering the detail with another screen and uncovering it makes it appear again, which is
    // what starts the load. The single request checked below shows that it loads once.
    navigation->pushViewController(new ViewController, false);
    navigation->popViewController(false);
    ASSERT_TRUE(waitFor([&] { return detail->readData() != nullptr; }));
    EXPECT_EQ(requestsOf(933).size(), 1);
}

// ---------------------------------------------------------------- readers and non-readers

TEST_F(ReadNoticeScreensTest, MemberListsPageAndAskAFailedPageAgain)
{
    // Taken from the app, so that a full page here is also full for the screen, which decides from
    // it whether more can follow.
    const int size = DiscussReadSupport::pageSize();
    // Owned by the handler too: the gateway may answer after the test body.
    struct Asked {
        std::mutex lock;  // the gateway answers on its own thread
        QList<int> pages;
        // Lowered when page 2 is refused for the first time, so the same page succeeds when asked
        // again.
        bool failOnce = true;
        // Returns a copy made under the lock, so the test can compare it while the gateway's
        // thread goes on appending.
        QList<int> seen()
        {
            std::lock_guard guard(lock);
            return pages;
        }
    };
    auto asked = std::make_shared<Asked>();
    gateway.on(934, [asked, size](const GatewayRequest &r) {
        const int page = r.value("page").toInt();
        std::lock_guard guard(asked->lock);
        asked->pages.append(page);
        if (page == 2 && asked->failOnce) {
            asked->failOnce = false;
            return QJsonObject{{"ret", -1}, {"msg", "加载失败"}};
        }
        QJsonArray list;
        // A full first page leaves more to load; three rows on the second end the list.
        const int count = page == 1 ? size : 3;
        for (int i = 0; i < count; ++i) {
            // The ids start at 20100 for page 1 and at 20200 for page 2, so the rows of the two
            // pages can be told apart.
            QJsonObject row{{"mid", QString::number(20000 + page * 100 + i)}, {"mName", "成员"}};
            // The first row of a page gets no read time, which the cell check below needs.
            if (i > 0)
                row.insert("gmtCreate", "1700000000000");
            list.append(row);
        }
        return QJsonObject{{"ret", 0}, {"list", list}};
    });
    auto *screen = open<CharReadViewController>(QStringLiteral("CharReadViewController"), {{"readId", "7001"}});
    ASSERT_TRUE(waitFor([&] { return screen->datas().size() == size; }));
    EXPECT_TRUE(screen->footView()->hasMore());
    EXPECT_EQ(requestsOf(934).first().value("size"), QString::number(size));

    // A row without a read time shows none.
    ChatReadStatisticsMainTableViewCell cell;
    cell.configuration(*screen->datas().first());
    EXPECT_TRUE(cell.time()->text().isEmpty());
    // The same cell is filled a second time, as a table does when it reuses one.
    cell.configuration(*screen->datas().at(1));
    EXPECT_FALSE(cell.time()->text().isEmpty());

    // The foot control asks for the next page. After a failure the rows stay and the page number
    // doesn't move on, hence the sequence 1, 2, 2 checked below.
    screen->refreshControlBeginLoad(screen->footView());
    ASSERT_TRUE(waitFor([&] { return ScreenTestHelpers::visibleToastText(window.get()) == "加载失败"; }));
    EXPECT_EQ(screen->datas().size(), size);
    screen->refreshControlBeginLoad(screen->footView());
    ASSERT_TRUE(waitFor([&] { return screen->datas().size() == size + 3; }));
    EXPECT_FALSE(screen->footView()->hasMore());
    EXPECT_EQ(asked->seen(), (QList<int>{1, 2, 2}));

    // A pull-down shows page 1 only.
    screen->refreshControlBeginLoad(screen->headView());
    // The fourth request is the one for page 1, and its rows replace the size + 3 rows shown
    // before instead of joining them.
    ASSERT_TRUE(waitFor([&] { return asked->seen().size() == 4 && screen->datas().size() == size; }));
}

TEST_F(ReadNoticeScreensTest, AMemberTheDeviceKnowsShowsTheStoredNameAndAvatar)
{
    useContactStore();
    // The answer carries an outdated name and avatar for 10002, whom the device knows, and a row
    // for 19999, whom it doesn't and who has no coId.
    gateway.on(934, [](const GatewayRequest &) {
        return QJsonObject{{"ret", 0},
                           {"list", QJsonArray{QJsonObject{{"mid", "10002"}, {"coId", "20001"}, {"mName", "旧名字"},
                                                           {"mLogo", "old.png"}, {"gmtCreate", "1700000000000"}},
                                               QJsonObject{{"mid", "19999"}, {"mName", "陌生人"}}}}};
    });
    // Built by hand so that readId and the coId are both set before host shows the screen and
    // loading starts.
    auto *screen = qobject_cast<CharReadViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("CharReadViewController")));
    ASSERT_TRUE(screen);
    screen->readId = QStringLiteral("7001");
    UIViewControllerPelmo::setCoId(screen, kCoId);
    host(screen);
    ASSERT_TRUE(waitFor([&] { return screen->datas().size() == 2; }));
    const auto known = screen->datas().at(0);
    // The stored name and avatar win over the server's, while the read time still comes from the
    // answer. The unknown member keeps the name that the server sent.
    EXPECT_EQ(known->mName, "李娜");
    EXPECT_EQ(known->mLogoValue(), "zo/avatar/lina.png");
    EXPECT_EQ(known->gmtCreate, "1700000000000");
    EXPECT_EQ(screen->datas().at(1)->mName, "陌生人");

    // A colleague opens the colleague profile, a member without company the
    // friend profile.
    for (const char *id : {"ContactInfoViewController", "FriendDetailInfoViewController"}) {
        const QString name = QString::fromLatin1(id);
        // Registers a plain ViewController only where no screen has that name yet, so the tap on
        // the row has something to open and an existing registration isn't replaced.
        if (!ControllerManager::contains(name))
            ControllerManager::registerScreen(name, [] { return new ViewController; });
    }
    screen->didSelectRow(screen->tableView(), {0, 0});
    ASSERT_TRUE(waitFor([&] { return topScreen() != screen; }));
    // Read as a Qt property by name, which works on a plain ViewController as well.
    EXPECT_EQ(topScreen()->property("friendMid").toString(), "10002");
    EXPECT_EQ(UIViewControllerPelmo::coId(topScreen()), kCoId);
}

// ---------------------------------------------------------------- notice list

TEST_F(ReadNoticeScreensTest, ListShowsStoredNoticesThenTheServersFirstPageInTheirPlace)
{
    // Both rows are in the store before the screen opens: 6999 belongs to the shown discussion and
    // must go, 6000 belongs to another one and must stay.
    storeNotice(kWeekly, "6999", "旧的通告");
    storeNotice(kProduct, "6000", "别的会议");
    QList<int> seen;
    auto *list = open<DiscussReadListViewController>(QStringLiteral("DiscussReadListViewController"),
                                                     {{"dId", kWeekly}});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->navigationItem()->title(), "通告");
    // The mark is awaited and not the number of rows, because the stored list and the server's
    // page both have exactly one.
    ASSERT_TRUE(waitFor([&] { return list->dataSourceMark() == 2; }));
    ASSERT_EQ(list->datas().size(), 1);
    EXPECT_EQ(list->datas().first()->readId, "7001");
    // One row is less than a full page, so nothing more is offered.
    EXPECT_FALSE(list->footView()->hasMore());
    // The stale stored notice went; the other discussion's stayed.
    const auto stored = db()->search<DiscussReadData>(QVRDBWhere(QStringLiteral("dId=?"), {kWeekly}));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first()->readId, "7001");
    // Replacing the stored rows is limited to the discussion that was loaded.
    EXPECT_EQ(db()->search<DiscussReadData>(QVRDBWhere(QStringLiteral("dId=?"), {kProduct})).size(), 1);

    DiscussReadListTableViewCell cell;
    cell.configuration(*list->datas().first());
    EXPECT_EQ(cell.readName()->text(), "张伟");
    EXPECT_EQ(cell.readContent()->text(), "张伟发了一条通告，请你读一下!");
    EXPECT_FALSE(cell.time()->text().isEmpty());

    list->didSelectRow(list->tableView(), {0, 0});
    ASSERT_TRUE(waitFor([&] { return qobject_cast<ChatReadDetailsViewController *>(topScreen()); }));
    EXPECT_EQ(qobject_cast<ChatReadDetailsViewController *>(topScreen())->readId, "7001");
}

TEST_F(ReadNoticeScreensTest, ListPagesByA64BitCursorAndReadsTheStoreOffline)
{
    const int size = DiscussReadSupport::pageSize();
    // Above 4294967295, the largest unsigned 32-bit number, so a cursor squeezed into 32 bits
    // anywhere on its way would ask for the wrong rows.
    const qint64 top = 5000000000LL + 100;
    // The server answers full pages below the cursor, without an end.
    gateway.on(935, [top, size](const GatewayRequest &r) {
        // Without a cursor the count starts at top + 1, so the first row gets the id top itself.
        // With pages of 20, for example, the first would run from top down to top - 19.
        const qint64 below = r.value("nextId").isEmpty() ? top + 1 : r.value("nextId").toLongLong();
        QJsonArray rows;
        for (int i = 1; i <= size; ++i)
            rows.append(QJsonObject{{"readId", QString::number(below - i)}, {"readTitle", "通告"}, {"mName", "李娜"}});
        return QJsonObject{{"ret", 0}, {"list", rows}};
    });
    auto *list = open<DiscussReadListViewController>(QStringLiteral("DiscussReadListViewController"),
                                                     {{"dId", kWeekly}});
    ASSERT_TRUE(waitFor([&] { return list->dataSourceMark() == 2 && list->datas().size() == size; }));
    EXPECT_TRUE(list->footView()->hasMore());
    // The cursor is the id of the last row shown. The server answers with rows below it, so the
    // next page starts at top - size without repeating that row.
    EXPECT_EQ(list->nextId().toLongLong(), top - size + 1);

    list->refreshControlBeginLoad(list->footView());
    ASSERT_TRUE(waitFor([&] { return list->datas().size() == 2 * size; }));
    EXPECT_EQ(requestsOf(935).last().value("nextId"), QString::number(top - size + 1));
    // Both pages are stored.
    EXPECT_EQ(db()->search<DiscussReadData>(QVRDBWhere(QStringLiteral("dId=?"), {kWeekly})).size(), 2 * size);

    // Offline: a pull-down is not possible, so start over from the store and
    // page on through it without repeating rows.
    offline();
    // An empty cursor starts again at the top of the store; the result replaces the rows shown, so
    // the count falls from two pages to one.
    list->loadDataFromDB(QVariant(), {});
    ASSERT_TRUE(waitFor([&] { return list->datas().size() == size; }));
    list->refreshControlBeginLoad(list->footView());
    ASSERT_TRUE(waitFor([&] { return list->datas().size() == 2 * size; }));
    // The number of rows alone would also be right if the second page repeated the first. The set
    // counts each id once, so it reaches 2 * size only when all are different.
    QSet<QString> ids;
    for (const auto &row : list->datas())
        ids.insert(row->readId);
    EXPECT_EQ(ids.size(), 2 * size);
    // The last row must be the lowest id of the second page, which also shows that the store is
    // read in descending order.
    EXPECT_EQ(list->datas().last()->readId, QString::number(top - 2 * size + 1));
}

TEST_F(ReadNoticeScreensTest, ListWithoutADiscussionAsksNothingAndShowsTheEmptyImage)
{
    auto *list = open<DiscussReadListViewController>(QStringLiteral("DiscussReadListViewController"), {});
    // A request that must not happen can't be waited for, so the screen gets time to make one
    // before the list of requests is checked.
    ScreenTestHelpers::settle();
    EXPECT_TRUE(requestsOf(935).isEmpty());
    EXPECT_TRUE(list->datas().isEmpty());
    EXPECT_TRUE(emptyImageShown(list));
}

// A notice row's name, date and title take the chosen size, each whole or
// ending in its ellipsis, one line under the other inside the row, which
// keeps its 55 points at the standard size.
TEST_F(ReadNoticeScreensTest, ListRowsTakeTheChosenSizeAndGrowWithIt)
{
    // The long first title tests the ellipsis in a narrow row, the short second one a row with
    // room to spare.
    gateway.on(935, [](const GatewayRequest &) {
        QJsonArray rows;
        rows.append(QJsonObject{{"readId", "7101"}, {"readTitle", "下周一上午九点全员到三楼大会议室开季度总结会"},
                                {"mName", "欧阳修远"}, {"gmtCreate", "1772000000000"}});
        rows.append(QJsonObject{{"readId", "7100"}, {"readTitle", "通告"}, {"mName", "李娜"},
                                {"gmtCreate", "1771000000000"}});
        return QJsonObject{{"ret", 0}, {"list", rows}};
    });
    for (const FontSizeCase &c : kFontSizes) {
        for (const int width : {375, 320}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(width));
            // Declared before the screen opens, so that its cells are built with this size, and
            // lasts until the end of the round, after the window has been removed.
            ChosenFontSize chosen(c.size);
            auto *list = open<DiscussReadListViewController>(QStringLiteral("DiscussReadListViewController"),
                                                             {{"dId", kWeekly}});
            // Set before the wait, so that the rows are laid out at this width when they are
            // measured.
            window->resize(width, 667);
            ASSERT_TRUE(waitFor([&] { return list->dataSourceMark() == 2 && list->datas().size() == 2; }));
            ScreenTestHelpers::settle();
            const QList<TableViewCell *> cells = list->tableView()->visibleCells();
            ASSERT_EQ(cells.size(), 2);
            for (TableViewCell *shown : cells) {
                auto *cell = qobject_cast<DiscussReadListTableViewCell *>(shown);
                ASSERT_TRUE(cell);
                // The labels start from 15, 13 and 12 pixels and are scaled and rounded by the
                // same helper, so the expected sizes follow the chosen one.
                EXPECT_EQ(cell->readName()->font().pixelSize(), ChosenFontScale::rounded(15));
                EXPECT_EQ(cell->readContent()->font().pixelSize(), ChosenFontScale::rounded(13));
                EXPECT_EQ(cell->time()->font().pixelSize(), ChosenFontScale::rounded(12));
                // Only the standard size promises a fixed height; at the others the row may grow.
                if (c.size == 16) {
                    EXPECT_EQ(cell->height(), 55);
                }
                // In Qt right() is x + width - 1, the last column that belongs to the label, so
                // the name may touch the date but not run past its start.
                EXPECT_LE(cell->readName()->geometry().right(), cell->time()->x());
                EXPECT_LE(cell->time()->geometry().right(), cell->contentView()->width() - 1);
                EXPECT_LE(cell->readName()->geometry().bottom(), cell->readContent()->y());
                EXPECT_LE(cell->time()->geometry().bottom(), cell->readContent()->y());
                // The last pixel row of the cell stays free: at a height of 55 the text and the
                // avatar may reach row 53 at most, leaving row 54.
                EXPECT_LE(cell->readContent()->geometry().bottom(), cell->height() - 2);
                EXPECT_LE(cell->mLog()->geometry().bottom(), cell->height() - 2);
                // No text in the cell may be clipped. Name and title may be shortened with an
                // ellipsis, but the date, recognised by its text, has to be shown in full.
                for (const FontCensus::Text &t : FontCensus::read(cell)) {
                    SCOPED_TRACE(qPrintable(t.path));
                    EXPECT_TRUE(t.cut.isEmpty()) << qPrintable(t.cut);
                    if (t.text == cell->time()->text()) {
                        EXPECT_FALSE(t.shortened);
                    }
                }
            }
            // Drops the window with its screens, so the next round opens a new one with its own
            // size and width and no cells left from this one.
            window.reset();
            ScreenTestHelpers::settle();
        }
    }
}
