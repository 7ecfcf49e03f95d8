// A colleague's profile, his detailed information and the administrator
// menu, on the test's database against a fake gateway: rows and buttons by
// the data and the viewer, role change and removal accepted and refused,
// labels refused, the call / text hand-over, and the detailed information
// from a friend's list of companies.

#include "../../../ChosenFontSizeFixture.h"
#include "ContactScreensFixture.h"

#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Account/UserModule.h"
#include "Profession/Contact/Screens/ContactEmployeeInfoViewController.h"
#include "Profession/Contact/Screens/ContactInfoViewController.h"
#include "Profession/Contact/Screens/ContactPhoneActions.h"
#include "UIKit/QVRLinkShowTool.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <QUrl>

namespace {

// Wraps a record in the reply envelope the gateway handlers return: ret 0 marks acceptance and the
// payload sits under "object". The argument is copied, so changing the source record afterwards
// leaves an already built answer as it was.
QJsonObject answer(const QJsonObject &object)
{
    return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}, {QStringLiteral("object"), object}};
}

// A negative ret marks the refusal and there is no "object" at all. The msg is the text the tests
// then look for in the toast, word for word.
QJsonObject refusal(const QString &msg)
{
    return QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), msg}};
}

// Returns the first non-empty text among the HUDs on the view and skips those without text. An
// empty result therefore means that no message is showing yet, which is what the waitUntil
// conditions poll for.
QString toastOn(QWidget *view)
{
    for (ProgressHUD *hud : ProgressHUD::allHUDsForView(view))
        if (!hud->labelText().isEmpty())
            return hud->labelText();
    return QString();
}

}  // namespace

