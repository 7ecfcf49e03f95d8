// The my-friends list: sections, index, count and search, the new-friends
// badge and its read marking, and the list as a page of the pickers.

#include "../../ChosenFontSizeFixture.h"
#include "FriendScreensFixture.h"

#include "Core/Controls/BadgeView.h"
#include "Profession/Contact/Screens/FriendListTableViewCell.h"
#include "Profession/Friend/MyFriendContactsViewController.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "foundation/UserDefaults.h"

#include <QJsonArray>
#include <QScopeGuard>

namespace {

// Three friends that the list must show, one per index group: kAn files under A by "anqi", kBo
// under B, and kNum under "#" because its name begins with a digit.
const QString kAn = QStringLiteral("f0000000000000000000000000000001");
const QString kBo = QStringLiteral("f0000000000000000000000000000002");
const QString kNum = QStringLiteral("f0000000000000000000000000000003");

}  // namespace

class FriendListTest : public FriendScreensTest {
protected:
    // Stores five rows of which the list shows three. The last two carry an extra 3 and 2 and must
    // stay out, so tests wait for shows(3) after calling this; 2 is the status that reads back as
    // Deleted in the last test.
    void storeFriends()
    {
        storedFriend(kAn, QStringLiteral("安琪"), QStringLiteral("anqi"));
        storedFriend(kBo, QStringLiteral("Bob"), QStringLiteral("bob"));
        storedFriend(kNum, QStringLiteral("123"), QStringLiteral("123"));
        storedFriend(QStringLiteral("f9"), QStringLiteral("黑名单"), QStringLiteral("heimingdan"), 3);
        storedFriend(QStringLiteral("f8"), QStringLiteral("已删除"), QStringLiteral("yishanchu"), 2);
    }
    // Each call builds a new page and points list at it, so shows() and later checks refer to the
    // page opened last. A test may call it several times to go through the picker types.
    MyFriendContactsViewController *openList(int type)
    {
        list = new MyFriendContactsViewController();
        host(list, type);
        return list;
    }
    // Waits for an exact count, since the list fills some time after it is opened or updated.
    // Assert the result: going on after a timeout would read rows that are not there.
    bool shows(qsizetype count)
    {
        return waitUntil([&] { return list->friends().size() == count; }, 5000);
    }
    // Null until openList() runs; shows() dereferences it unchecked.
    MyFriendContactsViewController *list = nullptr;
};

TEST_F(FriendListTest, EmptyThenLettersWithIndexCountAndSearch)
{
    openList(0);
    TableView *table = list->tableView();
    // Section 0 holds the head row, so even a list without friends has one row.
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(list->friendCount()->text(), QStringLiteral("0位朋友"));
    EXPECT_TRUE(list->sectionIndexTitles(table).isEmpty());

    storeFriends();
    list->update();
    ASSERT_TRUE(shows(3));
    EXPECT_EQ(list->friendCount()->text(), QStringLiteral("3位朋友"));
    EXPECT_EQ(list->sectionIndexTitles(table), (QStringList{"A", "B", "#"}));
    // "#" is the last section; a letter without friends has no header.
    EXPECT_EQ(list->numberOfSections(table), 28);
    // Section 0 is the head row, 1 to 26 are the letters A to Z, and 27 is "#", which makes 28.
    // Section 3 is therefore C, where nobody is stored, and section 1 is A with one friend.
    EXPECT_EQ(list->titleForHeaderInSection(table, 27), QStringLiteral("#"));
    EXPECT_TRUE(list->titleForHeaderInSection(table, 3).isEmpty());
    EXPECT_EQ(list->numberOfRowsInSection(table, 1), 1);

    // The result table numbers its sections differently: matches sit together in section 1 and
    // section 0 is empty. Bob is thus in section 1 here, though in the full list he is in section
    // 2. The same methods serve both tables and answer by the table passed in.
    list->searchBarTextDidChange(QStringLiteral("bob"));
    TableView *results = list->searchResultsTableView();
    EXPECT_EQ(list->numberOfRowsInSection(results, 1), 1);
    EXPECT_EQ(list->numberOfRowsInSection(results, 0), 0);
    list->searchBarTextDidChange(QString());
    EXPECT_EQ(list->numberOfRowsInSection(results, 1), 0);

    // Deleted by another screen: the list follows the store, down to empty.
    for (const QString &mid : {kAn, kBo, kNum})
        store->deleteFriendContact(readFriend(mid));
    hub.dbModule()->deleteWithClass(QVRRecordClass::of<FriendContactData>(), QVRDBWhere());
    list->update();
    ASSERT_TRUE(shows(0));
    EXPECT_EQ(list->friendCount()->text(), QStringLiteral("0位朋友"));
}

