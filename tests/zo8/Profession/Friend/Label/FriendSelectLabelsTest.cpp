// The label picker: the stored labels of the contact's kind, choosing in
// both views, typed names, the double backspace, and saving with creations
// that stop at a refusal and resume with the rest.

#include "FriendLabelScreensFixture.h"

#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Profession/Friend/FriendDetailInfoViewController.h"
#include "Profession/Friend/FriendInfoEditViewController.h"
#include "Profession/Friend/Label/FriendLabelButton.h"
#include "component/control/__LabelEditTextField.h"
#include "component/control/__LabelEditTextFieldDelegate.h"

namespace {

// Opens the label picker as a friend's screens would and records how it finishes.
class FriendSelectLabelsTest : public FriendLabelScreensTest {
protected:
    // The picker is pushed over a plain root, so saving has a page to return to. Labels and
    // contact are handed over as properties before the push, because the screen needs both when it
    // loads.
    FriendSelectLabelsViewController *picker(const std::shared_ptr<ContactData> &contact, const FriendLabelList &current)
    {
        auto *root = new ViewController();
        host(root, 0);
        auto *screen = qobject_cast<FriendSelectLabelsViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(FriendSelectLabelsViewController::kIdentifier));
        screen->setProperty("currentLabels", QVariant::fromValue(current));
        screen->setProperty("currentContact", QVariant::fromValue(contact));
        // Counts the calls as well as keeping the labels, so a save that never finished differs
        // from one that returned an empty list.
        screen->setFinishActionCallback([this](const QVariant &value) {
            ++finished;
            result = value.value<FriendLabelList>();
        });
        nav->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        return screen;
    }
    // A label the contact already carries, made without writing it to the table. The placeholder
    // title x shows whether the picker took the title from storage instead.
    static FriendLabelDataPtr held(qint64 lid, const QString &title = QStringLiteral("x"))
    {
        auto label = std::make_shared<FriendLabelData>();
        label->lid = lid;
        label->title = title;
        return label;
    }
    // Null when no label has the title.
    static FriendLabelDataPtr byTitle(const FriendLabelList &list, const QString &title)
    {
        for (const auto &label : list)
            if (label->title == title)
                return label;
        return nullptr;
    }
    // One key press only: the first marks the last tag and the second removes it. The field is
    // fetched each time in case the view has changed.
    void backspace(FriendSelectLabelsViewController *screen)
    {
        screen->chosenView()->inputTextField()->textDelegate()->textFieldShouldChangeCharacters(QString(), true);
    }

    int finished = 0;
    FriendLabelList result;
};

}  // namespace