// Checks the two static role functions without a database or a screen. The number in each entry is
// the role it leads to: 2 department administrator, 4 company administrator, 1 plain member for
// both "取消" entries, and 0 for removal, which gives no role.
TEST(ColleagueMenu, EntriesFollowBothRoles)
{
    using E = QList<QPair<QString, int>>;
    const QPair<QString, int> remove{QStringLiteral("移出公司"), 0}, setDept{QStringLiteral("设为部门管理员"), 2},
        unsetDept{QStringLiteral("取消部门管理员"), 1}, setCo{QStringLiteral("设为企业管理员"), 4},
        unsetCo{QStringLiteral("取消企业管理员"), 1};
    // The comparison is on whole lists, so the order of the entries counts too. A department
    // administrator (2) may only switch a colleague between 1 and 2, while viewers 3 and 4 also
    // get removal. A super administrator (3) as colleague can only be removed: {3, 3} gives one
    // entry, {2, 3} none.
    const struct {
        int viewer, colleague;
        E entries;
    } cases[] = {
        {1, 1, {}},          {2, 1, {setDept}},           {2, 2, {unsetDept}},          {2, 3, {}},
        {2, 4, {}},          {3, 1, {remove, setDept, setCo}}, {4, 2, {remove, unsetDept, setCo}},
        {3, 3, {remove}},    {4, 4, {remove, setDept, unsetCo}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ContactInfoViewController::menuEntries(c.viewer, c.colleague), c.entries)
            << c.viewer << " viewing " << c.colleague;
    // The server takes a status string instead of the role number: role 2 becomes "4", role 1 "5"
    // and role 4 "6". Role 3 cannot be given from here, so it maps to an empty string.
    EXPECT_EQ(ContactInfoViewController::roleStatus(2), QStringLiteral("4"));
    EXPECT_EQ(ContactInfoViewController::roleStatus(1), QStringLiteral("5"));
    EXPECT_EQ(ContactInfoViewController::roleStatus(4), QStringLiteral("6"));
    EXPECT_TRUE(ContactInfoViewController::roleStatus(3).isEmpty());
}

// Spaces are dropped, while digits, hyphens and a leading plus are kept. Any other character
// rejects the whole number instead of being filtered out: "138;reboot" gives an empty string, not
// "138".
TEST(ColleaguePhone, OnlyCleanNumbersAreHandedOver)
{
    // The refused cases cover a separator, letters, a line break, percent encoding, hyphens
    // without a digit, nothing at all, and full-width digits, which count as digits in Unicode but
    // are not accepted here.
    const struct {
        const char *number, *handed;
    } cases[] = {
        {"13800000001", "13800000001"},   {"+86 138-0000 0001", "+86138-00000001"}, {"0571-8888 7496", "0571-88887496"},
        {"138;reboot", ""},               {"tel:138", ""},                          {"138\n0001", ""},
        {"138%0A", ""},                   {"---", ""},                              {"", ""},
        {"１３８", ""},
    };
    // The literals go through fromUtf8 because of the full-width digits. A null QString compares
    // equal to an empty one, so either form of "nothing to dial" passes.
    for (const auto &c : cases)
        EXPECT_EQ(ContactPhoneActions::dialable(QString::fromUtf8(c.number)), QString::fromUtf8(c.handed)) << c.number;
}

// Adds to the shared contact set-up one viewer and one colleague of the same company, a server
// record the tests can edit, a switch that makes the changing requests fail, and a capture of the
// links handed to the desktop.
class ColleagueProfileTest : public ContactScreensTest {
protected:
    static inline const QString kColleague = QStringLiteral("c1");

    void SetUp() override
    {
        ContactScreensTest::SetUp();
        ControllerManager::registerScreen<ContactInfoViewController>(ContactInfoViewController::kIdentifier);
        ControllerManager::registerScreen<ContactEmployeeInfoViewController>(ContactEmployeeInfoViewController::kIdentifier);
        // The chat and label screens are replaced by bare controllers that carry the identifier as
        // their object name, so the profile can navigate to them without their own set-up.
        // Capturing id by value is enough, since it points to a string literal that outlives the
        // loop.
        for (const char *id : {"TalkViewController", "FriendSelectLabelsViewController"})
            ControllerManager::registerScreen(QString::fromLatin1(id), [id] {
                auto *screen = new BaseViewController();
                screen->setObjectName(QString::fromLatin1(id));
                return screen;
            });
        hub.setUserModule(std::make_shared<UserModule>());
        ContactRegistration::installRoleLookup();
        // The opener keeps each link in a list and reports success, so no test starts a real call
        // or text. It captures this, which is why TearDown has to take it out again.
        QVRLinkShowTool::setUrlOpener([this](const QUrl &url) {
            opened.append(url.toString());
            return true;
        });
        // Both people have a row in the company's contacts before any screen opens. The viewer's
        // own row is kept in a member because setMyRole() rewrites its role later.
        mine = colleague(kMe, QStringLiteral("我"), QStringLiteral("wo"));
        stored = colleague(kColleague, QStringLiteral("曹操"), QStringLiteral("caocao"));
        // The colleague as the server tells him. The mobile number holds spaces on purpose: it is
        // stored and shown as it comes and stripped only for dialling. labelList is a string that
        // itself contains JSON, not a nested array.
        record = QJsonObject{{QStringLiteral("mid"), kColleague},        {QStringLiteral("mName"), QStringLiteral("曹操")},
                             {QStringLiteral("coId"), kCompany},         {QStringLiteral("role_id"), 1},
                             {QStringLiteral("mobile"), QStringLiteral("138 0000 0001")},
                             {QStringLiteral("short_code"), QStringLiteral("6601")},
                             {QStringLiteral("mSign"), QStringLiteral("治世之能臣")},
                             {QStringLiteral("mNo"), QStringLiteral("caocao")},
                             {QStringLiteral("sex"), 1},
                             {QStringLiteral("labelList"), QStringLiteral("[{\"lid\":7,\"title\":\"同乡\"}]")}};
        // The handler reads detailAnswer when a request arrives, not when it is registered. A test
        // can therefore change the reply up to the moment it opens the profile, but must assign
        // detailAnswer again, because editing record alone does not reach it.
        gateway.on(831, [this](const GatewayRequest &) { return detailAnswer; });
        detailAnswer = answer(record);
        // Removal (382), role change (383) and label saving (1260) share one handler. It looks at
        // refuse on each request, so a test can have the first attempt accepted and the next one
        // refused.
        for (int code : {382, 383, 1260})
            gateway.on(code, [this](const GatewayRequest &) {
                return refuse ? refusal(QStringLiteral("没有权限")) : QJsonObject{{QStringLiteral("ret"), 0}};
            });
    }

    void TearDown() override
    {
        // The opener is set through a static function and would outlive this test object, leaving
        // a lambda with a dangling this. It is cleared before the base class takes the rest down.
        QVRLinkShowTool::setUrlOpener({});
        ContactScreensTest::TearDown();
    }

    // Writes the viewer's role into his stored contact row. The tests call it before open(), so
    // the profile finds the new role when it decides on its menu.
    void setMyRole(quint64 role)
    {
        mine->role_id = role;
        mine->updateToStorage();
    }

    // Puts a plain controller at the bottom of the stack and pushes the profile on it without
    // animation, so that a removal has a screen to return to. It does not wait for the server:
    // callers use answered() before checking anything that comes from the record. An empty coId
    // opens a profile without a company.
    ContactInfoViewController *open(const QString &mid = kColleague, const QString &coId = kCompany)
    {
        host(new BaseViewController(), 0);
        auto *profile = new ContactInfoViewController();
        profile->setFriendMid(mid);
        UIViewControllerPelmo::setCoId(profile, coId);
        profile->setUpdateActionCallback([this](const QVariant &) { ++openerUpdates; });
        nav->pushViewController(profile, false);
        ScreenTestHelpers::settle();
        return profile;
    }

    // Takes the short code "6601" as the sign that the server's record has arrived, and checks
    // data() first because it may still be null. A test that gives the record another short code
    // needs its own wait, or this one runs to its 5000 ms and returns false.
    bool answered(ContactInfoViewController *profile)
    {
        return waitUntil([&] { return profile->data() && profile->data()->short_code == QStringLiteral("6601"); }, 5000);
    }

    // The profile of the record, answered, at each size screen tests go through.
    void atEverySize(const std::function<void(const FontSizeCase &, ContactInfoViewController *)> &check)
    {
        // Rebuilds the reply from record, so a test only has to edit record before calling this
        // helper.
        detailAnswer = answer(record);
        for (const FontSizeCase &c : kFontSizes) {
            SCOPED_TRACE(c.name);
            // The chosen size lasts for one pass of the loop and has to be in place before open(),
            // so that the profile is built with it.
            ChosenFontSize chosen(c.size);
            ContactInfoViewController *profile = open();
            // A failed ASSERT leaves only this helper, not the test that called it, so code after
            // the call, such as putting the window's size back, still runs. One that fails inside
            // check leaves just the check, and the loop goes on.
            ASSERT_TRUE(answered(profile));
            check(c, profile);
            // Takes this pass's screens off the window and lets pending events run before the next
            // size begins, so that two profiles do not overlap.
            window->setRootViewController(nullptr);
            ScreenTestHelpers::settle();
        }
    }

    // Each row is a map whose first key names the field it shows. The keys keep the order of the
    // rows, so tests can compare order as well as presence. An empty map would break firstKey().
    static QStringList rowKeys(ContactInfoViewController *profile)
    {
        QStringList keys;
        for (const QVariant &row : profile->profileRows())
            keys << row.toMap().firstKey();
        return keys;
    }

    std::shared_ptr<CompanyContactData> mine, stored;
    QJsonObject record;
    // The complete reply to request 831, envelope included. It can be a refusal as well as a
    // record, which is why it is held apart from record.
    QJsonObject detailAnswer;
    bool refuse = false;
    // Counts how often the profile reports a change to whoever opened it. A refused change must
    // leave it as it was.
    int openerUpdates = 0;
    QStringList opened;
};

TEST_F(ColleagueProfileTest, RowsAndHeaderByDataAndViewer)
{
    // The first six fields describe the situation and the rest what must be visible in it.
    // friendRow stands for the table's second section.
    struct Case {
        const char *name;
        QString mid;
        qint64 joinStatus;
        quint64 myRole;
        QString coId;
        bool isFriend;
        bool send, addFriend, menu, labels, friendRow;
    };
    // The last two cases use a company administrator as viewer, who would otherwise get a menu: a
    // join status of 2 or an empty company takes it away. With the pending application the friend
    // row stays, yet the add-friend button shows again, so a friend record alone does not decide
    // on that button.
    const Case cases[] = {
        {"member views colleague", kColleague, 1, 1, kCompany, false, true, true, false, true, false},
        {"administrator", kColleague, 1, 3, kCompany, false, true, true, true, true, false},
        {"department administrator", kColleague, 1, 2, kCompany, false, true, true, true, true, false},
        {"already a friend", kColleague, 1, 1, kCompany, true, true, false, false, true, true},
        {"own profile", kMe, 1, 4, kCompany, false, false, false, false, false, false},
        {"application pending", kColleague, 2, 4, kCompany, true, true, true, false, true, true},
        {"no company set", kColleague, 1, 4, QString(), false, true, true, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        logIn(c.joinStatus);
        setMyRole(c.myRole);
        // The database is shared by all cases of the loop. Without this, the friend stored for
        // "already a friend" would still be there for the cases after it that expect none.
        hub.dbModule()->deleteWithClass(QVRRecordClass::of<FriendContactData>(), QVRDBWhere());
        if (c.isFriend) {
            auto f = std::make_shared<FriendContactData>();
            f->setUserMid(kMe);
            f->mid = kColleague;
            f->status = 1;
            f->inserToStorage();
        }
        ContactInfoViewController *profile = open(c.mid, c.coId);
        // The record belongs to the colleague, so the viewer's own profile need not ever show the
        // short code "6601". Since answered() is evaluated first, that case may use up the whole
        // wait before the second condition lets it pass.
        ASSERT_TRUE(answered(profile) || c.mid == kMe);
        // isVisibleTo() tells whether the button would show if the profile did, so the result does
        // not depend on the window really being on a screen.
        EXPECT_EQ(profile->sendButton()->isVisibleTo(profile), c.send);
        EXPECT_EQ(profile->addFriendButton()->isVisibleTo(profile), c.addFriend);
        EXPECT_EQ(profile->hasMenuButton(), c.menu);
        EXPECT_EQ(rowKeys(profile).contains(QStringLiteral("lab")), c.labels);
        EXPECT_EQ(profile->tableView()->numberOfSections(), c.friendRow ? 2 : 1);
        window->setRootViewController(nullptr);
        ScreenTestHelpers::settle();
    }
}

TEST_F(ColleagueProfileTest, ServerRecordFillsHeaderAndRowsAndTheStore)
{
    ContactInfoViewController *profile = open();
    ASSERT_TRUE(answered(profile));
    // Only these four fields become rows, in this order. The name, number, sex and role of the
    // same record belong to the header instead.
    EXPECT_EQ(rowKeys(profile), (QStringList{QStringLiteral("lab"), QStringLiteral("mobile"), QStringLiteral("short_code"),
                                             QStringLiteral("mSign")}));
    EXPECT_EQ(profile->findChild<Label *>(QStringLiteral("mNo"))->text(), QStringLiteral("佩莫号:caocao"));
    // Role 1 is a plain member, for whom the header shows no tag.
    EXPECT_FALSE(profile->findChild<Label *>(QStringLiteral("roleId"))->isVisibleTo(profile));
    ASSERT_EQ(profile->labels().size(), 1);
    ScreenTestHelpers::settle();
    // The label's text is read from the drawn cell, not from the data. Only cells currently in
    // view can be found this way, hence the settle before the search and the null check after it.
    Label *labels = nullptr;
    for (TableViewCell *cell : profile->tableView()->visibleCells())
        if (cell->objectName() == QStringLiteral("cellLabel"))
            labels = cell->findChild<Label *>(QStringLiteral("view201"));
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->text(), QStringLiteral("同乡"));
    // A contact row is identified by the logged-in user, the colleague and the company together,
    // as the same person can be listed in several companies. The mobile number must have been
    // stored with its spaces.
    const auto row = hub.dbModule()->searchSingle<CompanyContactData>(
        QVRDBWhere(QStringLiteral("userMid=? and mid=? and coId=?"), {kMe, kColleague, kCompany}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->mobileValue(), QStringLiteral("138 0000 0001"));
    EXPECT_EQ(gateway.requests(831).last().value(QStringLiteral("memberId")), kColleague);
}

TEST_F(ColleagueProfileTest, TheRoleTagStaysOnTheScreenAtEverySize)
{
    // A super administrator gives the header its tag; the default role 1 would leave nothing to
    // measure.
    record[QStringLiteral("role_id")] = 3;
    atEverySize([](const FontSizeCase &c, ContactInfoViewController *profile) {
        const auto *tag = profile->findChild<Label *>(QStringLiteral("roleId"));
        const auto *sex = profile->findChild<Label *>(QStringLiteral("sex"));
        const auto *name = profile->findChild<Label *>(QStringLiteral("mName"));
        ASSERT_TRUE(tag && sex && name);
        ASSERT_TRUE(tag->isVisibleTo(profile));
        EXPECT_EQ(tag->text(), QStringLiteral("超级管理员"));
        // Label::text() returns the full text, while QLabel::text() returns what is really drawn
        // and may end in an ellipsis. Equality of the two means that nothing was cut.
        EXPECT_EQ(tag->QLabel::text(), tag->text());
        EXPECT_GE(tag->width(), UIStyle::textWidth(tag->font(), tag->text()));
        // QRect::right() is x + width - 1, so the last column inside a parent 375 wide is 374. The
        // same convention applies to the other edge checks in these tests.
        EXPECT_LE(tag->geometry().right(), tag->parentWidget()->width() - 1);
        EXPECT_LT(sex->geometry().right(), tag->geometry().left());
        EXPECT_LT(name->geometry().right(), sex->geometry().left());
        // At the standard size the places are exact: the name takes 150 points, the sex starts at
        // 240 and the tag at 266. The other sizes only have to make the tag taller than 20.
        if (c.size == 16) {
            EXPECT_EQ(tag->geometry().topLeft(), QPoint(266, 18));
            EXPECT_EQ(tag->height(), 20);
            EXPECT_EQ(sex->x(), 240);
            EXPECT_EQ(name->width(), 150);
        } else {
            EXPECT_GT(tag->height(), 20);
        }
    });
}

// Opened on a wide window that then turns narrow (and back), the first
// line keeps the tag whole inside the header, the sex and the name before it.
TEST_F(ColleagueProfileTest, TheRoleTagFollowsTheWindowsWidth)
{
    record[QStringLiteral("role_id")] = 2;
    const QSize before = window->size();
    // Widened before the profile opens, so that the first width tried, 320, is a real shrinking of
    // an existing layout and not the width it was built for.
    window->resize(414, 736);
    atEverySize([this](const FontSizeCase &c, ContactInfoViewController *profile) {
        const auto *tag = profile->findChild<Label *>(QStringLiteral("roleId"));
        const auto *sex = profile->findChild<Label *>(QStringLiteral("sex"));
        const auto *name = profile->findChild<Label *>(QStringLiteral("mName"));
        ASSERT_TRUE(tag && sex && name);
        EXPECT_EQ(tag->text(), QStringLiteral("部门管理员"));
        for (const int width : {320, 375, 414}) {
            SCOPED_TRACE(width);
            window->resize(width, 667);
            ScreenTestHelpers::settle();
            // The checks below compare with the window's width, which makes sense only if the
            // header has followed it.
            ASSERT_EQ(tag->parentWidget()->width(), width);
            EXPECT_GE(tag->width(), UIStyle::textWidth(tag->font(), tag->text()));
            EXPECT_EQ(tag->QLabel::text(), tag->text());
            EXPECT_LE(tag->geometry().right(), width - 1);
            EXPECT_LT(sex->geometry().right(), tag->geometry().left());
            EXPECT_LT(name->geometry().right(), sex->geometry().left());
            // At 320 points only order and containment are required. The designed places apply
            // from 375 points on.
            if (c.size == 16 && width >= 375) {
                EXPECT_EQ(tag->x(), 266);
                EXPECT_EQ(name->width(), 150);
            }
        }
        // Back to the wide window, so that the profile of the next font size is opened wide as
        // well.
        window->resize(414, 736);
    });
    window->resize(before);
}

// A name with room for it on a line shows whole: where the first line holds
// no room for it beside the sex and the tag (a narrow window, a grown size),
// the tag takes a line of its own below the name and what follows moves
// down; on a line of its own a name longer than the line goes on over a
// second one, the header growing by it.
TEST_F(ColleagueProfileTest, TheNameShowsWholeBesideOrAboveTheRoleTag)
{
    record[QStringLiteral("role_id")] = 3;
    const QSize before = window->size();
    // The middle name is longer than the name's designed 150 points but fits
    // a line of its own at the larger sizes from 375 points on.
    const QString fitsItsLine = QStringLiteral("张伟欧阳修远航天");
    // The names have 4, 8 and 12 characters: one that fits the designed width, one that needs more
    // than that, and one that may need two lines.
    for (const QString &shownName : {QStringLiteral("张伟12"), fitsItsLine, QStringLiteral("欧阳明月诸葛长风慕容天下")}) {
        SCOPED_TRACE(shownName.toStdString());
        record[QStringLiteral("mName")] = shownName;
        // The references to the loop's variables stay valid because atEverySize() calls the check
        // before it returns and does not keep it.
        atEverySize([this, &shownName, &fitsItsLine, before](const FontSizeCase &c, ContactInfoViewController *profile) {
            const auto *tag = profile->findChild<Label *>(QStringLiteral("roleId"));
            const auto *sex = profile->findChild<Label *>(QStringLiteral("sex"));
            const auto *name = profile->findChild<Label *>(QStringLiteral("mName"));
            const auto *number = profile->findChild<Label *>(QStringLiteral("mNo"));
            const auto *detail = profile->findChild<Button *>(QStringLiteral("detailButton"));
            const auto *send = profile->findChild<Button *>(QStringLiteral("button"));
            ASSERT_TRUE(tag && sex && name && number && detail && send);
            const QWidget *header = tag->parentWidget();
            for (const int width : {320, 375, 414}) {
                SCOPED_TRACE(width);
                window->resize(width, 667);
                ScreenTestHelpers::settle();
                ASSERT_EQ(header->width(), width);
                // The tag counts as beside the name when its top lies above the name's lower edge.
                // The layout is read from the result this way, so the test does not have to know
                // at which width or size the tag moves down.
                const bool tagBeside = tag->y() < name->geometry().bottom();
                // Beside the tag (the standard size) a name keeps its one
                // line; two lines of its own hold each of these names.
                const bool fitsWhole = shownName.size() < 8 || !tagBeside;
                // Only the 4-character name must be whole in both layouts. The 8 and 12 character
                // names must be whole once the tag has moved below them; beside it they may be
                // cut.
                if (fitsWhole) {
                    EXPECT_EQ(name->QLabel::text(), name->text());
                    // Over two lines, both show whole in its box.
                    if (name->numberOfLines() > 1) {
                        EXPECT_FALSE(drawnToItsEdgeRows(const_cast<Label *>(name)));
                    }
                    // The name must end above whatever comes next: the number when the tag is
                    // beside the name or hidden, otherwise the tag on its own line.
                    EXPECT_LE(name->geometry().bottom(), (tagBeside || tag->isHidden() ? number : tag)->geometry().top());
                } else if (name->QLabel::text() != name->text()) {
                    // Cut only where its line holds no more: the sex follows
                    // it to the tag or to the row's end.
                    EXPECT_TRUE(name->QLabel::text().endsWith(QChar(0x2026)));
                    // The ellipsis counts as one character, so more than 2 means that at least two
                    // characters of the name are still readable.
                    EXPECT_GT(name->QLabel::text().size(), 2);
                    // right() + 1 is the first column after the sex, so the gap to the tag may be
                    // 2 points at most. With the tag at 300, for example, the sex has to reach at
                    // least column 297; a wider gap would mean the name was cut although there was
                    // room.
                    EXPECT_GE(sex->geometry().right() + 1, tagBeside ? tag->x() - 2 : width - 10);
                }
                // At the larger sizes this name cannot share a line with the sex and the tag even
                // at 414 points, so the tag has to be below it at all three widths.
                if (shownName == fitsItsLine && c.size > 16) {
                    EXPECT_FALSE(tagBeside);
                }
                EXPECT_EQ(tag->QLabel::text(), tag->text());
                EXPECT_GE(tag->width(), UIStyle::textWidth(tag->font(), tag->text()));
                EXPECT_LE(tag->geometry().right(), width - 1);
                EXPECT_LT(name->geometry().right(), sex->geometry().left());
                // The casts give the list one element type, since labels and buttons are mixed in
                // it.
                for (const QWidget *other : {static_cast<const QWidget *>(name), static_cast<const QWidget *>(sex),
                                             static_cast<const QWidget *>(number), static_cast<const QWidget *>(detail)})
                    EXPECT_FALSE(tag->geometry().intersects(other->geometry())) << other->objectName().toStdString();
                // The tag's box may reach 3 points past the top of the number. The loop above has
                // already ruled out that the two overlap, so this can happen only where they stand
                // apart sideways.
                EXPECT_LE(tag->geometry().bottom(), number->geometry().top() + 3);
                EXPECT_LE(number->geometry().bottom(), detail->geometry().top());
                EXPECT_LE(detail->geometry().bottom(), send->geometry().top());
                EXPECT_LE(send->geometry().bottom(), header->height());
                // The rows start below the header as it is now.
                const TableViewCell *row = profile->tableView()->cellForRow(IndexPath{0, 0});
                ASSERT_NE(row, nullptr);
                // Both positions are converted to the table's coordinates, because the row and the
                // header need not have the same parent. If the header grew without the table being
                // told, the first row would start inside it and this would fail.
                EXPECT_GE(row->mapTo(profile->tableView(), QPoint()).y(), header->mapTo(profile->tableView(), QPoint()).y() + header->height());
                // At the standard size the header keeps its designed height of 150 from 375 points
                // on, whatever the name. A long name is handled within the first line there and
                // not by moving the tag.
                if (c.size == 16 && width >= 375) {
                    EXPECT_EQ(tag->y(), 18);
                    EXPECT_EQ(header->height(), 150);
                    // A name within its designed 150 points keeps the tag in its place.
                    if (name->sizeHint().width() <= 150) {
                        EXPECT_EQ(tag->x(), 266);
                        EXPECT_EQ(name->width(), 150);
                    }
                }
            }
            // The next font size then opens its profile at the window's original width again.
            window->resize(before);
        });
    }
}

// At the standard size a name longer than its designed 150 points pushes the
// sex and the tag along beside it: whole where the row holds it, else cut
// with its ellipsis only once the tag, whole, reaches the row's end.
TEST_F(ColleagueProfileTest, ALongNameBesideTheTagTakesTheRoomOfTheRow)
{
    record[QStringLiteral("role_id")] = 3;
    const QSize before = window->size();
    ChosenFontSize chosen(16);
    for (const QString &shownName : {QStringLiteral("张伟欧阳修远航天"), QStringLiteral("欧阳明月诸葛长风慕容天下")}) {
        SCOPED_TRACE(shownName.toStdString());
        record[QStringLiteral("mName")] = shownName;
        // This test does not go through atEverySize(), so it has to rebuild the reply itself after
        // changing the name.
        detailAnswer = answer(record);
        ContactInfoViewController *profile = open();
        ASSERT_TRUE(answered(profile));
        const auto *tag = profile->findChild<Label *>(QStringLiteral("roleId"));
        const auto *sex = profile->findChild<Label *>(QStringLiteral("sex"));
        const auto *name = profile->findChild<Label *>(QStringLiteral("mName"));
        ASSERT_TRUE(tag && sex && name);
        // Coming back to 375 after 414 shows that the layout is worked out anew each time: room
        // gained on the wide window must be given up again.
        for (const int width : {375, 414, 375}) {
            SCOPED_TRACE(width);
            window->resize(width, 667);
            ScreenTestHelpers::settle();
            const int needed = name->sizeHint().width();
            // The test means something only if the name really needs more than its designed width
            // with the font in use.
            ASSERT_GT(needed, 150);
            EXPECT_EQ(tag->y(), 18);
            EXPECT_EQ(tag->QLabel::text(), tag->text());
            EXPECT_LT(name->geometry().right(), sex->x());
            EXPECT_LT(sex->geometry().right(), tag->x());
            EXPECT_GT(name->width(), 150);
            if (name->QLabel::text() == name->text()) {
                EXPECT_GE(name->width(), needed);
            } else {
                EXPECT_TRUE(name->QLabel::text().endsWith(QChar(0x2026)));
                // The row ends 10 points before the window's edge. At 375 the tag's last column is
                // 364, leaving columns 365 to 374 free. A cut name with the tag further left would
                // have wasted room.
                EXPECT_EQ(tag->geometry().right(), width - 11);
            }
            // The 8 characters show whole beside the tag on the wider window.
            if (width == 414 && shownName.size() == 8) {
                EXPECT_EQ(name->QLabel::text(), shownName);
            }
        }
        window->setRootViewController(nullptr);
        ScreenTestHelpers::settle();
    }
    window->resize(before);
}

// The send-message and add-friend buttons share the window's width, both
// on the screen with their titles whole, as the window turns; 165 points
// each at 375.
TEST_F(ColleagueProfileTest, TheButtonRowTakesTheWindowsWidth)
{
    const QSize before = window->size();
    atEverySize([this](const FontSizeCase &c, ContactInfoViewController *profile) {
        auto *send = profile->findChild<Button *>(QStringLiteral("button"));
        auto *add = profile->findChild<Button *>(QStringLiteral("btnAddFriend"));
        ASSERT_TRUE(send && add);
        ASSERT_TRUE(add->isVisibleTo(profile));
        // The widths go up and then down again, so both growing and shrinking of an open profile
        // are covered.
        for (const int width : {320, 414, 375}) {
            SCOPED_TRACE(width);
            window->resize(width, 667);
            ScreenTestHelpers::settle();
            ASSERT_EQ(add->parentWidget()->width(), width);
            EXPECT_EQ(send->x(), 15);
            // Leaves 15 points on the right, the same as on the left: at 375 the last column of
            // the button is 359 and columns 360 to 374 stay free.
            EXPECT_EQ(add->geometry().right(), width - 16);
            // The gap is 15 points with one point of tolerance, because the remaining width may be
            // odd. At 320, 320 - 45 leaves 275 for two equal buttons: 137 each makes the gap 16,
            // 138 each makes it 14.
            EXPECT_NEAR(add->x() - send->geometry().right() - 1, 15, 1);
            EXPECT_EQ(send->width(), add->width());
            for (const Button *button : {send, add})
                EXPECT_EQ(button->shownTitle(), button->currentTitle());
            if (c.size == 16 && width == 375) {
                // At 375 the sum is even: (375 - 45) / 2 = 165, so the first button covers columns
                // 15 to 179 and the second starts at 195.
                EXPECT_EQ(add->geometry(), QRect(195, 100, 165, 38));
            }
        }
    });
    window->resize(before);
}

TEST_F(ColleagueProfileTest, TheNumberLineShowsWholeBetweenTheNameAndTheButtonsAtEverySize)
{
    // The letters "g" and "y" reach below the line of writing, which "caocao" does not. A label
    // box that is too low would cut them off.
    record[QStringLiteral("mNo")] = QStringLiteral("gaoyang");
    atEverySize([](const FontSizeCase &c, ContactInfoViewController *profile) {
        auto *number = profile->findChild<Label *>(QStringLiteral("mNo"));
        const auto *name = profile->findChild<Label *>(QStringLiteral("mName"));
        const auto *detail = profile->findChild<Button *>(QStringLiteral("detailButton"));
        const auto *send = profile->findChild<Button *>(QStringLiteral("button"));
        ASSERT_TRUE(number && name && detail && send);
        EXPECT_EQ(number->text(), QStringLiteral("佩莫号:gaoyang"));
        EXPECT_FALSE(drawnToItsEdgeRows(number));  // the "g" and "y" whole
        EXPECT_LE(name->geometry().bottom(), number->geometry().top());
        EXPECT_LE(number->geometry().bottom(), detail->geometry().top());
        EXPECT_LT(detail->geometry().bottom(), send->geometry().top());
        EXPECT_LE(send->geometry().bottom(), send->parentWidget()->height());
        if (c.size == 16) {
            EXPECT_EQ(number->geometry().topLeft(), QPoint(88, 44));
            // The button's box ends at 138, which leaves 12 points of the 150 point header below
            // it.
            EXPECT_EQ(send->geometry(), QRect(15, 100, 165, 38));
            EXPECT_EQ(send->parentWidget()->height(), 150);
        }
    });
}

TEST_F(ColleagueProfileTest, RoleChangeAcceptedThenRefused)
{
    setMyRole(4);
    ContactInfoViewController *profile = open();
    ASSERT_TRUE(answered(profile));
    profile->btDetailViewClick();
    ASSERT_NE(profile->pupopView(), nullptr);
    EXPECT_TRUE(profile->pupopView()->show());
    // The colleague is still a plain member, so a company administrator is offered removal and
    // both appointments.
    EXPECT_EQ(profile->pupopView()->items().size(), 3);
    profile->btDetailViewClick();  // a second tap hides it
    EXPECT_FALSE(profile->pupopView()->show());

    profile->manageRole(4);
    // The role in the profile's data changes only after the server has accepted, so waiting for it
    // also waits for the reply to have been handled.
    ASSERT_TRUE(waitUntil([&] { return profile->data()->role_id == 4u; }, 5000));
    const GatewayRequest sent = gateway.requests(383).last();
    // The request carries the status and not the role: role 4 is sent as "6", as roleStatus() maps
    // it.
    EXPECT_EQ(sent.value(QStringLiteral("status")), QStringLiteral("6"));
    EXPECT_EQ(sent.value(QStringLiteral("mids")), kColleague);
    auto *badge = profile->findChild<Label *>(QStringLiteral("roleId"));
    EXPECT_TRUE(badge->isVisibleTo(profile));
    EXPECT_EQ(badge->text(), QStringLiteral("企业管理员"));
    EXPECT_EQ(openerUpdates, 1);

    refuse = true;
    profile->manageRole(1);
    // The request is recorded before its reply has been handled, so counting requests is not
    // enough. The toast shows that the refusal has reached the profile, and only then can the
    // unchanged role be checked.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(383).size() == 2 && !toastOn(profile).isEmpty(); }, 5000));
    EXPECT_EQ(toastOn(profile), QStringLiteral("没有权限"));
    // The refused change to role 1 leaves role 4 in the data, and the opener hears nothing new.
    EXPECT_EQ(profile->data()->role_id, 4u);
    EXPECT_EQ(openerUpdates, 1);
}

TEST_F(ColleagueProfileTest, RemovalCancelledRefusedThenAccepted)
{
    setMyRole(3);
    ContactInfoViewController *profile = open();
    ASSERT_TRUE(answered(profile));
    // Asks for the removal anew each time and returns the alert that appears. The lambda returns a
    // value, so the fatal ASSERT macros cannot be used in it. The title has to contain the
    // colleague's name.
    auto alertWith = [&] {
        profile->askRemoval();
        auto *alert = window->findChild<AlertView *>(QStringLiteral("removalAlert"));
        EXPECT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), QStringLiteral("确定要将曹操移出本公司?"));
        return alert;
    };
    AlertView *alert = alertWith();
    // Buttons are found by their title, so the test does not depend on their order in the alert.
    alert->clickButton(int(alert->buttonTitles().indexOf(QStringLiteral("取消"))));
    ScreenTestHelpers::settle();
    // Cancelling must stop before the gateway: not even a request may have gone out.
    EXPECT_TRUE(gateway.requests(382).isEmpty());

    refuse = true;
    alert = alertWith();
    alert->clickButton(int(alert->buttonTitles().indexOf(QStringLiteral("确定"))));
    ASSERT_TRUE(waitUntil([&] { return !toastOn(profile).isEmpty(); }, 5000));
    EXPECT_EQ(nav->topViewController(), profile);

    refuse = false;
    // An accepted removal closes the profile, which may destroy it. QPointer turns null in that
    // case, so the wait below can compare without touching a dead object, and the raw pointer is
    // not used after it.
    QPointer<ContactInfoViewController> guard(profile);
    alert = alertWith();
    alert->clickButton(int(alert->buttonTitles().indexOf(QStringLiteral("确定"))));
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() != guard.data(); }, 5000));
    EXPECT_EQ(gateway.requests(382).last().value(QStringLiteral("mids")), kColleague);
    // One report for three attempts: the cancelled and the refused one do not count.
    EXPECT_EQ(openerUpdates, 1);
    // The row may leave the database after the screen has closed, so its absence is waited for
    // separately.
    EXPECT_TRUE(waitUntil([&] {
        return !hub.dbModule()->searchSingle<CompanyContactData>(
            QVRDBWhere(QStringLiteral("userMid=? and mid=? and coId=?"), {kMe, kColleague, kCompany}));
    }, 3000));
}