TEST_F(FriendListTest, HeadRowBadgeCountsFriendNoticesAndOpeningReadsThem)
{
    // Five notices give a badge of 3: those with 20, 21 and 22 count, while the second 20 with a
    // trailing 1 and the one with 11 do not.
    notice(QStringLiteral("101"), 20);
    notice(QStringLiteral("102"), 21);
    notice(QStringLiteral("103"), 22);
    notice(QStringLiteral("104"), 20, 1);
    notice(QStringLiteral("105"), 11);
    openList(0);
    ScreenTestHelpers::settle();
    ASSERT_NE(list->badgeFriend(), nullptr);
    EXPECT_EQ(list->badgeFriend()->badgeValue(), 3);
    list->tableView()->tapRow(IndexPath{0, 0});
    // The read report goes out some time after the tap, so wait for it before asking for the
    // count.
    ASSERT_TRUE(waitUntil([&] { return readReports() >= 1; }, 10000));
    EXPECT_EQ(nav->topViewController()->screenIdentifier(), QStringLiteral("FriendNewsViewController"));
    // Asked for by user id and not through the open page, so this checks the notices themselves
    // and not just a cleared badge.
    EXPECT_EQ(MyFriendContactsViewController::friendNoticeCount(kMe), 0);
}

TEST_F(FriendListTest, PickerPagesChooseTickOrOpenByType)
{
    storeFriends();
    // Single choice: the picker gets him.
    openList(NavContactViewController::kSingleChoice);
    ASSERT_TRUE(shows(3));
    list->tableView()->tapRow(IndexPath{1, 0});
    ASSERT_EQ(owner.chosen.size(), 1);
    EXPECT_EQ(owner.chosen.first()->mid, kAn);

    // Several people: ticks, a fixed person stays as he is.
    openList(NavContactViewController::kMultipleChoice);
    // Only the id is filled in, so the fixed person has to be recognised by mid and not as the
    // same object as the list's friend.
    auto fixed = std::make_shared<ContactData>();
    fixed->mid = kBo;
    nav->setUnDeSelectContacts({fixed});
    ASSERT_TRUE(shows(3));
    list->tableView()->tapRow(IndexPath{1, 0});
    EXPECT_TRUE(nav->isSelected(kAn));
    list->tableView()->tapRow(IndexPath{2, 0});
    EXPECT_FALSE(nav->isSelected(kBo));
    // Reloads so that the row inspected next is set up with the fixed person already known.
    list->tableView()->reloadData();
    auto *row = qobject_cast<FriendListTableViewCell *>(list->tableView()->cellForRow(IndexPath{2, 0}));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->btnSelect()->isEnabled());
    // A second tap on the same row takes the tick away again.
    list->tableView()->tapRow(IndexPath{1, 0});
    EXPECT_FALSE(nav->isSelected(kAn));

    // Departments as units: a search result is chosen, a list row opens him.
    owner.chosen.clear();
    openList(NavContactViewController::kDepartmentUnits);
    ASSERT_TRUE(shows(3));
    list->searchBarTextDidChange(QStringLiteral("bob"));
    // Section 1 of the result table is the matches, so this row is Bob. The same index path tapped
    // in the full list below is the first friend under A, and that tap opens a screen instead of
    // choosing.
    list->didSelectRow(list->searchResultsTableView(), IndexPath{1, 0});
    ASSERT_EQ(owner.chosen.size(), 1);
    EXPECT_EQ(owner.chosen.first()->mid, kBo);
    list->tableView()->tapRow(IndexPath{1, 0});
    ScreenTestHelpers::settle();
    EXPECT_EQ(nav->topViewController()->screenIdentifier(), QStringLiteral("FriendDetailInfoViewController"));
}

