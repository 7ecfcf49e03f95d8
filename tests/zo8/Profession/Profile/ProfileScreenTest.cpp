// The profile screen against the gateway: rows from 301, the editors'
// requests and what the rows show after success and failure, the city
// choice and the avatar change end to end.

#include "ProfileFixture.h"
#include "../../ChosenFontSizeFixture.h"

#include "../../component/control/media/MediaFakes.h"

#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/ContactRegistration.h"
#include "Profession/Profile/ProfileEditors.h"
#include "Profession/Profile/RegionPickers.h"
#include "Profession/Public/PublicImages.h"
#include "Profession/Setting/SettingViewController.h"

#include "ui/ImageView.h"
#include "ui/ProgressHUD.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/UIStyle.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <atomic>

TEST_F(ProfileTest, RowsComeFromTheProfileAndShowTheBindingStates)
{
    ASSERT_NE(openProfile(), nullptr);
    // The values are those of the seeded member. The city row holds province and city already
    // joined, the same form the picker reports.
    const QList<std::pair<Row, QString>> expected = {
        {Row::Name, QStringLiteral("张伟")},       {Row::PelmoNo, QStringLiteral("zhangwei")},
        {Row::Mobile, QStringLiteral("13800000001")}, {Row::ShortCode, QStringLiteral("6601")},
        {Row::Email, QStringLiteral("zhangwei@example.com")}, {Row::Sex, QStringLiteral("男")},
        {Row::City, QStringLiteral("浙江省杭州市")}, {Row::Sign, QStringLiteral("做有温度的产品")},
    };
    for (const auto &[row, text] : expected)
        EXPECT_EQ(profile->labelText(row), text) << int(row);
    // The avatar replaces the placeholder once the key's picture arrives.
    const QImage placeholder = publicImage(QStringLiteral("people"));
    // The picture is loaded separately from the record, so the row may still show the placeholder
    // when openProfile() returns.
    EXPECT_TRUE(waitUntil([&] { return profile->imgHead()->image() != placeholder; }, 30000));

    // Sex 0 is a single blank; only status 1 counts as bound; an empty name keeps the row.
    auto record = profile->userInfo();
    record->sex = 0;
    // Status 2 for the mobile and 0 for the mail address stand for two different ways of not being
    // bound; both rows must read the same.
    record->mobileStatus = 2;
    record->emailStatus = 0;
    record->mName.clear();
    // Fills the rows again from the changed record. The name label still holds 张伟 from the first
    // fill, which the emptied name must not wipe out.
    profile->setUserView(record);
    EXPECT_EQ(profile->labelText(Row::Sex), QStringLiteral(" "));
    EXPECT_EQ(profile->labelText(Row::Mobile), UserInfoViewController::kUnbound);
    EXPECT_EQ(profile->labelText(Row::Email), UserInfoViewController::kUnbound);
    EXPECT_EQ(profile->labelText(Row::Name), QStringLiteral("张伟"));
}

TEST_F(ProfileTest, TapsBeforeTheProfileArrivesOpenNothing)
{
    // Has to be in place before the profile is pushed, since opening it sends the 301.
    refuse(301, QStringLiteral("服务器忙"));
    // No record will ever arrive, so waiting for one would only run into the time limit.
    ASSERT_NE(openProfile(false), nullptr);
    ASSERT_TRUE(waitForRequests(301));
    ScreenTestHelpers::settle();
    // The results of the taps are not looked at; what counts is that no screen came up, pushed or
    // presented.
    for (Row row : {Row::Avatar, Row::Name, Row::Mobile, Row::QRCard, Row::Email, Row::Sex, Row::City, Row::Password})
        tapRow(row);
    EXPECT_EQ(topScreen(), profile.data());
}