TEST_F(ColleagueProfileTest, RefusedLabelsPutThePreviousOnesBack)
{
    ContactInfoViewController *profile = open();
    ASSERT_TRUE(answered(profile));
    auto label = std::make_shared<FriendLabelData>();
    label->lid = 9;
    label->title = QStringLiteral("同事");
    refuse = true;
    profile->applyLabels({label});
    // Checked before any event has been processed: applyLabels() shows the new labels immediately
    // and does not wait for the server.
    EXPECT_EQ(profile->labels().first()->title, QStringLiteral("同事"));  // at once
    ASSERT_TRUE(waitUntil([&] { return !toastOn(profile).isEmpty(); }, 5000));
    // The labels travel as their ids in a string, here "9" for the single one, and the colleague's
    // id goes into "fmid".
    EXPECT_EQ(gateway.requests(1260).last().value(QStringLiteral("labels")), QStringLiteral("9"));
    EXPECT_EQ(gateway.requests(1260).last().value(QStringLiteral("fmid")), kColleague);
    ASSERT_EQ(profile->labels().size(), 1);
    // After the refusal the label from the server's record is back, so the profile has to remember
    // the previous labels until the reply is in.
    EXPECT_EQ(profile->labels().first()->title, QStringLiteral("同乡"));

    refuse = false;
    profile->applyLabels({label});
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(1260).size() == 2; }, 5000));
    // The answer lands after the request is seen; wait for it rather than a fixed settle.
    EXPECT_TRUE(waitUntil([&] {
        return !profile->data()->labels().isEmpty()
            && profile->data()->labels().first()->title == QStringLiteral("同事");
    }, 5000));
}

