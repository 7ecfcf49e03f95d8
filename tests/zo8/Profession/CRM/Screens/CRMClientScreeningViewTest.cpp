// The filter panel on its own: the followers offered and remembered per
// member and company, the order of the reported choices, reset, and items
// without options.

#include "CRMScreensFixture.h"
#include "../../../ChosenFontSizeFixture.h"
#include "../../../../platform/ui/HandInput.h"

#include "Profession/CRM/Screens/CRMClientScreeningView.h"

#include "Core/Model/Contact/ContactData.h"
#include "Profession/CRM/Screens/CRMClientScreeningCollectionViewCell.h"

#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

namespace {

// The optionals keep two cases apart: a confirmation with nothing chosen reports empty lists,
// while a reset reports no lists at all. from is 1 for a confirmation and 0 for a reset; the
// initial -1 is neither.
struct Report {
    std::optional<QList<QVariantMap>> choices;
    std::optional<QStringList> codes;
    QString fMid;
    int from = -1;
};

// Stands in for the list screen and keeps every report in order, so a test can check how many were
// made as well as what they held.
class Owner : public CRMClientScreeningDelete {
public:
    void MakeSureBut(const std::optional<QList<QVariantMap>> &choices, const std::optional<QStringList> &codes,
                     const QString &fMid, int from) override
    {
        reports.append({choices, codes, fMid, from});
    }
    QList<Report> reports;
};

class CRMClientScreeningViewTest : public CRMScreensTest {
protected:
    // Builds a panel with three items, which become sections 2, 3 and 4 in the order of the keys,
    // after the followers in 0 and the statuses in 1. Remembered followers must be stored before
    // this call, since the panel works out whom to offer from them.
    CRMClientScreeningView *make()
    {
        screen = new BaseViewController();
        home->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        // Parented to the screen, so Qt deletes it together with the screen.
        host = new QWidget(screen);
        host->resize(375, 667);
        QList<CRMClientScreeningView::Item> items;
        for (const char *key : {"customer_class", "customer_level", "customer_source"})
            items.append(hub.dbModule()->searchSingle<CRMClientInformationData>(
                QVRDBWhere(QStringLiteral("dictKey=?"), {QString::fromLatin1(key)})));
        panel = new CRMClientScreeningView(QRect(0, 0, 375, 667), screen, host, items);
        panel->setAddClientScreeningDelegate(&owner);
        return panel;
    }
    void tap(int section, int row) { panel->collectionView()->tapItem(IndexPath(section, row)); }
    static QStringList mids(const QList<CRMClientScreeningView::Person> &people)
    {
        QStringList out;
        for (const auto &p : people)
            out.append(p->mid);
        return out;
    }
    // The remembered followers as comma-separated ids, under a key made from the member and the
    // company.
    QString stored() const
    {
        return UserDefaults::standardUserDefaults().stringForKey(UserDefaultsKeyManager::getCRMScreenMid(kMid, kCoId));
    }
    // Looks the member up in the contact store, so a colleague has to be added there first.
    static std::shared_ptr<ContactData> person(const QString &mid) { return ContactData::getContact(mid, kCoId); }

