// The label editor: a new label saved with its members, an existing one
// loaded, changed and saved, empty names refused, and member taps by mode;
// and a label made from the list's "+" through the people picker.

#include "FriendLabelScreensFixture.h"

#include "Profession/Contact/Picker/ContactCollectionViewDataSource.h"
#include "ui/NavigationItem.h"
#include "ui/TextField.h"

namespace {

class FriendLabelEditorTest : public FriendLabelScreensTest {
protected:
    FriendLabelDetailAndEditViewController *editor(const FriendLabelDataPtr &label, bool couldEdit,
                                                   const QList<std::shared_ptr<ContactData>> &people = {},
                                                   const QString &coId = {})
    {
        auto *screen = new FriendLabelDetailAndEditViewController();
        screen->setLabel(label);
        screen->setCouldEdit(couldEdit);
        screen->setContacts(people);
        if (!coId.isEmpty())
            UIViewControllerPelmo::setCoId(screen, coId);
        screen->setFinishActionCallback([this](const QVariant &value) {
            ++finished;
            finishedWith = value;
        });
        return screen;
    }
    // The editor pushed over a stand-in page of a stack of that type.
    void show(FriendLabelDetailAndEditViewController *screen, int type = 0)
    {
        auto *root = new ViewController();
        hostPicker(root, type, 0);
        nav->pushViewController(screen, false);
        ScreenTestHelpers::settle();
    }
    void answerMembers(const QStringList &mids)
    {
        QJsonArray list;
        for (const QString &mid : mids)
            list.append(QJsonObject{{"fmid", mid}, {"mid", mid}, {"mName", mid.right(2)}});
        answer(1252, {{QStringLiteral("list"), list}});
    }
    static QStringList midsOf(const QList<std::shared_ptr<ContactData>> &people)
    {
        QStringList out;
        for (const auto &p : people)
            out << p->mid;
        return out;
    }

    int finished = 0;
    QVariant finishedWith;
};

const QString kPal2 = QStringLiteral("f0000000000000000000000000000002");

}  // namespace