// Labels saved on one profile of a colleague reach another one left open
// below (as from another tab's stack), which asks the server again.
TEST_F(ColleagueProfileTest, LabelsSavedOnAnotherProfileOfTheColleagueReachTheOneBelow)
{
    ContactInfoViewController *below = open();
    ASSERT_TRUE(answered(below));
    ASSERT_EQ(below->labels().size(), 1);
    // Pushed by hand, since open() would host a new root and the first profile would no longer be
    // waiting below.
    auto *above = new ContactInfoViewController();
    above->setFriendMid(kColleague);
    UIViewControllerPelmo::setCoId(above, kCompany);
    nav->pushViewController(above, false);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(answered(above));

    // The server's record changes only after both profiles have their answers, so the lower one
    // still holds the old label and needs a further request 831 to learn of the new one.
    record.insert(QStringLiteral("labelList"), QStringLiteral("[{\"lid\":9,\"title\":\"同事\"}]"));
    detailAnswer = answer(record);
    auto label = std::make_shared<FriendLabelData>();
    label->lid = 9;
    label->title = QStringLiteral("同事");
    above->applyLabels({label});
    // The save has to have been sent before the upper profile is closed.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(1260).size() == 1; }, 5000));
    nav->popViewController(false);
    EXPECT_TRUE(waitUntil([&] {
        return below->labels().size() == 1 && below->labels().first()->title == QStringLiteral("同事");
    }, 5000)) << (below->labels().isEmpty() ? std::string("(none)") : below->labels().first()->title.toStdString());
}