TEST_F(FriendSelectLabelsTest, AFriendsLabelsAreChosenInBothViewsAndUnlistedOnesAreKept)
{
    // Inserted as 3, 1, 2 so that the expected order can only come from sorting by id. Label 4
    // belongs to a company and must not be listed for a friend.
    storedLabel(3, QStringLiteral("丙"));
    storedLabel(1, QStringLiteral("甲"));
    storedLabel(2, QStringLiteral("乙"));
    storedLabel(4, QStringLiteral("公司的"), kCompany);
    auto pal = storedFriend(kPal, QStringLiteral("朋友"), QStringLiteral("pengyou"));
    auto *screen = picker(pal, {held(2), held(99, QStringLiteral("别处的"))});
    EXPECT_EQ(titlesOf(screen->totalLabels()), (QStringList{"甲", "乙", "丙"}));
    // Held labels are matched by id: 2 was passed with the title x and shows its stored title. 99
    // has no stored row and stays with the title it came with.
    EXPECT_EQ(titlesOf(screen->selectLabels()), (QStringList{"乙", "别处的"}));
    EXPECT_EQ(screen->tableView()->numberOfSections(), 3);
    ASSERT_TRUE(screen->allView());
    EXPECT_TRUE(screen->allView()->labelButtons().at(1)->data()->selected);

    // A tap in the all-labels view chooses; in either view a chosen one goes.
    screen->allView()->buttonAction(screen->allView()->labelButtons().at(0));
    // Newly chosen labels go to the end, whatever their place in the all-labels view.
    EXPECT_EQ(titlesOf(screen->selectLabels()), (QStringList{"乙", "别处的", "甲"}));
    screen->chosenView()->buttonAction(screen->chosenView()->labelButtons().at(0));
    EXPECT_EQ(titlesOf(screen->selectLabels()), (QStringList{"别处的", "甲"}));
    // Button 1 is the label just removed through the other view, so this tap chooses it again and
    // it moves to the end.
    screen->allView()->buttonAction(screen->allView()->labelButtons().at(1));
    EXPECT_EQ(titlesOf(screen->selectLabels()), (QStringList{"别处的", "甲", "乙"}));

    // Typed names: a stored or chosen one adds nothing, a new one waits.
    screen->FriendLabelViewCreateLabel(screen->chosenView(), QStringLiteral("丙"));
    // The stored name typed above is not chosen at the moment, yet it is not added either; this
    // one is chosen already. Neither may become a creation.
    screen->FriendLabelViewCreateLabel(screen->chosenView(), QStringLiteral("甲"));
    screen->FriendLabelViewCreateLabel(screen->chosenView(), QStringLiteral("新的"));
    // The repeat must find the pending label, or the same name would be created twice on saving.
    screen->FriendLabelViewCreateLabel(screen->chosenView(), QStringLiteral("新的"));
    EXPECT_EQ(titlesOf(screen->selectLabels()), (QStringList{"别处的", "甲", "乙", "新的"}));
    EXPECT_EQ(titlesOf(screen->willCreateLabels()), QStringList{"新的"});
    // Two backspaces take the last one off; a pending one is gone.
    backspace(screen);
    // The first backspace only marks, so all four are still chosen.
    EXPECT_EQ(screen->selectLabels().size(), 4);
    backspace(screen);
    EXPECT_EQ(titlesOf(screen->selectLabels()), (QStringList{"别处的", "甲", "乙"}));
    // A pending label must leave both lists, or saving would still create it.
    EXPECT_TRUE(screen->willCreateLabels().isEmpty());

    // Nothing to create: the chosen labels go back at once, unlisted kept.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("保存")));
    // Read without waiting: with nothing to create, saving finishes within the button press.
    ASSERT_EQ(finished, 1);
    EXPECT_EQ(titlesOf(result), (QStringList{"别处的", "甲", "乙"}));
    EXPECT_TRUE(gateway.requests(1255).isEmpty());
}

// The contact's company decides which stored labels are offered; friend labels and those of other
// companies stay out.
TEST_F(FriendSelectLabelsTest, AColleagueGetsTheCompanyLabelsOfHisCompany)
{
    storedLabel(1, QStringLiteral("朋友的"));
    storedLabel(2, QStringLiteral("本公司"), kCompany);
    // The quotes in this company id would change a condition built by pasting it in. The second
    // picker must list exactly this label.
    storedLabel(3, QStringLiteral("怪"), QStringLiteral("1' or '1'='1"));
    auto mate = colleague(QStringLiteral("c0000000000000000000000000000001"), QStringLiteral("同事"), QStringLiteral("tongshi"));
    auto *screen = picker(mate, {});
    EXPECT_EQ(titlesOf(screen->totalLabels()), QStringList{"本公司"});

    auto stranger = colleague(QStringLiteral("c0000000000000000000000000000002"), QStringLiteral("怪人"),
                              QStringLiteral("guairen"), 1, QStringLiteral("1' or '1'='1"));
    screen = picker(stranger, {});
    EXPECT_EQ(titlesOf(screen->totalLabels()), QStringList{"怪"});
}