    BaseViewController *screen = nullptr;
    QWidget *host = nullptr;
    CRMClientScreeningView *panel = nullptr;
    Owner owner;
};

// The two accessors differ by one letter: personData() holds the followers offered, personDatas()
// those chosen. With nothing stored, the login member is in both.
TEST_F(CRMClientScreeningViewTest, FirstUseOffersAndChoosesTheLoginMember)
{
    make();
    EXPECT_EQ(mids(panel->personData()), QStringList{kMid});
    EXPECT_EQ(mids(panel->personDatas()), QStringList{kMid});
    EXPECT_EQ(panel->fMid(), kMid);
    // The followers, the statuses and the three items given to make().
    EXPECT_EQ(panel->collectionView()->numberOfSections(), 5);
    EXPECT_EQ(panel->collectionView()->numberOfItemsInSection(1), 5);
    EXPECT_EQ(panel->collectionView()->numberOfItemsInSection(3), 3);
    // An item without options shows its title and nothing to choose.
    EXPECT_EQ(panel->collectionView()->numberOfItemsInSection(4), 0);
    panel->makeFollow();
    ASSERT_EQ(owner.reports.size(), 1);
    EXPECT_EQ(owner.reports.first().fMid, kMid);
    EXPECT_EQ(owner.reports.first().from, 1);
    EXPECT_EQ(stored(), kMid);
}

// A stored list, unlike a first use, leaves no follower chosen. Of the four ids, 10099 has no
// contact, so three are offered, and confirming writes back those three without it.
TEST_F(CRMClientScreeningViewTest, StoredFollowersAreOfferedInOrderWithoutAChoice)
{
    UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getCRMScreenMid(kMid, kCoId),
                                                   QStringLiteral("10003,10099,10002,10001"));
    make();
    // An id the contact store does not know is left out.
    EXPECT_EQ(mids(panel->personData()), (QStringList{kWang, kLi, kMid}));
    EXPECT_TRUE(panel->personDatas().isEmpty());
    EXPECT_TRUE(panel->fMid().isNull());
    panel->makeFollow();
    ASSERT_EQ(owner.reports.size(), 1);
    EXPECT_TRUE(owner.reports.first().fMid.isNull());
    // Confirming with nothing chosen still sets both lists; a reset leaves them unset.
    EXPECT_TRUE(owner.reports.first().codes->isEmpty());
    EXPECT_TRUE(owner.reports.first().choices->isEmpty());
    EXPECT_EQ(stored(), QStringLiteral("10003,10002,10001"));

    // Tapping a follower chooses him; tapping him again clears the choice.
    tap(0, 1);
    EXPECT_EQ(panel->fMid(), kLi);
    tap(0, 1);
    EXPECT_TRUE(panel->personDatas().isEmpty());
    EXPECT_EQ(panel->fMid(), QString(QLatin1String("")));
    // A cleared choice is not null, whereas fMid() was null before any tap, so the two states can
    // be told apart.
    EXPECT_FALSE(panel->fMid().isNull());
}

// Picking 10002, already offered in second place, moves it to the front without a duplicate.
// Picking 10004 then makes four, and the last one, 10003, falls off.
TEST_F(CRMClientScreeningViewTest, PickedFollowersGoFirstAndTheListKeepsThree)
{
    UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getCRMScreenMid(kMid, kCoId),
                                                   QStringLiteral("10001,10002,10003"));
    make();
    panel->pickedFollower(person(kLi));
    EXPECT_EQ(mids(panel->personData()), (QStringList{kLi, kMid, kWang}));
    EXPECT_EQ(panel->fMid(), kLi);
    // Added to the contact store before person() looks for this id.
    colleague(QStringLiteral("10004"), QStringLiteral("赵敏"));
    panel->pickedFollower(person(QStringLiteral("10004")));
    EXPECT_EQ(mids(panel->personData()), (QStringList{QStringLiteral("10004"), kLi, kMid}));
    // Backing out of the picker changes nothing.
    panel->pickedFollower(nullptr);
    EXPECT_EQ(panel->fMid(), QStringLiteral("10004"));
    panel->makeFollow();
    EXPECT_EQ(stored(), QStringLiteral("10004,10002,10001"));
}