TEST_F(ColleagueProfileTest, CallAndTextGoToTheDesktopOnlyForCleanNumbers)
{
    // A short code with a semicolon is one that dialable() refuses. It also means answered()
    // cannot be used here, so the test waits for any short code at all.
    record.insert(QStringLiteral("short_code"), QStringLiteral("66;01"));
    detailAnswer = answer(record);
    ContactInfoViewController *profile = open();
    ASSERT_TRUE(waitUntil([&] { return profile->data() && !profile->data()->short_code.isEmpty(); }, 5000));
    // Chooses an entry of the call / text sheet for the given row. Sheets from earlier taps may
    // still be children of the profile, so the newest, the last one found, is used.
    auto tap = [&](int tag, const QString &title) {
        profile->callBackAction(tag);
        auto sheets = profile->findChildren<ActionSheet *>();
        ASSERT_FALSE(sheets.isEmpty());
        ActionSheet *sheet = sheets.last();
        EXPECT_EQ(sheet->buttonTitles(), (QStringList{QStringLiteral("打电话"), QStringLiteral("发短信"), QStringLiteral("取消")}));
        sheet->clickButton(int(sheet->buttonTitles().indexOf(title)));
        ScreenTestHelpers::settle();
    };
    tap(ContactInfoViewController::kMobileTag, QStringLiteral("打电话"));
    tap(ContactInfoViewController::kMobileTag, QStringLiteral("发短信"));
    tap(ContactInfoViewController::kShortCodeTag, QStringLiteral("打电话"));
    // Three taps, two links: the mobile number goes out twice without its spaces, and for "66;01"
    // the sheet appears but choosing the call opens nothing.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("tel:13800000001"), QStringLiteral("sms:13800000001")}));

    // An empty number: no sheet.
    profile->data()->short_code.clear();
    // The sheets are counted before and after, because those from the earlier taps may still
    // exist.
    const auto before = profile->findChildren<ActionSheet *>().size();
    profile->callBackAction(ContactInfoViewController::kShortCodeTag);
    EXPECT_EQ(profile->findChildren<ActionSheet *>().size(), before);
}

