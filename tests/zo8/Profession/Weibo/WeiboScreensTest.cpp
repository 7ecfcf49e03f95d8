/*
 * Runs the circle's category list and its header as real widgets in a 375 by 667 window, with the
 * test gateway answering their requests. openTypes and openHead each build a new window, show the
 * screen and let it settle before the test taps, pulls or pushes a message. The tests then compare
 * three things: what is painted, what is stored and which requests went out. A cover change passes
 * through all of them, since the picture is shown first, then uploaded under 519 and then set
 * under 516 or a code the owner chooses.
 */
#include "../../ChosenFontSizeFixture.h"
#include "WeiboFixture.h"

#include "Profession/Weibo/Model/WeiboTypeData.h"
#include "Profession/Weibo/Model/WeiboHeadImageData.h"
#include "Profession/Weibo/Screens/WeiboHeadView.h"
#include "Profession/Weibo/Screens/WeiboTypeViewController.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/TypeListCell.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRImageSelectResult.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "foundation/UserDefaults.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QFontMetrics>
#include <QScopeGuard>
#include <QTest>

class WeiboScreenTest : public WeiboTest {
protected:
    void TearDown() override
    {
        // The window goes before the base fixture is torn down, so its screens do not outlive the
        // gateway and the store they work with.
        window.reset();
        WeiboTest::TearDown();
    }
    WeiboTypeViewController *openTypes(const QVariantMap &keys = {})
    {
        // Rows kept by an earlier test would show before the answer, which
        // then replaces them under the test's feet.
        db()->deleteWithClass(QVRRecordClass::of<WeiboTypeData>(), QVRDBWhere());
        auto *screen = qobject_cast<WeiboTypeViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(WeiboTypeViewController::kIdentifier));
        EXPECT_TRUE(screen);
        // The keys become properties, set by name, before the window shows the screen, so it
        // starts in the wanted mode and does not have to switch later.
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            screen->setProperty(it.key().toUtf8().constData(), it.value());
        UIViewControllerPelmo::setCoId(screen, kCoId);
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        // Six is the number of categories the gateway serves. The rows are laid out after the data
        // arrive, which is why settling follows the wait.
        EXPECT_TRUE(waitUntil([&] { return screen->datas().size() == 6; }));
        ScreenTestHelpers::settle();
        return screen;
    }
    // Covers only the rows on screen now; rows scrolled out of view and cells of other kinds are
    // not returned.
    static QList<TypeListCell *> cells(WeiboTypeViewController *screen)
    {
        QList<TypeListCell *> out;
        for (TableViewCell *cell : screen->tableView()->visibleCells())
            if (auto *row = qobject_cast<TypeListCell *>(cell))
                out.append(row);
        return out;
    }
    // Looks through all descendants of the cell's content view for the tag, and gives null when
    // the cell carries no marker.
    static QWidget *marker(TypeListCell *cell)
    {
        for (QWidget *child : cell->contentView()->findChildren<QWidget *>())
            if (child->property("tag").toInt() == WeiboTypeViewController::kMarkerTag)
                return child;
        return nullptr;
    }
    // Owns the window under test; assigning a new one destroys the one before.
    std::unique_ptr<Window> window;
};