TEST_F(FriendLabelEditorTest, ANewLabelNeedsANameAndIsStoredWithItsMembers)
{
    auto a = storedFriend(kPal, QStringLiteral("甲"), QStringLiteral("jia"));
    auto b = storedFriend(kPal2, QStringLiteral("乙"), QStringLiteral("yi"));
    answer(1255, {{QStringLiteral("object"), labelJson(77, QStringLiteral("server name"))}});
    auto *screen = editor(nullptr, true, {a, b});
    show(screen);
    EXPECT_EQ(screen->navigationItem()->title(), "新建标签");
    for (const char *blank : {"", "   ", "null", "(null)"}) {
        screen->setName(QString::fromUtf8(blank));
        screen->addLabelAction();
        EXPECT_TRUE(toastShows(FriendLabelDetailAndEditViewController::kEmptyName));
    }
    EXPECT_TRUE(gateway.requests(1255).isEmpty());

    screen->setName(QString());
    ASSERT_TRUE(ScreenTestHelpers::typeText(screen->textField(), QStringLiteral("同学")));
    screen->addLabelAction();
    screen->addLabelAction();  // ignored while the first runs
    ASSERT_TRUE(waitUntil([&] { return finished == 1; }, 5000));
    ASSERT_EQ(gateway.requests(1255).size(), 1);
    const GatewayRequest sentNew = gateway.requests(1255).first();
    EXPECT_EQ(sentNew.value("labelName"), "同学");
    EXPECT_EQ(sentNew.value("lFriends"), kPal + "," + kPal2);
    EXPECT_FALSE(finishedWith.isValid());
    // Completed on the device: the typed name, the members and their count.
    const auto stored = hub.dbModule()->searchSingle<FriendLabelData>(QVRDBWhere(QStringLiteral("lid=77")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, "同学");
    EXPECT_EQ(stored->fCount, 2);
    EXPECT_TRUE(stored->friends.contains(kPal2));
    EXPECT_NE(nav->topViewController(), screen);
}

TEST_F(FriendLabelEditorTest, AnExistingLabelIsLoadedChangedAndSavedAsTheServerAnswers)
{
    auto label = storedLabel(5, QStringLiteral("旧名"));
    auto pal = storedFriend(kPal, QStringLiteral("甲"), QStringLiteral("jia"));
    auto other = storedFriend(kPal2, QStringLiteral("乙"), QStringLiteral("yi"));
    answerMembers({kPal, kPal2});
    auto *screen = editor(label, true);
    show(screen);
    EXPECT_EQ(screen->navigationItem()->title(), "编辑标签");
    EXPECT_EQ(screen->textField()->text(), "旧名");
    ASSERT_TRUE(waitUntil([&] { return screen->contacts().size() == 2; }, 5000));
    EXPECT_EQ(gateway.requests(1252).first().value("labelId"), "5");
    // Members the store knows are its own records.
    EXPECT_EQ(screen->contacts().first(), store->contact(kPal, QString(), false));

    screen->_deleteContact(other);
    screen->_deleteContact(other);  // no longer a member: nothing more
    EXPECT_EQ(midsOf(screen->contacts()), QStringList{kPal});
    auto newcomer = storedFriend(QStringLiteral("f0000000000000000000000000000003"), QStringLiteral("丙"), QStringLiteral("bing"));
    screen->_addContacts({newcomer}, nullptr);
    screen->_addContacts({}, nullptr);
    EXPECT_EQ(screen->contacts().size(), 2);

    screen->setName(QStringLiteral("  "));
    screen->editLabelAction();
    EXPECT_TRUE(toastShows(FriendLabelDetailAndEditViewController::kEmptyName));
    answer(1256, {{QStringLiteral("object"), labelJson(5, QStringLiteral("新名"))}});
    screen->setName(QStringLiteral("新名"));
    screen->editLabelAction();
    ASSERT_TRUE(waitUntil([&] { return finished == 1; }, 5000));
    const GatewayRequest changed = gateway.requests(1256).first();
    EXPECT_EQ(changed.value("labelId"), "5");
    EXPECT_EQ(changed.value("lFriends"), kPal + ",f0000000000000000000000000000003");
    EXPECT_EQ(finishedWith.value<FriendLabelDataPtr>()->title, "新名");
    EXPECT_EQ(storedTitles(), QStringList{"新名"});
    // The list closes it, not the editor itself.
    EXPECT_EQ(nav->topViewController(), screen);
    Q_UNUSED(pal)
}

// The editor shows again (back from a screen pushed over it) while the
// label changed elsewhere: it shows the members the server has now, with
// the additions and removals made here kept on top, and saves those, also
// when 保存 is tapped before they are in.
TEST_F(FriendLabelEditorTest, ShownAgainItTakesTheServersMembersAndKeepsItsOwnEdits)
{
    auto label = storedLabel(5, QStringLiteral("同学"));
    const QString kPal3 = QStringLiteral("f0000000000000000000000000000003");
    const QString kPal4 = QStringLiteral("f0000000000000000000000000000004");
    storedFriend(kPal, QStringLiteral("甲"), QStringLiteral("jia"));
    auto second = storedFriend(kPal2, QStringLiteral("乙"), QStringLiteral("yi"));
    auto third = storedFriend(kPal3, QStringLiteral("丙"), QStringLiteral("bing"));
    storedFriend(kPal4, QStringLiteral("丁"), QStringLiteral("ding"));
    answerMembers({kPal, kPal2});
    auto *screen = editor(label, true);
    show(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->contacts().size() == 2; }, 5000));
    screen->_deleteContact(second);
    screen->_addContacts({third}, nullptr);

    // Elsewhere 丁 joined and 甲 left.
    answerMembers({kPal2, kPal4});
    nav->pushViewController(new ViewController(), false);
    ScreenTestHelpers::settle();
    nav->popViewController(false);
    // 保存 at once, before the members are in: it goes out over them.
    answer(1256, {{QStringLiteral("object"), labelJson(5, QStringLiteral("同学"))}});
    screen->editLabelAction();
    ASSERT_TRUE(waitUntil([&] { return finished == 1; }, 5000));
    EXPECT_EQ(gateway.requests(1252).size(), 2);
    EXPECT_EQ(gateway.requests(1256).size(), 1);
    EXPECT_EQ(gateway.requests(1256).first().value("lFriends"), kPal4 + "," + kPal3);
    EXPECT_EQ(midsOf(screen->contacts()), (QStringList{kPal4, kPal3}));
}