TEST_F(ColleagueProfileTest, DetailsFromTheProfileShowTheGivenRecordOnly)
{
    record.insert(QStringLiteral("birthday"), QStringLiteral("0"));
    record.insert(QStringLiteral("position"), QStringLiteral("丞相"));
    detailAnswer = answer(record);
    ContactInfoViewController *profile = open();
    ASSERT_TRUE(answered(profile));
    // Counted before the tap, so that a request made by the details screen itself would be noticed
    // below.
    const auto before = gateway.requests(831).size();
    profile->tapAction();
    ScreenTestHelpers::settle();
    auto *details = qobject_cast<ContactEmployeeInfoViewController *>(nav->topViewController());
    ASSERT_NE(details, nullptr);
    // Opened from the profile, the screen gets one finished record and no list of companies, so
    // the section for choosing a company is absent.
    EXPECT_FALSE(details->hasList());
    EXPECT_EQ(details->tableView()->numberOfSections(), 1);
    QStringList keys;
    for (const QVariant &row : details->detailRows())
        keys << row.toMap().firstKey();
    // No job number, telephone, e-mail or remark; a birthday of 0 keeps an empty row.
    EXPECT_EQ(keys, (QStringList{QStringLiteral("displayName"), QStringLiteral("position"), QStringLiteral("mobile"),
                                 QStringLiteral("short_code"), QStringLiteral("birthday")}));
    EXPECT_TRUE(details->rowText(QStringLiteral("birthday")).isEmpty());
    EXPECT_EQ(gateway.requests(831).size(), before);
    // The birthday arrives as milliseconds in a string. Noon is used so that the date stays clear
    // of midnight by twelve hours on either side.
    EXPECT_EQ(ContactEmployeeInfoViewController::birthdayString(QString::number(
                  QDateTime(QDate(1990, 3, 7), QTime(12, 0)).toMSecsSinceEpoch())),
              QStringLiteral("1990年03月07日"));
}