// Labels are created one request at a time in the order typed. The first save ends at the second
// name's refusal, and the second save must take up from there without repeating the first name.
TEST_F(FriendSelectLabelsTest, ARefusedCreationStopsTheRestAndASecondSaveSendsOnlyThoseLeft)
{
    auto pal = storedFriend(kPal, QStringLiteral("朋友"), QStringLiteral("pengyou"));
    int calls = 0;
    bool refuseSecond = true;
    // The id comes from the running call count, refusals included: the first name gets 701, the
    // refused call uses up 702, and the retry gives 703 and 704.
    gateway.on(1255, [&calls, &refuseSecond](const GatewayRequest &r) {
        ++calls;
        if (refuseSecond && r.value("labelName") == QStringLiteral("二"))
            return QJsonObject{{"ret", -1}, {"msg", "名字重复"}};
        return QJsonObject{{"ret", 0}, {"object", QJsonObject{{"lid", 700 + calls}, {"title", r.value("labelName")}}}};
    });
    auto *screen = picker(pal, {});
    // With no stored labels there is one section; the test with stored labels sees three.
    EXPECT_EQ(screen->tableView()->numberOfSections(), 1);
    for (const char *name : {"一", "二", "三"})
        screen->FriendLabelViewCreateLabel(screen->chosenView(), QString::fromUtf8(name));

    screen->btnSureAction();
    EXPECT_TRUE(toastShows(QStringLiteral("名字重复")));
    // Two calls mean that the third name was not sent after the refusal.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(finished, 0);
    // The accepted label is no longer pending but remains chosen, so the next save neither creates
    // it again nor loses it.
    EXPECT_EQ(titlesOf(screen->willCreateLabels()), (QStringList{"二", "三"}));
    EXPECT_EQ(titlesOf(screen->selectLabels()), (QStringList{"一", "二", "三"}));
    EXPECT_EQ(storedTitles(), QStringList{"一"});
    const auto first = hub.dbModule()->searchSingle<FriendLabelData>(QVRDBWhere(QStringLiteral("lid=701")));
    ASSERT_TRUE(first);
    // The accepted label is stored at once with this contact as its one friend, even though the
    // save as a whole did not finish.
    EXPECT_EQ(first->fCount, 1);
    EXPECT_EQ(first->type(), 0u);
    EXPECT_TRUE(first->friends.contains(kPal));
    const GatewayRequest sentFirst = gateway.requests(1255).first();
    EXPECT_EQ(sentFirst.value("lFriends"), kPal);
    // A friend's label is created without a company, and the key is then left out.
    EXPECT_FALSE(sentFirst.pairs.contains("mCoId"));

    // The handler holds this flag by reference, so the change takes effect for the next request.
    refuseSecond = false;
    screen->btnSureAction();
    ASSERT_TRUE(waitUntil([&] { return finished == 1; }, 5000));
    // The first name once, the second twice, the third once.
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(gateway.requests(1255).last().value("labelName"), "三");
    EXPECT_EQ(titlesOf(result), (QStringList{"一", "二", "三"}));
    // The label handed back must carry the id the server gave it, not that of a label still
    // waiting to be created.
    EXPECT_NE(byTitle(result, QStringLiteral("三"))->lid, 0);
    EXPECT_EQ(storedTitles(), (QStringList{"一", "二", "三"}));
}

// The row's height comes from the chosen labels' layout, which has to be measured again as the
// field widens.
TEST_F(FriendSelectLabelsTest, TheChosenRowGrowsWhileALongNameIsTyped)
{
    storedLabel(1, QStringLiteral("甲"));
    auto pal = storedFriend(kPal, QStringLiteral("朋友"), QStringLiteral("pengyou"));
    auto *screen = picker(pal, {held(1)});
    // One line of tag and field: 5+30+5 = 40. A second line adds 35.
    const int before = screen->tableView()->rectForRow(IndexPath{0, 0}).height();
    EXPECT_EQ(before, 40);
    __LabelEditTextField *field = screen->chosenView()->inputTextField();
    // Key presses go to the focused widget, so this comes before typing.
    field->setFocus();
    const QString name = QStringLiteral("a label name far too long for one line of the chosen labels, wider still");
    ASSERT_TRUE(ScreenTestHelpers::typeText(field, name));
    ScreenTestHelpers::settle();
    // The name is wider than a line, but the field's width is capped at the line end, so it moves
    // below the tag and takes one more line, not several.
    EXPECT_EQ(screen->tableView()->rectForRow(IndexPath{0, 0}).height(), 75);
    // Still the same field, holding the whole name.
    EXPECT_EQ(screen->chosenView()->inputTextField()->text(), QStringLiteral(" ") + name);
    screen->chosenView()->inputTextField()->textDelegate()->textFieldShouldReturn();
    // The return key still hands over the whole name, so resizing the row lost none of it.
    EXPECT_EQ(titlesOf(screen->selectLabels()).last(), name);
}