// Row 4 is tapped twice and cancels itself, which leaves rows 2 and 0 as codes 3 and 1. The four
// options were tapped alternately between two items; the report puts the class before the level
// and keeps the order of taps inside each.
TEST_F(CRMClientScreeningViewTest, ChoicesAreReportedInTapOrderGroupedByItem)
{
    make();
    tap(1, 2);
    tap(1, 0);
    tap(1, 4);
    tap(1, 4);
    tap(3, 2);  // 客户分级 C级
    tap(2, 1);  // 客户分类 普通客户
    tap(3, 0);  // A级
    tap(2, 0);  // 重点客户
    panel->makeFollow();
    ASSERT_EQ(owner.reports.size(), 1);
    const Report r = owner.reports.first();
    EXPECT_EQ(*r.codes, (QStringList{"3", "1"}));
    // Checked before the loop, which reads four entries by index.
    ASSERT_EQ(r.choices->size(), 4);
    const QStringList expected{"customer_class=普通客户", "customer_class=重点客户", "customer_level=C级",
                               "customer_level=A级"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.choices->at(i).value("dictKey").toString() + "=" + r.choices->at(i).value("dictValue").toString(),
                  expected.at(i));
    // Confirming keeps the choice for the next opening.
    EXPECT_EQ(panel->followDatas(), (QStringList{"3", "1"}));
}

// The reset is the second report, after the confirmation. It clears the login member chosen by
// default too, but neither the followers offered nor the stored list changes.
TEST_F(CRMClientScreeningViewTest, ResetReportsNothingChosenAndKeepsTheFollowersOffered)
{
    make();
    tap(1, 0);
    tap(2, 0);
    panel->makeFollow();
    const QString before = stored();
    panel->resetFollow();
    ASSERT_EQ(owner.reports.size(), 2);
    const Report r = owner.reports.last();
    EXPECT_FALSE(r.choices);
    EXPECT_FALSE(r.codes);
    EXPECT_TRUE(r.fMid.isNull());
    EXPECT_EQ(r.from, 0);
    EXPECT_TRUE(panel->followDatas().isEmpty());
    // value(0) gives an empty default if the entry itself is gone, so either way of clearing
    // passes.
    EXPECT_TRUE(panel->datas().value(0).isEmpty());
    EXPECT_TRUE(panel->personDatas().isEmpty());
    EXPECT_EQ(mids(panel->personData()), QStringList{kMid});
    EXPECT_EQ(stored(), before);
}