TEST_F(ColleagueProfileTest, DetailsFromAFriendSwitchCompanyAndShowARefusal)
{
    company(kCompany, QStringLiteral("示例科技"), 1);
    company(kOtherCompany, QStringLiteral("示例设计"), 1);
    hub.addCoses({hub.getCoInfoByCoId(kCompany)});
    hub.addCos(hub.dbModule()->searchSingle<CoInfoData>(QVRDBWhere(QStringLiteral("coId=?"), {kOtherCompany})));
    // Takes the place of the handler from SetUp and decides by the company asked for: the first
    // one answers with the record, the other one refuses.
    gateway.on(831, [this](const GatewayRequest &r) {
        if (r.value(QStringLiteral("mCoId")) == kOtherCompany)
            return refusal(QStringLiteral("该成员不在此公司"));
        return answer(record);
    });
    ContactEmployeeInfoViewController::Records list;
    // The entries hold just the colleague's id and the company, so everything else on the screen
    // has to come from the server.
    for (const QString &coId : {kCompany, kOtherCompany}) {
        auto r = std::make_shared<CompanyContactData>();
        r->mid = kColleague;
        r->setCoId(coId);
        list.append(r);
    }
    host(new BaseViewController(), 0);
    auto *details = new ContactEmployeeInfoViewController();
    details->setCoIdNumber(list);
    nav->pushViewController(details, false);
    ScreenTestHelpers::settle();
    // More than two rows serve as the sign that the reply for the first company has been filled
    // in.
    ASSERT_TRUE(waitUntil([&] { return details->detailRows().size() > 2; }, 5000));
    // With a list there is a section for the company above the one with the details, so the
    // details are section 1 here.
    EXPECT_EQ(details->tableView()->numberOfSections(), 2);
    EXPECT_EQ(details->employ()->companyName, QStringLiteral("示例科技"));
    EXPECT_EQ(gateway.requests(831).last().value(QStringLiteral("memberId")), kColleague);

    ActionSheet *sheet = details->showCompanySheet();
    EXPECT_EQ(sheet->buttonTitles(), (QStringList{QStringLiteral("示例科技"), QStringLiteral("示例设计"), QStringLiteral("取消")}));
    // The sheet lists the companies in the order of the list, followed by cancel, so index 1 is
    // the second company, the one whose request is refused.
    sheet->clickButton(1);
    // Emptied at once; the refusal says why rather than leaving a blank page.
    EXPECT_TRUE(details->detailRows().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !toastOn(details).isEmpty(); }, 5000));
    EXPECT_EQ(toastOn(details), QStringLiteral("该成员不在此公司"));
    // After the refusal the details stay empty. The first company's rows must not come back under
    // the second company's name.
    EXPECT_EQ(details->tableView()->numberOfRowsInSection(1), 0);
}