// Two labels ticked on a friend's label picker in the reverse of their order
// show, on the profile and on the remark and labels editor below it, in the
// order the server lists a friend's labels (by id), as a friend sync stores
// them and a fresh profile then shows them.
TEST_F(FriendSelectLabelsTest, LabelsTickedInReverseShowBelowInTheServersOrder)
{
    // The ids give the order expected at the end: 1 before 2, against the order of ticking.
    storedLabel(1, QStringLiteral("大学同学"));
    storedLabel(2, QStringLiteral("驴友"));
    answer(1253, {{QStringLiteral("object"), QJsonObject{{QStringLiteral("mid"), kPal},
                                                         {QStringLiteral("fmid"), kPal},
                                                         {QStringLiteral("mName"), QStringLiteral("周杰")},
                                                         {QStringLiteral("mNo"), QStringLiteral("zhoujie")},
                                                         {QStringLiteral("status"), 1}}}});
    answer(356, {{QStringLiteral("list"), QJsonArray()}});
    answer(1260);
    // The two screens differ in how they are opened, which row leads to the label picker and where
    // the labels are displayed; the steps in the loop are shared.
    struct Case {
        const char *name;
        std::function<ViewController *(const std::shared_ptr<FriendContactData> &)> open;
        IndexPath row;
        std::function<QString(ViewController *)> shown;
    };
    const Case cases[] = {
        {"profile",
         [this](const auto &) -> ViewController * {
             auto *screen = open<FriendDetailInfoViewController>(QStringLiteral("FriendDetailInfoViewController"),
                                                                 [](auto *s) { s->setFriendMid(kPal); });
             // The profile is used only after it holds the friend's data, so a late answer is less
             // likely to interfere with the label text.
             waitUntil([&] { return screen->friendData() && screen->friendData()->mNoValue() == "zhoujie"; }, 5000);
             return screen;
         },
         IndexPath{0, 0}, [](ViewController *s) { return static_cast<FriendDetailInfoViewController *>(s)->label()->text(); }},
        {"editor",
         [this](const auto &pal) -> ViewController * {
             return open<FriendInfoEditViewController>(QStringLiteral("FriendInfoEditViewController"),
                                                       [&](auto *s) { s->setFriendData(pal); });
         },
         IndexPath{1, 0}, [](ViewController *s) { return static_cast<FriendInfoEditViewController *>(s)->labelField()->text(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both rounds use the same friend, so the record is removed and stored afresh; otherwise
        // the second would start with the labels saved in the first.
        hub.dbModule()->deleteWithClass(QVRRecordClass::of<FriendContactData>(), QVRDBWhere());
        const auto pal = storedFriend(kPal, QStringLiteral("周杰"), QStringLiteral("zhoujie"));
        gateway.clearRequests();
        ViewController *below = c.open(pal);
        ScreenTestHelpers::settle();
        ASSERT_TRUE(ScreenTestHelpers::tapRow(static_cast<BaseTableViewController *>(below)->tableView(), c.row));
        auto *labels = qobject_cast<FriendSelectLabelsViewController *>(nav->topViewController());
        ASSERT_TRUE(labels);
        const auto buttons = labels->allView()->labelButtons();
        ASSERT_EQ(buttons.size(), 2);
        // The second button goes first, which leaves the choice in the order 2, 1.
        ScreenTestHelpers::click(buttons.at(1));
        ScreenTestHelpers::click(buttons.at(0));
        // The picker itself keeps the order of ticking; sorting happens after this point.
        EXPECT_EQ(titlesOf(labels->selectLabels()), (QStringList{"驴友", "大学同学"}));
        ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("保存")));
        // The text is read once the screen below is on top again, as that is where the saved
        // labels must appear.
        ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == below; }, 5000));
        EXPECT_EQ(c.shown(below), QStringLiteral("大学同学、驴友"));
        ASSERT_TRUE(sent(1260));
        // The ids are sent sorted as well: ticked as 2, 1, they go out as "1,2", in step with the
        // text shown.
        EXPECT_EQ(gateway.requests(1260).last().value("labels"), "1,2");
    }
}