TEST_F(WeiboScreenTest, TheCategoriesAreBrowsedWithTheMarkerAfterEachName)
{
    auto *screen = openTypes();
    EXPECT_EQ(screen->title(), QStringLiteral("同事圈分类"));
    ASSERT_TRUE(gateway.lastRequest(509).has_value());
    EXPECT_EQ(gateway.lastRequest(509)->value("mCoId"), kCoId);
    EXPECT_EQ(screen->datas().first()->name, QStringLiteral("工作分享"));
    // Kept as the circle's own records.
    EXPECT_EQ(db()->rowCount<WeiboTypeData>(), 6);

    saveShot(window.get(), QStringLiteral("weibo_types_browse.png"));
    const auto rows = cells(screen);
    ASSERT_FALSE(rows.isEmpty());
    for (TypeListCell *cell : rows) {
        QWidget *mark = marker(cell);
        ASSERT_TRUE(mark);
        // Measured with the label's own font, so the check holds whatever font the machine has.
        // With a label at x 62 and a name 80 pixels wide, the marker belongs at 62 + 80 + 20 =
        // 162.
        const int width = QFontMetrics(cell->nameLabel()->font()).horizontalAdvance(cell->nameLabel()->text());
        EXPECT_EQ(mark->x(), cell->nameLabel()->x() + width + 20) << qPrintable(cell->nameLabel()->text());
    }

    // A long name pushes the marker by its full width.
    screen->datas().first()->name = QStringLiteral("一个名字非常非常长的分类");
    // datas() hands out the shared records themselves, so the new name is already in the table's
    // data and only has to be painted again.
    screen->tableView()->reloadData();
    ScreenTestHelpers::settle();
    int longest = 0;
    for (TypeListCell *cell : cells(screen))
        longest = qMax(longest, marker(cell)->x());
    // Compares with the name shortened by its last three characters. The full name is wider, so
    // the marker must lie beyond this bound; one that stopped at some maximum width would fall
    // short of it.
    EXPECT_GT(longest, 62 + 20 + QFontMetrics(cells(screen).first()->nameLabel()->font()).horizontalAdvance(
                                        QStringLiteral("一个名字非常非常长")));

    // A tapped category goes to the opener; the list stays.
    std::shared_ptr<TypeData> chosen;
    screen->setFinishActionCallback([&](const QVariant &value) { chosen = value.value<std::shared_ptr<TypeData>>(); });
    // Row 0 of section 1 is the third record, datas().at(2), because the two records before it
    // make up section 0.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), {1, 0}));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, screen->datas().at(2)->name);
    EXPECT_EQ(ScreenTestHelpers::topScreen(window.get()), screen);

    // Circle changes reload; other kinds do not.
    for (const auto &[kinds, reloads] : {std::pair{qint64(2), true}, {3, true}, {1, false}, {4, false}}) {
        const int before = gateway.requests(509).size();
        screen->receivePushMsg(kinds);
        // The result is ignored on purpose. For kinds that must not reload, the wait has to run
        // out its 300 ms, and the line below judges both cases by the request count.
        waitUntil([&] { return gateway.requests(509).size() > before; }, reloads ? 5000 : 300);
        EXPECT_EQ(gateway.requests(509).size() > before, reloads) << kinds;
    }
}

TEST_F(WeiboScreenTest, ChoosingMarksTheCurrentCategoryAndLeavesTheMarkerInPlace)
{
    // The gateway numbers its categories in sequence from kFirstClId, so this is the second one,
    // 业务笔记.
    const QString second = QString::number(GatewayColleagueCircle::kFirstClId + 1);
    auto *screen = openTypes({{QStringLiteral("select"), true}, {QStringLiteral("clId"), second}});
    int checked = 0;
    for (TypeListCell *cell : cells(screen)) {
        if (cell->accessoryType() == TableViewCell::AccessoryType::Checkmark) {
            ++checked;
            EXPECT_EQ(cell->nameLabel()->text(), QStringLiteral("业务笔记"));
        }
        ASSERT_TRUE(marker(cell));
        // While choosing, the marker does not follow the name's width as it does when browsing.
        EXPECT_EQ(marker(cell)->x(), 200) << "where the layout puts it";
    }
    // Counted over all rows, because the check inside the loop would also pass if no row had a
    // check mark.
    EXPECT_EQ(checked, 1);
    saveShot(window.get(), QStringLiteral("weibo_types_choose.png"));
    std::shared_ptr<TypeData> chosen;
    screen->setFinishActionCallback([&](const QVariant &value) { chosen = value.value<std::shared_ptr<TypeData>>(); });
    ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), {0, 0}));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, QStringLiteral("工作分享"));
}

namespace {

// Notes each call by name in the order it comes, so one comparison covers both which buttons
// reported and their sequence. While setTag is empty the header sets covers with its own code 516;
// a value there takes its place.
class HeadOwner : public WeiboHeadViewDelegate {
public:
    std::optional<int> setTag;
    QStringList calls;
    std::optional<int> weiboHeadViewSetPhotoTag(WeiboHeadView *) override { return setTag; }
    void weiboHeadViewToMemberShare(WeiboHeadView *) override { calls.append(QStringLiteral("member")); }
    void weiboHeadViewMyAttention(WeiboHeadView *) override { calls.append(QStringLiteral("attention")); }
    void weiboHeadViewAtMe(WeiboHeadView *) override { calls.append(QStringLiteral("atMe")); }
    void weiboHeadViewType(WeiboHeadView *) override { calls.append(QStringLiteral("type")); }
};

// A single colour throughout, so any one pixel is enough to recognise the picture.
QImage filled(const QColor &color)
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

}  // namespace

