// The invitation menu and its three screens: which texts count as numbers
// and addresses, what goes to the server and to the composer, the entries
// kept per member, the phone book through the store's mirror and its
// consent, and the face-to-face code.

#include "InviteScreensFixture.h"

#include "Profession/Message/Model/TalkData.h"
#include "Profession/Invite/AskContactTableViewController.h"
#include "Profession/Invite/AskContactViewController.h"
#include "../../ChosenFontSizeFixture.h"
#include "Profession/Invite/FaceAskViewController.h"
#include "Profession/Invite/InviteSupport.h"
#include "Profession/Invite/PhoneContactViewController.h"
#include "Profession/Public/PelmoQRCodeTool.h"
#include "Core/Storage/UserDefaultsKeyManager.h"

#include "SourceTree.h"
#include "services/AddressBook.h"
#include "services/VCardAddressBook.h"
#include "ui/ImageView.h"
#include "ui/TextField.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

// Handed back by the stubbed gateway as inviteUrl. The tests compare the composed or copied text
// with it, so a match shows that the link came from the answer and was not built on the client.
const QString kInviteUrl = QStringLiteral("http://gateway.test/web/invite.html?coId=20001");

// Gives the tests a member with the ordinary role, stubbed answers for the mail and address
// requests, and no kept entries. Tests replace an answer before pressing the button that asks for
// it.
class InvitationsTest : public InviteScreensTest {
protected:
    // The base SetUp has to come first: it logs the member in, and entriesKey() differs from
    // member to member, so the removal at the end clears the right key only after the login.
    void SetUp() override
    {
        InviteScreensTest::SetUp();
        myRole(1);
        answer(InviteSupport::kInviteMail);
        answer(InviteSupport::kInviteAddress, {{QStringLiteral("object"), QJsonObject{{QStringLiteral("inviteUrl"), kInviteUrl}}}});
        answer(1306, {{QStringLiteral("list"), QJsonArray()}});
        UserDefaults::standardUserDefaults().removeObjectForKey(AskContactViewController::entriesKey());
    }
    // The shared address book is process-wide. It is dropped here so that the next test doesn't
    // find this one's book, whose file lies in a directory that goes away with the fixture.
    void TearDown() override
    {
        AddressBook::setShared(nullptr);
        InviteScreensTest::TearDown();
    }
    // The company is set inside open()'s callback, so a test gets back a screen that already knows
    // which company it invites to.
    template <class Screen>
    Screen *openInvite(const QString &identifier)
    {
        return open<Screen>(identifier, [](Screen *s) { UIViewControllerPelmo::setCoId(s, kCompany); });
    }
    // Puts texts.at(i) into field i, so an empty string leaves a gap between filled fields. With
    // an empty list the fields keep whatever the screen put there itself, which the test of kept
    // entries relies on. The list must not be longer than the screen has fields.
    AskContactViewController *direct(const QStringList &texts)
    {
        auto *screen = openInvite<AskContactViewController>(AskContactViewController::kIdentifier);
        for (int i = 0; i < texts.size(); ++i)
            screen->textField(i)->setText(texts.at(i));
        return screen;
    }
    // Gives an empty string when there is no top screen, so a comparison fails with a readable
    // message instead of crashing.
    QString topName() const
    {
        ViewController *top = ScreenTestHelpers::topScreen(window.get());
        return top ? top->objectName() : QString();
    }
    // The sample address book, its consent answered with `granted`.
    void sampleBook(bool granted)
    {
        // QFile::copy refuses to overwrite, so a file left by an earlier call in the same test is
        // removed first. The ASSERT needs a function returning void, which is why the outcome
        // isn't returned.
        const QString path = books.filePath(QStringLiteral("contacts.vcf"));
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(testingFile(QStringLiteral("addressbook.vcf")), path));
        // Both the access answer and the last-change mark are held per member outside the book
        // object, so they are cleared before the new book is put in place. Otherwise what an
        // earlier test left behind could decide what this one sees.
        VCardAddressBook::forgetAccess(kMe);
        UserDefaults::standardUserDefaults().removeObjectForKey(UserDefaultsKeyManager::getPhoneContactLastChangeDataKey(kMe));
        // Both lambdas capture by value because they run after this helper has returned. The
        // second answers the consent question at once, within the call.
        AddressBook::setShared(std::make_shared<VCardAddressBook>(
            [path] { return path; }, [granted](const AddressBook::AccessCallback &answer) { answer(granted); }));
    }
    // The directory is deleted with the fixture. Tests that copy the sample into it check
    // isValid() first.
    QTemporaryDir books;
};

}  // namespace