TEST_F(ProfileTest, NameAndNumberChangeOnlyWhenTheServerAgrees)
{
    ASSERT_NE(openProfile(), nullptr);
    ASSERT_TRUE(tapRow(Row::Name));
    auto *editor = top<ChangeViewController>();
    ASSERT_NE(editor, nullptr);
    // Shows that the row handed its own rules to the general editor.
    EXPECT_EQ(editor->regexstring, UserInfoViewController::kNameRegex);
    editor->fieldstring()->clear();
    ASSERT_TRUE(type(QStringLiteral("fieldstring"), QStringLiteral("张大伟")));
    ASSERT_TRUE(press(QStringLiteral("rightBtn")));
    // The editor closes as soon as its text is accepted, before the server has answered.
    EXPECT_EQ(nav->topViewController(), profile.data());
    ASSERT_TRUE(waitUntil([&] { return profile->labelText(Row::Name) == QStringLiteral("张大伟"); }, 30000));
    EXPECT_EQ(lastValue(302, QStringLiteral("mName")), QStringLiteral("张大伟"));
    // The change stays: the reload answers it.
    ASSERT_TRUE(waitForRequests(301, 2));
    // The request is counted when it reaches the gateway, while the record changes only once the
    // answer is handled, so this needs a wait of its own.
    EXPECT_TRUE(waitUntil([&] { return profile->userInfo()->mName == QStringLiteral("张大伟"); }, 30000));

    // Another member's number is refused by the server; the row keeps the old one.
    ASSERT_TRUE(tapRow(Row::PelmoNo));
    ASSERT_NE(top<ChangeViewController>(), nullptr);
    top<ChangeViewController>()->fieldstring()->clear();
    // Four letters pass the editor's own check, so the refusal can only come from the server, and
    // the toast shows the server's message.
    ASSERT_TRUE(type(QStringLiteral("fieldstring"), QStringLiteral("lina")));
    ASSERT_TRUE(press(QStringLiteral("rightBtn")));
    ASSERT_TRUE(waitForToast(QStringLiteral("该佩莫号已被使用")));
    EXPECT_EQ(profile->labelText(Row::PelmoNo), QStringLiteral("zhangwei"));
}

