#include "WeiboFixture.h"

#include "Profession/Weibo/Model/WeiboTypeData.h"
#include "Profession/Weibo/Screens/WeiboTypeViewController.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/TypeListCell.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QFontMetrics>

class WeiboScreenTest : public WeiboTest {
protected:
    void TearDown() override
    {
        window.reset();
        WeiboTest::TearDown();
    }
    WeiboTypeViewController *openTypes(const QVariantMap &keys = {})
    {
        auto *screen = qobject_cast<WeiboTypeViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(WeiboTypeViewController::kIdentifier));
        EXPECT_TRUE(screen);
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            screen->setProperty(it.key().toUtf8().constData(), it.value());
        UIViewControllerPelmo::setCoId(screen, kCoId);
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        EXPECT_TRUE(waitUntil([&] { return screen->datas().size() == 6; }));
        ScreenTestHelpers::settle();
        return screen;
    }
    static QList<TypeListCell *> cells(WeiboTypeViewController *screen)
    {
        QList<TypeListCell *> out;
        for (TableViewCell *cell : screen->tableView()->visibleCells())
            if (auto *row = qobject_cast<TypeListCell *>(cell))
                out.append(row);
        return out;
    }
    static QWidget *marker(TypeListCell *cell)
    {
        for (QWidget *child : cell->contentView()->findChildren<QWidget *>())
            if (child->property("tag").toInt() == WeiboTypeViewController::kMarkerTag)
                return child;
        return nullptr;
    }
    std::unique_ptr<Window> window;
};

TEST_F(WeiboScreenTest, TheCategoriesAreBrowsedWithTheMarkerAfterEachName)
{
    auto *screen = openTypes();
    EXPECT_EQ(screen->title(), QStringLiteral("同事圈分类"));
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
        const int width = QFontMetrics(cell->nameLabel()->font()).horizontalAdvance(cell->nameLabel()->text());
        EXPECT_EQ(mark->x(), cell->nameLabel()->x() + width + 20) << qPrintable(cell->nameLabel()->text());
    }

    // A long name pushes the marker by its full width.
    screen->datas().first()->name = QStringLiteral("一个名字非常非常长的分类");
    screen->tableView()->reloadData();
    ScreenTestHelpers::settle();
    int longest = 0;
    for (TypeListCell *cell : cells(screen))
        longest = qMax(longest, marker(cell)->x());
    EXPECT_GT(longest, 62 + 20 + QFontMetrics(cells(screen).first()->nameLabel()->font()).horizontalAdvance(
                                        QStringLiteral("一个名字非常非常长")));

    // A tapped category goes to the opener; the list stays.
    std::shared_ptr<TypeData> chosen;
    screen->setFinishActionCallback([&](const QVariant &value) { chosen = value.value<std::shared_ptr<TypeData>>(); });
    ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), {1, 0}));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, screen->datas().at(2)->name);
    EXPECT_EQ(ScreenTestHelpers::topScreen(window.get()), screen);

    // Circle changes reload; other kinds do not.
    for (const auto &[kinds, reloads] : {std::pair{qint64(2), true}, {3, true}, {1, false}, {4, false}}) {
        const int before = gateway.requests(509).size();
        screen->receivePushMsg(kinds);
        waitUntil([&] { return gateway.requests(509).size() > before; }, reloads ? 5000 : 300);
        EXPECT_EQ(gateway.requests(509).size() > before, reloads) << kinds;
    }
}

TEST_F(WeiboScreenTest, ChoosingMarksTheCurrentCategoryAndLeavesTheMarkerInPlace)
{
    const QString second = QString::number(GatewayColleagueCircle::kFirstClId + 1);
    auto *screen = openTypes({{QStringLiteral("select"), true}, {QStringLiteral("clId"), second}});
    int checked = 0;
    for (TypeListCell *cell : cells(screen)) {
        if (cell->accessoryType() == TableViewCell::AccessoryType::Checkmark) {
            ++checked;
            EXPECT_EQ(cell->nameLabel()->text(), QStringLiteral("业务笔记"));
        }
        ASSERT_TRUE(marker(cell));
        EXPECT_EQ(marker(cell)->x(), 200) << "where the layout puts it";
    }
    EXPECT_EQ(checked, 1);
    saveShot(window.get(), QStringLiteral("weibo_types_choose.png"));
    std::shared_ptr<TypeData> chosen;
    screen->setFinishActionCallback([&](const QVariant &value) { chosen = value.value<std::shared_ptr<TypeData>>(); });
    ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), {0, 0}));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, QStringLiteral("工作分享"));
}