TEST_F(InvitationsTest, FieldTextsAreNumbersAddressesOrNeither)
{
    // The accepted numbers have eleven digits and start with 13 to 19; 12 and 10 as a start, ten
    // or twelve digits, a country code and spaces are refused. An address needs something before
    // the @ and a dotted ending that isn't too long: "b.cn" passes, "b.toolong" does not. The
    // trailing " x" checks that the whole text must match, not just a part of it. No text counts
    // as both.
    const struct {
        const char *text;
        bool mobile;
        bool mail;
    } cases[] = {
        {"13012345678", true, false}, {"14512345678", true, false}, {"15012345678", true, false},
        {"16612345678", true, false}, {"17012345678", true, false}, {"18812345678", true, false},
        {"19912345678", true, false}, {"12812345678", false, false}, {"10012345678", false, false},
        {"1381234567", false, false}, {"138123456789", false, false}, {"+8613812345678", false, false},
        {"138 1234 5678", false, false}, {"a@b.cn", false, true}, {"first.last+tag@mail.example.org", false, true},
        {"a@b", false, false}, {"a@b.toolong", false, false}, {"@b.com", false, false},
        {"a@b.com x", false, false}, {"junk", false, false}, {"", false, false},
    };
    for (const auto &c : cases) {
        // Streaming the text names the failing case, since the loop gives all of them the same
        // line.
        EXPECT_EQ(InviteSupport::isMobile(QString::fromUtf8(c.text)), c.mobile) << c.text;
        EXPECT_EQ(InviteSupport::isMail(QString::fromUtf8(c.text)), c.mail) << c.text;
    }
    // The order is inviter, company, link. The comparison is exact, including the space before the
    // comma and the one before the closing bracket.
    EXPECT_EQ(InviteSupport::invitationText("张伟", "示例科技有限公司", "http://x/i"),
              QStringLiteral("张伟邀请你加入“示例科技有限公司” ，点击加入http://x/i 【佩莫】"));
}

TEST_F(InvitationsTest, DirectInvitationMailsAddressesAndComposesForNumbers)
{
    // Two numbers and one address with a blank field between them. The address must go to the
    // server and the numbers to the composer, in field order and without the blank.
    AskContactViewController *screen = direct({"13812345678", "", "lina@example.com", "19912345678"});
    screen->askAction();
    ASSERT_TRUE(sent(InviteSupport::kInviteMail));
    EXPECT_EQ(gateway.lastRequest(InviteSupport::kInviteMail)->value("inList"), QString("lina@example.com"));
    EXPECT_EQ(gateway.lastRequest(InviteSupport::kInviteMail)->value("mCoId"), kCompany);
    // The composer can open only after the link has come back from the server, so this is waited
    // for and not checked right after the press.
    ASSERT_TRUE(waitUntil([&] { return !composer->opened.isEmpty(); }, 5000));
    EXPECT_EQ(composer->opened.first().first, QStringList({"13812345678", "19912345678"}));
    EXPECT_EQ(composer->opened.first().second, InviteSupport::invitationText("张伟", "示例科技有限公司", kInviteUrl));
    EXPECT_EQ(gateway.lastRequest(InviteSupport::kInviteAddress)->value("mCoId"), kCompany);
    EXPECT_TRUE(waitUntil([] { return ScreenTestHelpers::visibleToastText() == QStringLiteral("邀请成功"); }, 3000));
    EXPECT_EQ(topName(), AskContactViewController::kIdentifier);  // stays for the composer
}