class WeiboHeadTest : public WeiboScreenTest {
protected:
    // Builds the header in a new window for member mid. An empty photo gives a record without a
    // cover, while "-" gives the header no record at all.
    WeiboHeadView *openHead(const QString &mid, const QString &photo)
    {
        window = std::make_unique<Window>();
        window->resize(375, 667);
        auto *screen = new ViewController;
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        auto *head = new WeiboHeadView(screen);
        head->setDelegate(&owner);
        head->setController(screen);
        head->setCoId(kCoId);
        // Takes the place of the picture chooser: it counts the call and hands over pick before
        // returning, so no dialog has to be worked.
        head->setPicker([this](QWidget *, std::function<void(const QVariant &)> done) {
            ++picks;
            auto result = std::make_shared<QVRImageSelectResult>();
            result->setImage(pick);
            done(QVariant::fromValue(result));
        });
        auto person = std::make_shared<ContactData>();
        person->mid = mid;
        person->mName = contacts->people.value(mid).displayName;
        record = std::make_shared<WeiboHeadImageData>();
        record->setId = QStringLiteral("1");
        record->mid = mid;
        record->photo = photo;
        EXPECT_TRUE(record->inserToStorage());
        head->configuration(person, photo == QLatin1String("-") ? nullptr : record);
        head->show();
        ScreenTestHelpers::settle();
        return head;
    }
    static void tapCover(WeiboHeadView *head)
    {
        QTest::mouseClick(head->backImage(), Qt::LeftButton, {}, QPoint(20, 20));
        ScreenTestHelpers::settle();
    }
    // (60, 40) is the middle of the 120 by 80 picture from filled. The shown image must be larger
    // than that in both directions for the pixel to exist.
    static QRgb centre(WeiboHeadView *head) { return head->backImage()->image().pixel(60, 40); }

    HeadOwner owner;
    QImage pick = filled(Qt::red);
    int picks = 0;
    // The same object the header is given, so a cover change shows up in its photo without reading
    // the store.
    std::shared_ptr<WeiboHeadImageData> record;
};

TEST_F(WeiboHeadTest, TheOwnCoverIsUploadedThenSetAndKept)
{
    auto *head = openHead(kMid, QString());
    EXPECT_EQ(head->mName()->text(), QStringLiteral("张伟"));
    EXPECT_EQ(head->backImage()->property("imageName").toString(), WeiboHeadView::kDefaultCover);
    saveShot(window.get(), QStringLiteral("weibo_head.png"));
    tapCover(head);
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(centre(head), pick.pixel(0, 0)) << "shown at once";
    // The set request needs the id that the upload returns. Once 516 has been seen, the upload
    // under 519 must therefore be complete.
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(516).isEmpty(); }));
    const auto upload = gateway.requests(519);
    ASSERT_EQ(upload.size(), 1);
    EXPECT_EQ(upload.first().value("mCoId"), kCoId);
    const QString fileId = gateway.requests(516).first().value("fileId");
    EXPECT_FALSE(fileId.isEmpty());
    // The photo is filled in only after the set request is answered, later than the picture on
    // screen, so it needs a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return !record->photo.isEmpty(); }));
    EXPECT_EQ(record->photo, circle->cover(kMid).value("photo").toString());
    const auto stored = db()->searchSingle<WeiboHeadImageData>(QVRDBWhere(QStringLiteral("setId=?"), {"1"}));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->photo, record->photo);
    EXPECT_EQ(centre(head), pick.pixel(0, 0));

    // The gateway sets only a file the asking member uploaded under 519.
    GatewayRequest other;
    other.itype = 516;
    other.pairs = {{"mid", "10002"}, {"mCoId", kCoId}, {"fileId", fileId}};
    // Calls the gateway's handler directly, which lets member 10002 ask for a file that kMid
    // uploaded.
    const QJsonObject refused = QJsonDocument::fromJson(gateway.rawHandler(516)(other).body).object();
    EXPECT_EQ(refused.value("ret").toInt(), -1);
    EXPECT_FALSE(refused.value("msg").toString().isEmpty());

    // The buttons and the avatar report to the owner.
    head->myAttention()->click();
    head->atMe()->click();
    head->type()->click();
    QTest::mouseClick(head->mLogo(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(owner.calls, (QStringList{"attention", "atMe", "type", "member"}));
}

TEST_F(WeiboHeadTest, AFailedChangeBringsTheOldCoverBack)
{
    // The set request refused: the old picture and the server's message.
    gateway.on(516, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("封面设置失败")}}; });
    // From here the header sends 1417 where it would send 516. Both handlers refuse, so the
    // outcome is the same and only the request counts show which code was used.
    owner.setTag = 1417;
    gateway.on(1417, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("封面设置失败")}}; });
    auto *head = openHead(kMid, QString());
    // Read before the tap, since the tap replaces the picture at once.
    const QRgb old = centre(head);
    tapCover(head);
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(1417).isEmpty(); }));
    EXPECT_TRUE(gateway.requests(516).isEmpty()) << "the owner's code";
    ASSERT_TRUE(waitUntil([&] { return centre(head) == old; }));
    bool toast = false;
    // The text must be the gateway's own msg. Every HUD on the key window is looked at, because
    // another one may be up at the same time.
    ASSERT_TRUE(waitUntil([&] {
        for (ProgressHUD *hud : ProgressHUD::allHUDsForView(Window::keyWindow()))
            toast = toast || hud->labelText() == QStringLiteral("封面设置失败");
        return toast;
    }));
    // The record changes only on success, so a refused cover leaves no trace in it.
    EXPECT_TRUE(record->photo.isEmpty());

    // A failed upload: the old picture, no message, nothing set.
    gateway.onUpload([](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("上传失败")}}; });
    const int sets = gateway.requests(1417).size();
    tapCover(head);
    // The second upload in all: the first belonged to the change that was refused at the set step.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(519).size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return centre(head) == old; }));
    // The condition never comes true, so this is a plain pause of 300 ms. It gives a set request
    // that should not exist the time to show up before the count is compared.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(gateway.requests(1417).size(), sets);
}