// At every size each group shows its title and each option its text whole at
// the chosen size, one beside another as at the standard size, and a press
// on an option chooses it.
TEST_F(CRMClientScreeningViewTest, EveryGroupAndOptionShowsAndTakesATapAtEverySize)
{
    // Four options make one more than a line holds, so the last one wraps to a second line. Its
    // emoji takes two QChars, which a cut in the wrong place would split.
    item(QStringLiteral("customer_industry"), QStringLiteral("所属行业"),
         {QStringLiteral("互联网"), QStringLiteral("制造业"), QStringLiteral("金融保险"), QStringLiteral("医疗😀")});
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        // 16 is the standard size. At a size of 20 the scale would be 1.25, and a 14 pixel text
        // would have to reach qRound(17.5), which is 18.
        const double scale = c.size / 16.0;
        // The owner lives as long as the fixture, so reports from the previous size are dropped.
        owner.reports.clear();
        screen = new BaseViewController();
        home->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        host = new QWidget(screen);
        host->setGeometry(0, 0, 375, 600);
        // Shown, unlike the host in make(), because this test checks what is visible and presses
        // on it.
        host->show();
        QList<CRMClientScreeningView::Item> items;
        for (const char *key : {"customer_class", "customer_level", "customer_industry"})
            items.append(hub.dbModule()->searchSingle<CRMClientInformationData>(
                QVRDBWhere(QStringLiteral("dictKey=?"), {QString::fromLatin1(key)})));
        panel = new CRMClientScreeningView(QRect(0, 0, 375, 600), screen, host, items);
        panel->setAddClientScreeningDelegate(&owner);
        ScreenTestHelpers::settle();
        CollectionView *grid = panel->collectionView();
        const QStringList titles{"跟进人", "跟进进度", "客户分类", "客户分级", "所属行业"};
        for (int section = 0; section < grid->numberOfSections(); ++section) {
            for (int row = 0; row < grid->numberOfItemsInSection(section); ++row) {
                SCOPED_TRACE(QStringLiteral("%1/%2").arg(section).arg(row).toStdString());
                const IndexPath path(section, row);
                // Larger text can make the grid taller than its viewport, so each option is
                // brought into view before its cell is fetched and pressed.
                grid->scrollToItem(path);
                ScreenTestHelpers::settle();
                auto *cell = static_cast<CRMClientScreeningCollectionViewCell *>(grid->cellForItem(path));
                ASSERT_NE(cell, nullptr);
                ASSERT_TRUE(cell->isVisible());
                // In viewport coordinates, the ones the press below uses.
                const QRect shown(cell->mapTo(grid->viewport(), QPoint()), cell->size());
                EXPECT_TRUE(grid->viewport()->rect().contains(shown));
                // Three options a line, as at the standard size.
                EXPECT_EQ(shown.left(), grid->rectForItem(IndexPath(section, row % 3)).left());
                const Label *text = cell->text();
                EXPECT_FALSE(text->text().isEmpty());
                EXPECT_GE(text->font().pixelSize(), qRound(14 * scale));
                // The label must hold the full text, not a shortened one; the next two checks make
                // sure that it also fits its box.
                EXPECT_EQ(text->QLabel::text(), text->text());
                EXPECT_LE(UIStyle::textWidth(text->font(), text->text()), text->width());
                EXPECT_LE(QFontMetrics(text->font()).height(), text->height());
                // The group's title shows above its first line.
                if (row == 0) {
                    const QString title = titles.value(section);
                    // Found by text among the grid's labels, passing over hidden ones with the
                    // same title.
                    Label *head = nullptr;
                    for (Label *label : grid->findChildren<Label *>())
                        if (label->text() == title && label->isVisible())
                            head = label;
                    ASSERT_NE(head, nullptr) << qPrintable(title);
                    EXPECT_GE(head->font().pixelSize(), qRound(14 * scale));
                    EXPECT_LE(QFontMetrics(head->font()).height(), head->height());
                    EXPECT_LT(head->mapTo(grid->viewport(), QPoint()).y(), shown.top());
                }
                // The grid makes its cells again after a choice.
                const QString option = text->text();
                // Statuses are looked up by code, which is row + 1, and item options by text,
                // where section 2 is entry 0 of datas(). Followers are left to the check after the
                // loops. The text was copied because the label may be gone after the press.
                const bool before = section == 1 ? panel->followDatas().contains(QString::number(row + 1))
                                                  : section >= 2 && panel->datas().value(section - 2).contains(option);
                // A press at the cell's centre goes through the widgets as a user's would, where
                // tapItem() addresses the item by its path.
                HandInput::tap(grid->viewport(), shown.center());
                ScreenTestHelpers::settle();
                if (section == 1) {
                    EXPECT_NE(panel->followDatas().contains(QString::number(row + 1)), before);
                } else if (section >= 2) {
                    EXPECT_NE(panel->datas().value(section - 2).contains(option), before);
                }
            }
        }
        // The login member, tapped while chosen, is let go; every other option was chosen.
        EXPECT_TRUE(panel->fMid().isEmpty());
        // The panel is new for each size and each option is pressed once, so all five statuses and
        // all four options of the last item, entry 2, end up chosen.
        EXPECT_EQ(panel->followDatas().size(), 5);
        EXPECT_EQ(panel->datas().value(2).size(), 4);
        // Leaves the screen, so the next size starts with a panel of its own.
        home->popViewController(false);
        ScreenTestHelpers::settle();
    }
}

// Three options must fit on a line with room for margins and gaps. They take 285 of 320, 333 of
// 375 and 366 of 414 pixels, which leaves 35, 42 and 48.
TEST_F(CRMClientScreeningViewTest, OptionWidthFollowsTheScreen)
{
    for (const auto &[screenWidth, width] : {std::pair{320, 95}, std::pair{375, 111}, std::pair{414, 122}})
        EXPECT_EQ(CRMClientScreeningView::itemWidth(screenWidth), width) << screenWidth;
}

}  // namespace