TEST_F(InvitationsTest, DirectInvitationRefusesJunkAsksForSomethingAndClosesAfterAddressesOnly)
{
    // The first number is good and the second is not, since 12 is no accepted start. One bad field
    // holds back the whole invitation, the good number included.
    AskContactViewController *screen = direct({"13812345678", "12812345678"});
    screen->askAction();
    EXPECT_EQ(alertText(), QStringLiteral("你输入的手机号码或邮箱格式不正确，请重新输入"));
    ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"));
    // The refused text stays in its field so that the member can correct it.
    EXPECT_EQ(screen->textField(1)->text(), QStringLiteral("12812345678"));
    screen = direct({});
    screen->askAction();
    EXPECT_EQ(alertText(), InviteSupport::emptyTip());
    ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"));
    // Pending events are run before counting, so that a request set off by either refused attempt
    // would show up. The two checks below cover both attempts.
    ScreenTestHelpers::settle();
    EXPECT_TRUE(gateway.requests(InviteSupport::kInviteMail).isEmpty());
    EXPECT_TRUE(gateway.requests(InviteSupport::kInviteAddress).isEmpty());

    // Addresses only: one request with all of them, and the screen closes.
    screen = direct({"a@example.com", "", "b@example.org"});
    screen->askAction();
    ASSERT_TRUE(sent(InviteSupport::kInviteMail));
    EXPECT_EQ(gateway.lastRequest(InviteSupport::kInviteMail)->value("inList"), QString("a@example.com,b@example.org"));
    // "root" is the object name of the screen beneath, so reaching it means the invitation screen
    // has been popped.
    EXPECT_TRUE(waitUntil([&] { return topName() == QStringLiteral("root"); }, 3000));
    // The link is needed only for the text message, so without a number it isn't asked for. The
    // requests weren't cleared, so this holds for the whole test.
    EXPECT_TRUE(gateway.requests(InviteSupport::kInviteAddress).isEmpty());
}

TEST_F(InvitationsTest, TypedEntriesStayForTheMemberUntilSent)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // A value under the key that isn't tied to a member. Opening the screen must remove it and
    // show none of it, because it can't be told whose entries they were.
    defaults.setString(AskContactViewController::kSharedEntriesKey, QStringLiteral("13800000009*#x@y.com"));
    AskContactViewController *screen = direct({});
    EXPECT_FALSE(defaults.contains(AskContactViewController::kSharedEntriesKey));
    EXPECT_TRUE(screen->textField(0)->text().isEmpty());
    // Fields 1 and 3 are filled, 0 and 2 left blank. On reopening, the two texts sit in fields 0
    // and 1: blanks are dropped and the rest moves up. The second text contains "*#", the
    // characters between the two parts of the shared value above, and must still come back as one
    // entry.
    screen->textField(1)->setText(QStringLiteral("13812345678"));
    screen->textField(3)->setText(QStringLiteral("a*#b@c.com"));
    screen->backAction();
    ScreenTestHelpers::settle();

    screen = direct({});
    EXPECT_EQ(screen->textField(0)->text(), QStringLiteral("13812345678"));
    EXPECT_EQ(screen->textField(1)->text(), QStringLiteral("a*#b@c.com"));
    EXPECT_TRUE(screen->textField(2)->text().isEmpty());

    // Another member sees nothing of it.
    const QString first = AskContactViewController::entriesKey();
    // Changing the mid of the same login object is enough to change the key, so the key is worked
    // out on every call and not remembered from the login.
    hub.loginUser()->mid = QStringLiteral("b0000000000000000000000000000002");
    EXPECT_NE(AskContactViewController::entriesKey(), first);
    EXPECT_TRUE(direct({})->textField(0)->text().isEmpty());
    // The first member is put back, so the next screen opens with his two kept entries again.
    hub.loginUser()->mid = kMe;

    // Sent, they are gone; backing out with what was sent keeps nothing.
    screen = direct({});
    // Field 1 was refilled with the address-like text. Clearing it leaves just the number, so this
    // invitation goes through the composer alone and the screen stays open for the backing out
    // that follows.
    screen->textField(1)->clear();
    screen->askAction();
    ASSERT_TRUE(waitUntil([&] { return !composer->opened.isEmpty(); }, 5000));
    screen->backAction();
    EXPECT_FALSE(defaults.contains(AskContactViewController::entriesKey()));
    // Too many kept entries fill nothing.
    defaults.setString(AskContactViewController::entriesKey(), QStringLiteral("[\"1\",\"2\",\"3\",\"4\",\"5\",\"6\"]"));
    EXPECT_TRUE(direct({})->textField(0)->text().isEmpty());
}