// The name editor's field shows the typed name at the member's size, in a
// row grown by what its line grows (44 points at the standard size).
TEST_F(ProfileTest, TheNameEditorsFieldTakesTheChosenSize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        // Each round opens a new profile and a new editor, so both are built under the size set
        // just above.
        ASSERT_NE(openProfile(), nullptr);
        ASSERT_TRUE(tapRow(Row::Name));
        auto *editor = top<ChangeViewController>();
        ASSERT_NE(editor, nullptr);
        TextField *field = editor->fieldstring();
        EXPECT_EQ(field->text(), profile->labelText(Row::Name));
        // The field's 16 points are scaled by the chosen size over the standard 16; a chosen size
        // of 20 would give 20 pixels.
        EXPECT_EQ(QFontInfo(field->font()).pixelSize(), qRound(16 * c.size / 16.0));
        if (c.size == 16) {
            EXPECT_EQ(field->height(), 44);
        }
        // The row has to gain at least as much height as its line of text did, or larger letters
        // would be cut off.
        EXPECT_GE(field->height() - 44, field->fontMetrics().height() - QFontMetrics(UIStyle::font(16)).height());
        // The grown field, mapped to the editor's coordinates, must still lie wholly inside the
        // editor.
        EXPECT_TRUE(QRect(QPoint(), editor->size()).contains(QRect(field->mapTo(editor, QPoint()), field->size())));
        nav->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

// These rows show the new value before the server answers and have to restore the old one on a
// refusal, unlike the name and the member number, which wait for the answer.
TEST_F(ProfileTest, ImmediateRowsGoBackWhenTheChangeIsRefused)
{
    ASSERT_NE(openProfile(), nullptr);
    struct Case {
        Row row;
        QString key;
        // Gets the fixture as an argument, so the table entries need no capture. An ASSERT inside
        // leaves only this function, which is why it returns nothing.
        std::function<void(ProfileTest *)> edit;
        QString shown;  // at once
        // The value in the request can differ from the one on the row: for the sex the row reads 女
        // while "2" is sent.
        QString sent;
    };
    const QList<Case> cases = {
        {Row::ShortCode, QStringLiteral("shortCode"),
         [](ProfileTest *t) {
             t->top<ChangeShortCodeViewController>()->shortCodeTextField()->clear();
             ASSERT_TRUE(t->type(QStringLiteral("shortCodeTextField"), QStringLiteral("ab12")));
             ASSERT_TRUE(t->press(QStringLiteral("rightBtn")));
         },
         QStringLiteral("ab12"), QStringLiteral("ab12")},
        {Row::Sign, QStringLiteral("mSign"),
         [](ProfileTest *t) {
             // Saving an emptied signature shows and sends two spaces, not an empty text.
             t->top<ChangeSignViewController>()->textviewsign()->clear();
             ASSERT_TRUE(t->press(QStringLiteral("rightBtn")));
         },
         QStringLiteral("  "), QStringLiteral("  ")},
        {Row::Sex, QStringLiteral("sex"),
         [](ProfileTest *t) {
             auto *picker = t->top<ChangeSexViewController>();
             ASSERT_NE(picker, nullptr);
             ASSERT_TRUE(ScreenTestHelpers::tapRow(picker->tableView(), IndexPath(0, 1)));
             ScreenTestHelpers::settle();
         },
         QStringLiteral("女"), QStringLiteral("2")},
    };
    // The refusal waits until the test saw the new value on the row.
    auto release = std::make_shared<std::atomic<bool>>(false);
    // The flag is atomic because handler and test may use it from different threads, and shared so
    // that it outlives the test body if a handler is still waiting.
    gateway.on(302, [release](const GatewayRequest &) {
        // Gives up after 3000 rounds of 10 ms, about 30 seconds, so a test that failed early does
        // not block the gateway for good.
        for (int i = 0; i < 3000 && !*release; ++i)
            QThread::msleep(10);
        return QJsonObject{{"ret", -7}, {"msg", "资料修改失败"}};
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        *release = false;
        // Read from the row before the edit, as the value that has to come back later.
        const QString before = profile->labelText(c.row);
        // The 302 requests of earlier cases are still counted, so the wait below asks for one more
        // than there were.
        const int sent = int(gateway.requests(302).size());
        ASSERT_TRUE(tapRow(c.row));
        c.edit(this);
        EXPECT_EQ(nav->topViewController(), profile.data());
        // The server's answer is still held back here, so the new text can only come from the
        // editor's result.
        EXPECT_EQ(profile->labelText(c.row), c.shown);
        *release = true;
        ASSERT_TRUE(waitForRequests(302, sent + 1));
        EXPECT_EQ(lastValue(302, c.key), c.sent);
        // The refusal arrives later and puts the former text back on the row.
        EXPECT_TRUE(waitUntil([&] { return profile->labelText(c.row) == before; }, 30000));
    }

    // Accepted: the sex row keeps the new value and the reload agrees.
    account->install();
    ASSERT_TRUE(tapRow(Row::Sex));
    ASSERT_TRUE(ScreenTestHelpers::tapRow(top<ChangeSexViewController>()->tableView(), IndexPath(0, 1)));
    ScreenTestHelpers::settle();
    // The record itself changes only through the reload, so this shows that the server kept the
    // value and not just that the row was set.
    EXPECT_TRUE(waitUntil([&] { return profile->userInfo()->sex == 2; }, 30000));
    EXPECT_EQ(profile->labelText(Row::Sex), QStringLiteral("女"));
}

TEST_F(ProfileTest, CityChoiceSendsTheChosenCity)
{
    ASSERT_NE(openProfile(), nullptr);
    ASSERT_TRUE(tapRow(Row::City));
    // Asked for through topScreen(), because the picker is presented over the profile and the
    // fixture's own stack does not hold it.
    auto *provinces = qobject_cast<ChangeProvinceViewController *>(topScreen());
    ASSERT_NE(provinces, nullptr);
    NavigationController *stack = provinces->navigationController();
    // The picker brings a navigation stack of its own, so the city list is looked for there.
    ASSERT_NE(stack, nav.data());
    int zhejiang = -1;
    for (int i = 0; i < provinces->rows().size(); ++i) {
        if (provinces->rows()[i].toMap().value(QStringLiteral("name")) == QStringLiteral("浙江省"))
            zhejiang = i;
    }
    // Stays -1 when no province has the name, which stops the test before a wrong row is tapped.
    ASSERT_GE(zhejiang, 0);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(provinces->tableView(), IndexPath(0, zhejiang)));
    ScreenTestHelpers::settle();
    auto *cities = qobject_cast<ChangeCityViewController *>(stack->topViewController());
    ASSERT_NE(cities, nullptr);
    // Row 1 has to exist, and only with more than one city does the text hold the city's name
    // besides the province's.
    ASSERT_GT(cities->rows().size(), 1);
    // Copied before the tap, which closes the picker and its lists.
    const QVariantMap second = cities->rows()[1].toMap();
    ASSERT_TRUE(ScreenTestHelpers::tapRow(cities->tableView(), IndexPath(0, 1)));
    ScreenTestHelpers::settle();
    const QString text = QStringLiteral("浙江省") + second.value(QStringLiteral("name")).toString();
    EXPECT_EQ(profile->labelText(Row::City), text);
    EXPECT_EQ(profile->selectCityID(), second.value(QStringLiteral("id")).toInt());
    // The picker's stack is dismissed after the choice, and the end of that is waited for.
    EXPECT_TRUE(waitUntil([&] { return topScreen() == profile.data(); }));
    ASSERT_TRUE(waitForRequests(302));
    // Only the city's id is compared with the request, as text; the name read below has to come
    // back from the server with the reload.
    EXPECT_EQ(lastValue(302, QStringLiteral("cityId")), second.value(QStringLiteral("id")).toString());
    EXPECT_TRUE(waitUntil([&] { return profile->userInfo()->cityName == text; }, 30000));
}

TEST_F(ProfileTest, RowsOpenTheirScreens)
{
    ASSERT_NE(openProfile(), nullptr);
    struct Case {
        Row row;
        QString opened;
    };
    // Avatar, mobile and mail address are all present and bound in the seeded record, which
    // decides the screens expected here.
    const QList<Case> cases = {
        {Row::Avatar, QStringLiteral("KDImageLookViewController")},
        {Row::Mobile, QStringLiteral("BindMobieHaveAlreadyViewController")},
        {Row::Email, QStringLiteral("BindEmailHaveAlreadViewController")},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(tapRow(c.row));
        // Without this check a tap that opened nothing would be reported only as a wrong class
        // name.
        ASSERT_NE(nav->topViewController(), profile.data());
        EXPECT_EQ(QString::fromLatin1(nav->topViewController()->metaObject()->className()), c.opened);
        nav->popToViewController(profile, false);
        ScreenTestHelpers::settle();
    }
    // The viewer gets the avatar's key and offers the change.
    ASSERT_TRUE(tapRow(Row::Avatar));
    auto *viewer = top<KDImageLookViewController>();
    ASSERT_NE(viewer, nullptr);
    // The viewer is given the stored key as it is, not a full address.
    EXPECT_EQ(viewer->bigUrl, QStringLiteral("zo/avatar/zhangwei.png"));
    EXPECT_EQ(viewer->moreLook, QStringLiteral("zo/avatar/zhangwei.png"));
    EXPECT_EQ(viewer->title(), QStringLiteral("个人头像"));
    nav->popToViewController(profile, false);
    ScreenTestHelpers::settle();

    // The bound screen gets the record's number; an unbound one opens the other screen.
    ASSERT_TRUE(tapRow(Row::Mobile));
    // Read through the property by name, so the test needs nothing of the binding screen's type.
    EXPECT_EQ(nav->topViewController()->property("phoneNumber").toString(), QStringLiteral("13800000001"));
    nav->popToViewController(profile, false);
    // The record is changed in place and the rows are not filled again, so the next taps show that
    // the status is read at the moment of the tap.
    profile->userInfo()->mobileStatus = 2;
    profile->userInfo()->emailStatus = 0;
    ASSERT_TRUE(tapRow(Row::Mobile));
    EXPECT_EQ(QString::fromLatin1(nav->topViewController()->metaObject()->className()),
              QStringLiteral("BindMobileHaveNoViewController"));
    nav->popToViewController(profile, false);
    ASSERT_TRUE(tapRow(Row::Email));
    EXPECT_EQ(QString::fromLatin1(nav->topViewController()->metaObject()->className()),
              QStringLiteral("BindEmailHaveNoViewController"));
}

TEST_F(ProfileTest, NewAvatarIsUploadedSentAndShownAfterTheServerAgrees)
{
    // Has to exist before the row is tapped, so that the picker request ends at the fake and not
    // at a real dialog.
    MediaFakesScope media;
    ASSERT_NE(openProfile(), nullptr);
    // Without an avatar the row goes straight to picking.
    profile->userInfo()->mLogo.clear();
    ASSERT_TRUE(tapRow(Row::Avatar));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("相册中选取"), window.get()));
    ScreenTestHelpers::settle();
    // Exactly one request, which must allow cropping, before the fake answers it.
    ASSERT_EQ(media.picker->requests.size(), 1);
    EXPECT_TRUE(media.picker->requests.first().allowsEditing);
    // Taken before the answer, so that any later difference is due to the new picture.
    const QImage before = profile->imgHead()->image();
    media.picker->answerImage(solidPicture(300, 300, QColor(200, 80, 40)), solidPicture(200, 200, QColor(200, 80, 40)));

    ASSERT_TRUE(waitForRequests(302));
    const QString key = lastValue(302, QStringLiteral("mLogo"));
    // The key sent in 302 has to name a file the gateway already holds, so the upload must come
    // before the change request.
    EXPECT_TRUE(gateway.hasFile(key)) << qPrintable(key);
    EXPECT_EQ(requestsTo(QStringLiteral("fileUpload.do")).first().itype, 310);
    EXPECT_TRUE(waitUntil([&] { return profile->imgHead()->image() != before; }, 30000));
    // Once the new avatar shows, no progress display may be left over; a short text message is
    // allowed.
    EXPECT_TRUE(ProgressHUD::allHUDsForView(profile).isEmpty() ||
                ProgressHUD::allHUDsForView(profile).first()->mode() == ProgressHUD::Mode::Text);
    // The record gets the new key through the reload, after the server has taken the change.
    EXPECT_TRUE(waitUntil([&] { return profile->userInfo()->mLogo == key; }, 30000));
}