// In a multiple picker's friend page at every font size the head row and
// each friend's name take that size and stay whole in their rows.
TEST_F(FriendListTest, APickersFriendRowsTakeTheChosenSizeAndStayWhole)
{
    ChosenFontSize chosen(16, kMe);
    storeFriends();
    QMap<int, int> pixels;
    for (const FontSizeCase &c : kFontSizes) {
        // The size is set before the page is opened, so each round checks a page built under that
        // size.
        chosen.set(c.size);
        openList(NavContactViewController::kMultipleChoice);
        ASSERT_TRUE(shows(3)) << c.name;
        // Whether a name fits depends on the width, so the measurements below only mean something
        // at this window size.
        ASSERT_EQ(list->window()->size(), QSize(375, 667)) << c.name;
        TableViewCell *head = list->tableView()->cellForRow(IndexPath{0, 0});
        auto *row = qobject_cast<FriendListTableViewCell *>(list->tableView()->cellForRow(IndexPath{1, 0}));
        ASSERT_TRUE(head && row) << c.name;
        ASSERT_EQ(head->textLabel()->text(), QStringLiteral("标签")) << c.name;
        for (const auto &[cell, label] : {std::pair<TableViewCell *, Label *>{head, head->textLabel()},
                                          std::pair<TableViewCell *, Label *>{row, row->name()}}) {
            // The label's own position is relative to its parent, which need not be the cell, so
            // it is mapped into the cell before comparing edges.
            const QRect inRow(label->mapTo(cell, QPoint(0, 0)), label->size());
            EXPECT_GE(label->height(), label->fontMetrics().height()) << c.name;
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << c.name;
            EXPECT_GE(inRow.top(), 0) << c.name;
            // QRect::bottom() is the last row of pixels inside the rectangle: in a cell 60 high it
            // may be at most 59.
            EXPECT_LE(inRow.bottom(), cell->height() - 1) << c.name;
        }
        EXPECT_EQ(QFontInfo(head->textLabel()->font()).pixelSize(), QFontInfo(row->name()->font()).pixelSize()) << c.name;
        pixels[c.size] = QFontInfo(row->name()->font()).pixelSize();
    }
    // Guards against a size that is accepted but hardly changes the text. With 16 pixels at size
    // 16, size 22 must give at least 16 * 5 / 4 = 20. Both sizes must be in kFontSizes, since QMap
    // yields 0 for a missing key.
    EXPECT_GE(pixels[22], pixels[16] * 5 / 4) << pixels[16] << " → " << pixels[22];
}

TEST_F(FriendListTest, AFriendshipEndedOnTheServerLeavesTheOpenListButNotTheLookUps)
{
    storeFriends();
    // Dates the stored friends earlier than the row the server is about to send, so that row is
    // the newer one.
    hub.dbModule()->executeSQL(QStringLiteral("update FriendContactData set modifyTime=?"), {QStringLiteral("2026-01-01")},
                               QStringLiteral("FriendContactData"));
    openList(0);
    ASSERT_TRUE(shows(3));

    // The row the server sends once the friendship ended: ids, status, time.
    answer(1251, QJsonObject{{QStringLiteral("total"), 1},
                             {QStringLiteral("list"), QJsonArray{QJsonObject{{QStringLiteral("fmid"), kAn},
                                                                             {QStringLiteral("mid"), kAn},
                                                                             {QStringLiteral("status"), 2},
                                                                             {QStringLiteral("modifyTime"), QStringLiteral("2026-03-01")}}}}});
    // The answer is prepared before the request is made. Nothing calls list->update() afterwards,
    // so the open page has to follow the store by itself.
    store->updateFriendContactsFromServer(ContactModule::SuccessCallback());
    ASSERT_TRUE(sent(1251));
    ASSERT_TRUE(shows(2));
    // The count alone would also be 2 if the wrong friend had gone.
    for (const auto &shown : list->friends())
        EXPECT_NE(shown->mid, kAn);
    EXPECT_EQ(list->friendCount()->text(), QStringLiteral("2位朋友"));

    // Rows elsewhere that name him (a task's principal, an approval's
    // applicant) still find his name, with or without a company.
    const PelmoMainModuleProtocol *main = PelmoMainModuleProtocol::mainModule();
    ASSERT_TRUE(main);
    for (const QString &coId : QStringList{QString(), QStringLiteral("20001")}) {
        SCOPED_TRACE(coId.toStdString());
        const auto person = main->contact(kAn, coId);
        ASSERT_TRUE(person);
        EXPECT_EQ(person->displayName, QStringLiteral("安琪"));
    }
    // The server's row carried no name or mobile number, so these checks show that it changes the
    // status and leaves the other stored fields as they were. The look-ups above depend on that
    // name.
    const auto kept = readFriend(kAn);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->status, FriendContactData::Deleted);
    EXPECT_EQ(kept->mName, QStringLiteral("安琪"));
    EXPECT_EQ(kept->mobileValue(), QStringLiteral("13900000009"));
}