TEST_F(InvitationsTest, WithoutAComposerTheInvitationIsCopied)
{
    composer->can = false;
    // The clipboard belongs to the whole application. Cleared first, it can't satisfy the wait
    // below with text from an earlier test.
    QGuiApplication::clipboard()->clear();
    direct({"13812345678"})->askAction();
    ASSERT_TRUE(sent(InviteSupport::kInviteAddress));
    // Copying follows the link's answer, so it is polled for. The copied text is the same sentence
    // the composer would have received.
    EXPECT_TRUE(waitUntil([] {
        return QGuiApplication::clipboard()->text() == InviteSupport::invitationText("张伟", "示例科技有限公司", kInviteUrl);
    }, 5000));
    EXPECT_TRUE(composer->opened.isEmpty());
    EXPECT_TRUE(alertText().contains(QStringLiteral("已复制")));
    ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"));

    // No address in the answer: nothing is composed or copied.
    composer->can = true;
    QGuiApplication::clipboard()->clear();
    // The request succeeds but its object has no inviteUrl.
    answer(InviteSupport::kInviteAddress, {{QStringLiteral("object"), QJsonObject()}});
    direct({"13812345678"})->askAction();
    // The count of 2 matters: the first half of the test already sent one such request, which
    // would otherwise pass for this one.
    ASSERT_TRUE(sent(InviteSupport::kInviteAddress, 2));
    ScreenTestHelpers::settle();
    // The condition is never true, so this waits the full 200 ms and gives a late composer or copy
    // the chance to show before both are checked to be empty.
    waitUntil([] { return false; }, 200);
    EXPECT_TRUE(composer->opened.isEmpty());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(InvitationsTest, ThePhoneBookListsTheMirroredSampleAndInvitesTheTickedPeople)
{
    ASSERT_TRUE(books.isValid());
    sampleBook(true);
    auto *screen = openInvite<PhoneContactViewController>(PhoneContactViewController::kIdentifier);
    // The people arrive some time after the screen opens, so they are waited for. Six is a lower
    // bound, not the size of the sample.
    ASSERT_TRUE(waitUntil([&] { return screen->phoneContacts().size() >= 6; }, 10000));
    // Goes through the sections in order and taps the first row whose text contains the name. It
    // returns false when no row does, so the ASSERT around the call stops the test at the missing
    // person.
    const auto tap = [&](const QString &name) {
        for (int section = 0; section < screen->signs().size(); ++section)
            for (int r = 0; r < screen->tableView()->numberOfRowsInSection(section); ++r) {
                // The book is longer than the screen: only rows in view have cells.
                screen->tableView()->scrollToRow(IndexPath(section, r));
                ScreenTestHelpers::settle();
                if (ScreenTestHelpers::cellText(screen->tableView()->cellForRow(IndexPath(section, r))).contains(name))
                    return ScreenTestHelpers::tapRow(screen->tableView(), IndexPath(section, r));
            }
        return false;
    };
    // Nobody is ticked yet, so the button only brings up the tip.
    screen->askAction();
    EXPECT_EQ(alertText(), InviteSupport::emptyTip());
    ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"));

    // Three people are tapped and the third is tapped again. The two who stay ticked yield two
    // addresses but just one number; nothing of the third may appear in either list.
    ASSERT_TRUE(tap(QStringLiteral("李娜")));
    ASSERT_TRUE(tap(QStringLiteral("快递服务")));
    ASSERT_TRUE(tap(QStringLiteral("陈小明")));
    ASSERT_TRUE(tap(QStringLiteral("陈小明")));  // ticked off again
    screen->askAction();
    ASSERT_TRUE(sent(InviteSupport::kInviteMail));
    // The addresses come comma-separated in one value. They are sorted because their order isn't
    // part of what is checked.
    QStringList addresses = gateway.lastRequest(InviteSupport::kInviteMail)->value("inList").split(',');
    addresses.sort();
    EXPECT_EQ(addresses, QStringList({"lina@example.com", "service@example.net"}));
    ASSERT_TRUE(waitUntil([&] { return !composer->opened.isEmpty(); }, 5000));
    EXPECT_EQ(composer->opened.first().first, QStringList({"13800000002"}));
}

TEST_F(InvitationsTest, RefusedConsentShowsAnEmptyPhoneBook)
{
    ASSERT_TRUE(books.isValid());
    sampleBook(false);
    auto *screen = openInvite<PhoneContactViewController>(PhoneContactViewController::kIdentifier);
    // Waits out the full half second, so that a list filled late in spite of the refusal would be
    // noticed.
    waitUntil([] { return false; }, 500);
    EXPECT_TRUE(screen->phoneContacts().isEmpty());
    screen->askAction();
    EXPECT_EQ(alertText(), InviteSupport::emptyTip());
    ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"));
}

TEST_F(InvitationsTest, TheMenuOpensEachWayWithItsCompany)
{
    // The second part of a row is the identifier of the screen it opens. A new menu is opened for
    // each row, since the tap before has left another screen on top.
    for (const auto &row : AskContactTableViewController::rows()) {
        // The company goes in as the plain property "coId" and is read back from the opened screen
        // through coId(). It differs from the session's company, so a screen that fell back to the
        // session would fail here.
        auto *menu = open<AskContactTableViewController>(AskContactTableViewController::kIdentifier,
                                                         [](AskContactTableViewController *m) { m->setProperty("coId", kOtherCompany); });
        EXPECT_EQ(menu->tableView()->numberOfRowsInSection(0), 3);
        ASSERT_TRUE(ScreenTestHelpers::tapRow(menu->tableView(), IndexPath(0, int(AskContactTableViewController::rows().indexOf(row)))));
        ScreenTestHelpers::settle();
        ViewController *top = ScreenTestHelpers::topScreen(window.get());
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->objectName(), row.second);
        EXPECT_EQ(UIViewControllerPelmo::coId(top), kOtherCompany);
    }
}