TEST_F(ProfileTest, RefusedAvatarChangeKeepsTheOldAvatar)
{
    ASSERT_NE(openProfile(), nullptr);
    // Gives the current avatar time to arrive. If it came after the next line, the final
    // comparison would fail even though nothing was replaced.
    QTest::qWait(500);
    const QImage shown = profile->imgHead()->image();
    // Set after the profile has loaded and for 302 alone, so the upload itself still goes through.
    refuse(302, QStringLiteral("头像太大"));
    // Called directly, which skips the sheet and the picker; they are covered by the test above.
    profile->uploadAvatar(QVariant::fromValue(solidPicture(120, 120, Qt::blue)));
    ASSERT_TRUE(waitForRequests(302));
    ASSERT_TRUE(waitForToast(QStringLiteral("头像太大")));
    EXPECT_EQ(profile->imgHead()->image(), shown);
}

// Follows a change of name and avatar from the profile back to the screen beneath it, which has to
// show what the server accepted.
TEST_F(ProfileTest, TheMeHeaderShowsTheNameAndAvatarTheServerAccepted)
{
    ContactRegistration::installProfileHooks();
    // The module gets a service factory that returns null, so it brings no contact service of its
    // own.
    auto contacts = std::make_shared<ContactModule>([](const std::shared_ptr<ServiceParam> &) { return nullptr; });
    PelmoMainModule::mainModule()->setContactModule(contacts);
    // The main module is shared by all tests, so the contact module is taken out again even when
    // an ASSERT leaves early.
    const auto noContacts = qScopeGuard([] { PelmoMainModule::mainModule()->setContactModule(nullptr); });
    MediaFakesScope media;
    auto *me = new SettingViewController();
    nav->pushViewController(me, false);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::tapRow(me->tableView(), IndexPath{0, 0}));
    ScreenTestHelpers::settle();
    // The profile was opened by the screen itself and not by openProfile(), so the field that
    // tapRow() uses has to be set here.
    profile = top<UserInfoViewController>();
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(waitUntil([&] { return profile && profile->userInfo() != nullptr; }, 30000));

    ASSERT_TRUE(tapRow(Row::Name));
    ASSERT_NE(top<ChangeViewController>(), nullptr);
    top<ChangeViewController>()->fieldstring()->clear();
    ASSERT_TRUE(type(QStringLiteral("fieldstring"), QStringLiteral("张伟伟")));
    ASSERT_TRUE(press(QStringLiteral("rightBtn")));
    // The reload after the change brings it back.
    ASSERT_TRUE(waitUntil([&] { return profile->userInfo()->mName == QStringLiteral("张伟伟"); }, 30000));
    // Done only after the reload was seen. A record arriving later would bring the old key back,
    // and the tap would open the viewer.
    profile->userInfo()->mLogo.clear();
    ASSERT_TRUE(tapRow(Row::Avatar));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("相册中选取"), window.get()));
    ScreenTestHelpers::settle();
    media.picker->answerImage(solidPicture(300, 300, QColor(20, 80, 200)), solidPicture(200, 200, QColor(20, 80, 200)));
    // The change of name was the first 302, so the avatar's is the second.
    ASSERT_TRUE(waitForRequests(302, 2));
    const QString key = lastValue(302, QStringLiteral("mLogo"));
    // Waits for the reload to bring the new key, so that the screen beneath is looked at after
    // both changes are complete.
    ASSERT_TRUE(waitUntil([&] { return profile->userInfo()->mLogo == key; }, 30000));
    ScreenTestHelpers::settle();

    // Its own back button names the screen it came from.
    ASSERT_TRUE(press(QStringLiteral("我")));
    ASSERT_EQ(nav->topViewController(), me);
    // All rows are joined to one text, so the check does not depend on which row or label holds
    // the name.
    EXPECT_TRUE(ScreenTestHelpers::tableRowTexts(me->tableView()).join(QLatin1Char('\n')).contains(QStringLiteral("张伟伟")));
    // The header asks for the picture by the new key with a suffix added, so comparing the address
    // shows that it moved on from the old avatar.
    EXPECT_EQ(me->lastAvatarAddress(), key + QStringLiteral("&th=4"));
}