TEST_F(WeiboHeadTest, AnotherMembersHeaderHasNoCoverActionAndTheBandFollowsThePull)
{
    // A member other than the one logged in, and no record, so the header falls back to the
    // default cover.
    auto *head = openHead(QStringLiteral("10002"), QStringLiteral("-"));
    EXPECT_FALSE(head->coverChangeable());
    tapCover(head);
    EXPECT_EQ(picks, 0);
    EXPECT_EQ(head->backImage()->property("imageName").toString(), WeiboHeadView::kDefaultCover);
    // Pulling down by 40 gives a band 41 high, one pixel more than the pull. It starts at -41 and
    // so ends exactly where the header begins. Scrolling the other way, by 12, leaves it no
    // height.
    head->scrollViewDidScroll(-40);
    EXPECT_EQ(head->backView()->geometry(), QRect(0, -41, head->width(), 41));
    head->scrollViewDidScroll(12);
    EXPECT_EQ(head->backView()->geometry().height(), 0);
}

// At every font size the header's name and its three buttons take that
// size and stay whole: the name keeps above the cover's edge.
TEST_F(WeiboHeadTest, AtEveryFontSizeTheNameAndTheButtonsTakeTheSizeAndStayWhole)
{
    ChosenFontSize chosen;
    QMap<int, int> namePixels;
    QMap<int, int> buttonPixels;
    for (const FontSizeCase &c : kFontSizes) {
        // Chosen before openHead, which builds a new header each time, so every size is tested
        // from construction on.
        chosen.set(c.size);
        WeiboHeadView *head = openHead(QStringLiteral("10002"), QStringLiteral("-"));
        // Larger text must not force the window to grow, or the width checks below would pass only
        // because there was more room.
        ASSERT_EQ(head->window()->size(), QSize(375, 667)) << c.name;
        const Label *name = head->mName();
        ASSERT_FALSE(name->text().isEmpty()) << c.name;
        EXPECT_GE(name->height(), name->fontMetrics().height()) << c.name;
        EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->width()) << c.name;
        // QRect::bottom() is y + height - 1, so the last row inside the cover is kCoverHeight - 1.
        EXPECT_LE(name->geometry().bottom(), WeiboHeadView::kCoverHeight - 1) << c.name;
        for (const Button *button : {head->myAttention(), head->atMe(), head->type()}) {
            EXPECT_GE(button->height(), button->fontMetrics().height()) << c.name;
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->shownTitle()), button->width()) << c.name;
            EXPECT_LE(button->geometry().bottom(), head->height() - 1) << c.name;
        }
        // QFontInfo tells the size of the font really in use, which may differ from the one asked
        // for.
        namePixels[c.size] = QFontInfo(name->font()).pixelSize();
        buttonPixels[c.size] = QFontInfo(head->atMe()->font()).pixelSize();
    }
    // From 16 to 22 is a factor of 1.375, and 5/4 leaves room for rounding: 16 pixels must become
    // at least 20. Text that ignored the setting would give two equal values and fail.
    EXPECT_GE(namePixels[22], namePixels[16] * 5 / 4) << namePixels[16] << " → " << namePixels[22];
    EXPECT_GE(buttonPixels[22], buttonPixels[16] * 5 / 4) << buttonPixels[16] << " → " << buttonPixels[22];
}