TEST_F(InvitationsTest, FaceToFaceNamesTheMenusCompanyAndCodesTheDownloadPage)
{
    company(kOtherCompany, QStringLiteral("示例设计工作室"), 1);
    auto *screen = open<FaceAskViewController>(FaceAskViewController::kIdentifier,
                                               [](FaceAskViewController *s) { UIViewControllerPelmo::setCoId(s, kOtherCompany); });
    EXPECT_EQ(screen->name()->text(), QStringLiteral("扫一扫二维码,下载注册佩莫\n加入“示例设计工作室”,成为公司一员"));
    // The picture is decoded again, which checks that it can be read as a code and that it holds
    // the download page and not an invitation link.
    EXPECT_EQ(PelmoQRCodeTool::readQRCode(screen->codeImage()->image()), TalkData::downloadPageAddress());
    EXPECT_FALSE(screen->pelmoImage()->image().isNull());

    // A company the hub does not know: the session's.
    screen = open<FaceAskViewController>(FaceAskViewController::kIdentifier,
                                         [](FaceAskViewController *s) { UIViewControllerPelmo::setCoId(s, QStringLiteral("29999")); });
    EXPECT_EQ(screen->companyName(), QStringLiteral("示例科技有限公司"));
}

// A long company name: the sentence shows whole inside the card at every
// size and width, the card growing when it needs more room.
TEST_F(InvitationsTest, FaceToFacesSentenceShowsWholeInsideTheCard)
{
    company(kOtherCompany, QStringLiteral("浙江杭州华东区数字化转型研究院有限公司"), 1);
    for (const FontSizeCase &c : kFontSizes) {
        for (const int width : {414, 320}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.name).arg(width).toStdString());
            // Set before the screen opens and alive until the end of the round, so both building
            // and resizing happen at this size.
            ChosenFontSize chosen(c.size);
            auto *screen = open<FaceAskViewController>(FaceAskViewController::kIdentifier,
                                                       [](FaceAskViewController *s) { UIViewControllerPelmo::setCoId(s, kOtherCompany); });
            screen->window()->resize(width, 736);
            ScreenTestHelpers::settle();
            Label *name = screen->name();
            ASSERT_TRUE(name->isVisibleTo(screen));
            EXPECT_TRUE(name->text().endsWith(QStringLiteral("成为公司一员")));
            // Label::text() gives the full sentence, while the QLabel call bypasses it and gives
            // what is actually drawn. They differ when the label has shortened its text to fit.
            EXPECT_EQ(name->QLabel::text(), name->text()) << "shown cut";
            // The label must have at least the height its wrapped text needs at this width, end
            // inside its parent, and start below the code picture. So the card has to grow; the
            // label may not be squeezed or pushed over the code.
            EXPECT_GE(name->height(), name->heightForWidth(name->width()));
            EXPECT_LE(name->geometry().bottom(), name->parentWidget()->height());
            EXPECT_GT(name->y(), screen->codeImage()->geometry().bottom());
        }
    }
}