// The ··· button shows only when its menu has an entry for this viewer and
// this colleague, as the server's record tells the colleague's role.
TEST_F(ColleagueProfileTest, TheMenuButtonShowsOnlyWithEntries)
{
    // The two cases without a button are those where a department administrator looks at someone
    // above him. Between two super administrators removal is the one entry left, and that is
    // enough for the button to show.
    const struct {
        const char *name;
        quint64 viewer;
        int colleague;
        bool shown;
    } cases[] = {
        {"department administrator, member", 2, 1, true},
        {"department administrator, super administrator", 2, 3, false},
        {"department administrator, company administrator", 2, 4, false},
        {"super administrator, super administrator", 3, 3, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        logIn(1);
        setMyRole(c.viewer);
        // The colleague's role is set in the server's record and not in the stored row, so the
        // button has to follow the answer.
        record.insert(QStringLiteral("role_id"), c.colleague);
        detailAnswer = answer(record);
        ContactInfoViewController *profile = open();
        ASSERT_TRUE(answered(profile));
        ScreenTestHelpers::settle();
        // The button in the navigation bar and the profile's own statement are both checked, so
        // that the two cannot drift apart.
        EXPECT_EQ(profile->navigationItem()->rightBarButtonItem() != nullptr, c.shown);
        EXPECT_EQ(profile->hasMenuButton(), c.shown);
        window->setRootViewController(nullptr);
        ScreenTestHelpers::settle();
    }
}