TEST_F(FriendLabelEditorTest, MemberTapsFollowThePicker)
{
    auto label = storedLabel(5, QStringLiteral("朋友"));
    auto pal = storedFriend(kPal, QStringLiteral("甲"), QStringLiteral("jia"));
    storedFriend(kPal2, QStringLiteral("乙"), QStringLiteral("yi"));
    answerMembers({kPal, kPal2});

    // Several people: members already chosen open ticked; a tap goes to the bar.
    auto *several = editor(label, false);
    auto *root = new ViewController();
    hostPicker(root, NavContactViewController::kMultipleChoice, 2);
    nav->setupSelectBar();
    nav->selectContact(store->contact(kPal2, QString(), false));
    nav->pushViewController(several, false);
    ScreenTestHelpers::settle();
    EXPECT_EQ(several->navigationItem()->title(), "标签详情");
    EXPECT_EQ(several->navigationItem()->rightBarButtonItem() != nullptr, true);
    EXPECT_TRUE(several->collectionViewDataSource()->multSelect);
    ASSERT_TRUE(waitUntil([&] { return several->contacts().size() == 2; }, 5000));
    EXPECT_FALSE(several->contacts().at(0)->selected);
    EXPECT_TRUE(several->contacts().at(1)->selected);
    several->contacts().at(0)->selected = true;
    several->_selectContact(several->contacts().at(0));
    EXPECT_EQ(nav->selectContactMIds().size(), 2);

    // Single choice: no button, a tap ends the picker with that person.
    auto *single = editor(label, false);
    show(single, NavContactViewController::kSingleChoice);
    EXPECT_EQ(single->navigationItem()->rightBarButtonItem(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return single->contacts().size() == 2; }, 5000));
    single->_selectContact(single->contacts().first());
    ASSERT_EQ(owner.chosen.size(), 1);
    EXPECT_EQ(owner.chosen.first()->mid, kPal);

    // Browsing: the friend's profile opens.
    auto *browsing = editor(label, true);
    show(browsing);
    ASSERT_TRUE(waitUntil([&] { return browsing->contacts().size() == 2; }, 5000));
    browsing->_selectContact(pal);
    ScreenTestHelpers::settle();
    EXPECT_STREQ(nav->topViewController()->metaObject()->className(), "FriendDetailInfoViewController");
}

TEST_F(FriendLabelEditorTest, PlusMakesALabelThroughThePeoplePicker)
{
    storedFriend(kPal, QStringLiteral("甲"), QStringLiteral("jia"));
    answer(1254, {{QStringLiteral("list"), QJsonArray()}});
    answer(1255, {{QStringLiteral("object"), labelJson(88, QStringLiteral("x"))}});
    auto *list = new FriendLabelListViewController();
    hostPicker(list, 0, 0);
    ASSERT_TRUE(sent(1254));
    list->addLabelAction();
    ASSERT_TRUE(list->pupopView());
    ScreenTestHelpers::settle();
    list->addLabelAction();  // a second tap closes the menu

    // The friend picker: choose one and finish.
    store->createFriendLabel(list, [this](const QVariant &) { ++finished; }, QString());
    ScreenTestHelpers::settle();
    auto *picker = NavContactViewController::of(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->scope(), 2);
    EXPECT_EQ(picker->title(), "选择朋友");
    picker->selectContact(store->contact(kPal, QString(), false));
    picker->sureAction();
    ScreenTestHelpers::settle();
    auto *editorScreen = qobject_cast<FriendLabelDetailAndEditViewController *>(picker->topViewController());
    ASSERT_TRUE(editorScreen);
    EXPECT_TRUE(editorScreen->couldEdit());
    EXPECT_EQ(midsOf(editorScreen->contacts()), QStringList{kPal});
    editorScreen->setName(QStringLiteral("同学"));
    // The label made tells the list below, which asks for the labels again:
    // the server lists the new one from now on.
    answer(1254, {{QStringLiteral("list"), QJsonArray{labelJson(88, QStringLiteral("同学"))}}});
    editorScreen->addLabelAction();
    ASSERT_TRUE(waitUntil([&] { return finished == 1; }, 5000));
    EXPECT_EQ(storedTitles(), QStringList{"同学"});
    EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window.get()) == list; }, 5000));
}
