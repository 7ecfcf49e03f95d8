/*
 * Drives the attendance screens from user action to gateway request: taking a photo, giving a
 * reason, sending the punch, and showing a stored reason. The fixture scripts the gateway, map and
 * camera, presents a screen over a plain root, and lets a test read back the recorded requests. A
 * finished punch is recognised by the root being on top again and by the update notification, a
 * failed one by the screen staying with its contents kept. The order of requests matters: uploads
 * come first, then the time request 1550, then the punch 1903. The photo fixture builds on the
 * same set-up and also checks when a photo leads to the reason screen instead of a direct punch.
 */
#include "AttendanceFixture.h"
#include "../../ChosenFontSizeFixture.h"
#include "../../e2e/census/FontCensus.h"

#include "../../component/control/media/MediaFakes.h"
#include "../Public/Place/PlaceFakes.h"

#include "Profession/Attendance/AttendAutoSignIn.h"
#include "Profession/Attendance/Screens/AttendAddReasonViewController.h"
#include "Profession/Attendance/Screens/AttendReasonViewController.h"
#include "Profession/Attendance/Screens/AttendTakePhotoViewController.h"

#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "ui/ScreenRegistry.h"
#include "UIKit/QVRImageSelectResult.h"
#include "UIKit/QVRTextView.h"
#include "component/control/attach/QVRAddFileSubView.h"

#include "foundation/NotificationCenter.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/UIStyle.h"

#include "Core/Utils/QVRTimeUtil.h"

namespace {

// Latitude comes first here. The punch is expected to send it as text with six decimals, so
// 30.2741 becomes 30.274100.
const QGeoCoordinate kHere(30.2741, 120.1551);
// The time in milliseconds that 1550 answers. Being fixed, it can be compared exactly with the
// aTime of a punch.
constexpr qint64 kServerNow = 1773104100000;

// Builds a successful answer: ret 0 marks success, whereas the refusals below use -1 with a
// message.
QJsonObject punchOk(const QJsonValue &object = QJsonObject())
{
    return QJsonObject{{"ret", 0}, {"msg", ""}, {"object", object}};
}

QImage picture(const QColor &color)
{
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Wraps the image in the shared result object that the attachment view receives from a picker, so
// tests can add files without opening one.
QVariant pickedPicture(const QColor &color)
{
    auto result = std::make_shared<QVRImageSelectResult>();
    result->setImage(picture(color));
    return QVariant::fromValue(result);
}

}  // namespace

// The photo and reason screens presented over a plain screen, against the
// gateway's upload endpoint and scripted 1550, 1903 and 1910, with a fixed
// position and a fake camera.
class AttendPunchScreensTest : public AttendanceTest {
protected:
    // The base fixture is set up first, and the scripts are in place before a test presents its
    // screen, because a screen may send requests while loading.
    void SetUp() override
    {
        AttendanceTest::SetUp();
        MediaPicker::setShared(camera);
        fakes.search->reverse = [](const QGeoCoordinate &c) {
            return resultAround(c, QStringLiteral("杭州市西湖区文一路8号"), {QStringLiteral("总部大楼")});
        };
        gateway.on(1550, [](const GatewayRequest &) { return punchOk(QString::number(kServerNow)); });
        // punchRefusal is read when the request arrives, not when the handler is installed, so a
        // test can turn refusal on midway by assigning the text.
        gateway.on(1903, [this](const GatewayRequest &) {
            return punchRefusal.isEmpty() ? punchOk() : QJsonObject{{"ret", -1}, {"msg", punchRefusal}};
        });
        gateway.on(1910, [](const GatewayRequest &) { return punchOk(); });
        // Keeps the handler already installed for uploads, so that a test can put a failing one
        // around it and later restore it.
        uploads = gateway.uploadHandler();
        notices = NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("AttendanceIndexUpdateNotification"), [this](const Notification &) { ++updates; });
    }

    void TearDown() override
    {
        // The observer captures this fixture, so it must be gone before the fixture is; a later
        // notification would otherwise reach a destroyed object.
        NotificationCenter::defaultCenter().removeObserver(notices);
        // The picker is shared beyond this fixture, so it is reset here and the fake camera does
        // not carry over into other tests.
        MediaPicker::setShared(nullptr);
        AttendanceTest::TearDown();
    }

    // Presents the screen in its own stack over a plain root.
    template <class Screen>
    Screen *present(Screen *screen)
    {
        // Every call makes a fresh root and overwrites the member, so a comparison with root
        // refers to the screen presented last.
        root = new BaseViewController();
        host(root);
        // Presenting without animation and then settling lets the caller inspect the screen
        // straight away.
        root->presentViewController(new BaseNavViewController(screen), false);
        ScreenTestHelpers::settle();
        return screen;
    }

    // Sets the fields before presenting, so they are already there when the view loads. A null
    // selfie stands for a punch without a photo.
    AttendAddReasonViewController *openReason(qint64 type, qint64 kind, const QImage &selfie = QImage())
    {
        auto *reason = new AttendAddReasonViewController();
        reason->type = type;
        reason->clickType = kind;
        reason->deviceImage = selfie;
        return present(reason);
    }

    void locate(AttendAddReasonViewController *reason)
    {
        // The position has to arrive before the address search can be answered. The address is set
        // only after both, hence the wait.
        fakes.fix(kHere.latitude(), kHere.longitude());
        fakes.search->answerAll();
        // A fatal assertion inside a helper returns from the helper only; the calling test goes on
        // with its next statement.
        ASSERT_TRUE(waitUntil([&] { return reason->address() != nullptr; }, 5000));
    }

    // "fileUpload.do:1055" or "gateWay.do:<code>" for every request after
    // the screen's loading.
    QStringList wire(int from = 0) const
    {
        // Pass the number of requests seen so far as from to leave out those sent while loading. A
        // count of 4, for instance, starts the result at the fifth request.
        QStringList out;
        const QList<GatewayRequest> all = gateway.requests();
        for (qsizetype i = from; i < all.size(); ++i)
            out << all[i].endpoint + QLatin1Char(':') + QString::number(all[i].itype);
        return out;
    }

    static void forgetAttended()
    {
        // The mark is stored per day, member and company, and may remain from an earlier test.
        // Without clearing it, a check of isAttended() could pass or fail for the wrong reason.
        UserDefaults::standardUserDefaults().removeObjectForKey(UserDefaultsKeyManager::getAttendedKey(
            QDateTime::currentDateTime(), PelmoMainModule::mainModule()->mid(), PelmoMainModule::mainModule()->coId()));
    }

    GatewayRequest lastPunch() const
    {
        // With no punch recorded this returns an empty request, as last() must not be called on an
        // empty list.
        const auto punches = gateway.requests(1903);
        return punches.isEmpty() ? GatewayRequest() : punches.last();
    }

    MapFakes fakes;
    std::shared_ptr<FakeMediaPicker> camera = std::make_shared<FakeMediaPicker>();
    FakeGateway::RawHandler uploads;
    // Empty means that punches are accepted; other text is returned as the message of a refusal.
    QString punchRefusal;
    // Counts the notifications that tell the attendance index to refresh. Tests expect 1 after an
    // accepted punch and 0 after a refusal.
    int updates = 0;
    qint64 notices = 0;
    // A QPointer turns null when the screen is destroyed, so comparing with it never involves a
    // dangling address.
    QPointer<BaseViewController> root;
};

TEST_F(AttendPunchScreensTest, ReasonPunchSendsAttachmentsThenSelfieThenTimeThenPunch)
{
    forgetAttended();
    // Type 4 is the out-of-range reason, the kind for which the shortcut row with chuchaiClick()
    // is shown. Kind 1 is sent as aType.
    AttendAddReasonViewController *reason = openReason(4, 1, picture(Qt::red));
    locate(reason);
    EXPECT_TRUE(reason->labelPlace()->text().endsWith(QStringLiteral(" 杭州市西湖区文一路8号")));
    reason->addFileController()->addFile(pickedPicture(Qt::green));
    reason->addFileController()->addFile(pickedPicture(Qt::blue));
    reason->chuchaiClick();
    // Taken after locating and adding the files, so that the list compared below begins with the
    // first request caused by submit().
    const int from = int(gateway.requests().size());
    reason->submit();
    reason->submit();  // a second tap while sending
    EXPECT_TRUE(reason->hasPublish());
    ASSERT_TRUE(waitUntil([&] { return topScreen() == root; }, 10000));

    // Two attachments and one selfie make three uploads. A second sending started by the repeated
    // tap would show up here as extra entries.
    EXPECT_EQ(wire(from), (QStringList{"fileUpload.do:1055", "fileUpload.do:1055", "fileUpload.do:1055",
                                       "gateWay.do:1550", "gateWay.do:1903"}));
    const GatewayRequest punch = lastPunch();
    // The attachments travel as one comma-separated list, while the selfie has its own field. The
    // selfie's id must not appear among the attachments.
    EXPECT_EQ(punch.value("fiIds").split(QLatin1Char(',')).size(), 2);
    EXPECT_FALSE(punch.value("sFiIds").isEmpty());
    EXPECT_FALSE(punch.value("fiIds").contains(punch.value("sFiIds")));
    EXPECT_EQ(punch.value("aTime"), QString::number(kServerNow));
    EXPECT_EQ(punch.value("aType"), QStringLiteral("1"));
    EXPECT_EQ(punch.value("comm"), QStringLiteral("今天出差了"));
    EXPECT_EQ(punch.value("recordDate"), QVRTimeUtil::getTodayStamp());
    EXPECT_EQ(punch.value("pointx"), QStringLiteral("30.274100"));
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(AttendAutoSignIn::isAttended());  // on duty with a selfie
}

TEST_F(AttendPunchScreensTest, ReasonPunchWithoutPhotosOrTextForYesterday)
{
    forgetAttended();
    auto *reason = new AttendAddReasonViewController();
    reason->type = 1;
    reason->clickType = 1;
    // The day is handed over as a dynamic property with the text 1, and it turns recordDate into
    // yesterday's stamp.
    reason->setProperty("yestoday", QStringLiteral("1"));
    present(reason);
    reason->submit();  // before the position: an alert, nothing sent
    ASSERT_NE(ScreenTestHelpers::visibleAlert(window.get()), nullptr);
    EXPECT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    // The early submit() must not leave the sending flag set, or the real one after locating would
    // be ignored as a repeated tap.
    EXPECT_FALSE(reason->hasPublish());
    locate(reason);
    reason->submit();
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(1903).isEmpty(); }, 5000));
    const GatewayRequest punch = lastPunch();
    // Values that were not given are left out of the request altogether instead of being sent as
    // empty text.
    EXPECT_FALSE(punch.pairs.contains("comm"));
    EXPECT_FALSE(punch.pairs.contains("fiIds"));
    EXPECT_FALSE(punch.pairs.contains("sFiIds"));
    EXPECT_EQ(punch.value("recordDate"), QVRTimeUtil::getYestodayStamp());
    EXPECT_TRUE(gateway.requests(1055).isEmpty());
    EXPECT_FALSE(AttendAutoSignIn::isAttended());  // no selfie, no mark
}

TEST_F(AttendPunchScreensTest, FailedExplanationUploadSendsNoPunchAndKeepsTheWork)
{
    // The second of three pictures fails.
    auto count = std::make_shared<std::atomic<int>>(0);
    const auto kept = uploads;
    // Upload 1 goes through the kept handler, upload 2 gets ret -1, and any later one would pass
    // again. The punch must stay unsent even though not all uploads failed.
    gateway.onUploadRaw([count, kept](const GatewayRequest &r) {
        if (++*count == 2)
            return GatewayResponse::json(QJsonObject{{"ret", -1}, {"msg", "上传失败"}});
        return kept(r);
    });
    AttendAddReasonViewController *reason = openReason(2, 2);
    locate(reason);
    for (const QColor &c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
        reason->addFileController()->addFile(pickedPicture(c));
    ScreenTestHelpers::typeText(reason->textView(), QStringLiteral("送客户"));
    reason->submit();
    // The sending flag dropping back to false marks the end of the failed attempt. Checking for a
    // missing punch earlier would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return !reason->hasPublish(); }, 10000));
    ScreenTestHelpers::settle();
    EXPECT_TRUE(gateway.requests(1903).isEmpty());
    // All three pictures and the text remain, including the picture that had already been
    // uploaded, so the member can retry without entering anything again.
    EXPECT_EQ(reason->addFileController()->getFilesCount(), 3);
    EXPECT_EQ(reason->textView()->text(), QStringLiteral("送客户"));
    EXPECT_NE(topScreen(), root);

    // A refused punch lets the member send again.
    gateway.onUploadRaw(kept);
    punchRefusal = QStringLiteral("打卡日期有误");
    reason->submit();
    // Waiting for the request alone would be too early, since the refusal still has to be handled
    // before the flag is released.
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(1903).isEmpty() && !reason->hasPublish(); }, 10000));
    EXPECT_EQ(updates, 0);
    EXPECT_NE(topScreen(), root);
}

TEST_F(AttendPunchScreensTest, PromptsAndShortcutsByReasonKind)
{
    // Type 0 stands for a type without a prompt of its own and expects the general wording.
    const QList<std::pair<qint64, QString>> prompts = {
        {1, "你迟到啦，请补充理由"}, {2, "还没到下班时间，请补充理由"}, {3, "今天不是工作日，请补充加班理由"},
        {4, "你不在打卡范围内，请拍照说明你的位置"}, {0, "补充理由"}};
    for (const auto &[type, prompt] : prompts) {
        SCOPED_TRACE(type);
        AttendAddReasonViewController *reason = openReason(type, 1);
        EXPECT_EQ(reason->textView()->placeholder(), prompt);
        // isVisibleTo() asks whether the row is hidden relative to this screen, so the answer does
        // not depend on the state of the window around it.
        EXPECT_EQ(reason->kuaijieCell()->isVisibleTo(reason), type == 4);
    }
    AttendAddReasonViewController *reason = openReason(4, 1);
    reason->chuchaiClick();
    EXPECT_EQ(reason->textView()->text(), QStringLiteral("今天出差了"));
    // The two shortcuts exclude each other: choosing the second replaces the text and clears the
    // first button's selection. Tapping the selected one again removes both text and selection.
    reason->waichuClick();
    EXPECT_EQ(reason->textView()->text(), QStringLiteral("今天外出了"));
    EXPECT_FALSE(reason->chuchaiBtn()->isSelected());
    reason->waichuClick();
    EXPECT_TRUE(reason->textView()->text().isNull());
    EXPECT_FALSE(reason->waichuBtn()->isSelected());

    const int before = reason->firstRowHeight();
    reason->addFileController()->addFile(pickedPicture(Qt::red));
    // The row consists of a fixed 125 plus the attachment view, so it must follow that view's
    // height when a picture is added.
    EXPECT_EQ(reason->firstRowHeight(), 125 + int(reason->addFileController()->height()));
    EXPECT_GE(reason->firstRowHeight(), before);
}

TEST_F(AttendPunchScreensTest, ThePlacesRefreshKeyShowsItsWholeTitleAtEverySize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        AttendAddReasonViewController *reason = openReason(4, 1);
        // The button has no accessor on the screen, so it is found by its title among all the
        // child buttons.
        Button *refresh = nullptr;
        for (Button *key : reason->findChildren<Button *>())
            if (key->titleForState(Button::Normal) == QStringLiteral("刷新"))
                refresh = key;
        ASSERT_TRUE(refresh);
        // Only the standard size, 16, has a fixed expectation of 50 by 30. At other sizes the key
        // may grow, as long as the title is whole.
        if (c.size == 16) {
            EXPECT_EQ(refresh->size(), QSize(50, 30));
        }
        EXPECT_EQ(refresh->shownTitle(), QStringLiteral("刷新"));
        // Maps the key's right edge into the screen's coordinates, since its own position is
        // relative to its parent. A key grown for a large font must not run off the screen.
        EXPECT_LE(refresh->mapTo(reason, QPoint(refresh->width(), 0)).x(), reason->width());
    }
}

TEST_F(AttendPunchScreensTest, AddExplanationNeedsTextAndSendsOne)
{
    int explained = 0;
    // The callback captures the local counter by reference, so the observer has to be removed
    // before this test returns.
    const qint64 observer = NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("AttendAddReasonNotification"), [&](const Notification &) { ++explained; });
    auto *reason = new AttendAddReasonViewController();
    // Switches the screen to adding an explanation to an existing record. It then sends 1910 with
    // the record's rId instead of a punch, and shows no attachments.
    reason->addExtraReason = true;
    reason->rId = QStringLiteral("10001-1773072000000");
    reason->clickType = 3;
    // Built from local time, so the expected 03-10 13:05 holds in whatever time zone the test
    // runs.
    reason->recordTime = QString::number(QDateTime(QDate(2026, 3, 10), QTime(13, 5)).toMSecsSinceEpoch());
    reason->recordAddr = QStringLiteral("梧桐书店");
    present(reason);
    EXPECT_EQ(reason->labelPlace()->text(), QStringLiteral("03-10 13:05 梧桐书店"));
    EXPECT_FALSE(reason->addFileController()->isVisibleTo(reason));
    // Text made of spaces alone counts as empty and must not reach the gateway.
    ScreenTestHelpers::typeText(reason->textView(), QStringLiteral("   "));
    reason->submit();
    ScreenTestHelpers::settle();
    EXPECT_TRUE(gateway.requests(1910).isEmpty());
    ScreenTestHelpers::typeText(reason->textView(), QStringLiteral("地铁故障"));
    reason->submit();
    ASSERT_TRUE(waitUntil([&] { return explained == 1; }, 5000));
    const GatewayRequest sent = gateway.requests(1910).last();
    EXPECT_EQ(sent.value("rId"), QStringLiteral("10001-1773072000000"));
    EXPECT_EQ(sent.value("aType"), QStringLiteral("3"));
    // The comparison trims, because the blanks typed before may still stand in front of the text.
    EXPECT_EQ(sent.value("comm").trimmed(), QStringLiteral("地铁故障"));
    EXPECT_TRUE(gateway.requests(1550).isEmpty());  // this mode never locates
    NotificationCenter::defaultCenter().removeObserver(observer);
}

TEST_F(AttendPunchScreensTest, ReadOnlyReasonTitles)
{
    // Type 7 has no title of its own and falls back to the general one.
    for (const auto &[type, title] : QList<std::pair<qint64, QString>>{
             {1, "迟到说明"}, {2, "早退说明"}, {3, "加班说明"}, {4, "范围外说明"}, {7, "打卡说明"}}) {
        auto *screen = new AttendReasonViewController();
        screen->type = type;
        screen->reason = QStringLiteral("路上堵车");
        screen->time = QString::number(QDateTime(QDate(2026, 3, 10), QTime(9, 25)).toMSecsSinceEpoch());
        present(screen);
        EXPECT_EQ(screen->title(), title);
        // No address was set, so the line ends after the time, without a trailing blank.
        EXPECT_EQ(screen->timeAndPlace()->text(), QStringLiteral("03-10 09:25"));
    }
}

// The explanation shows at 15 points times the chosen size, its time and
// place at 14 times it, whole; 标准 keeps 15 and 14.
TEST_F(AttendPunchScreensTest, TheReadOnlyReasonTakesTheChosenSize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so each size applies to one pass only and the screen is built
        // while it is in force.
        ChosenFontSize chosen(c.size);
        auto *screen = new AttendReasonViewController();
        screen->type = 1;
        screen->reason = QStringLiteral("路上堵车，地铁二号线停运二十分钟，改乘公交");
        screen->time = QString::number(QDateTime(QDate(2026, 3, 10), QTime(9, 25)).toMSecsSinceEpoch());
        screen->addr = QStringLiteral("杭州市西湖区文一路8号");
        present(screen);
        QTextEdit *text = screen->detialTextView();
        ASSERT_TRUE(text->isVisible());
        // QFontInfo reports the font actually used, not the one requested. Both sides go through
        // it, so a substituted font affects them alike.
        const int pixels = QFontInfo(text->document()->defaultFont()).pixelSize();
        EXPECT_EQ(pixels, QFontInfo(ChosenFontScale::font(15)).pixelSize());
        const int linePixels = QFontInfo(screen->timeAndPlace()->font()).pixelSize();
        EXPECT_EQ(linePixels, QFontInfo(ChosenFontScale::font(14)).pixelSize());
        // At the standard size the scaled font must equal the unscaled one, which ties the scale
        // to the plain 15 and 14.
        if (c.size == 16) {
            EXPECT_EQ(pixels, QFontInfo(UIStyle::font(15)).pixelSize());
            EXPECT_EQ(linePixels, QFontInfo(UIStyle::font(14)).pixelSize());
        }
        const QList<FontCensus::Text> texts = FontCensus::read(screen);
        QStringList read;
        for (const FontCensus::Text &t : texts) {
            SCOPED_TRACE(qPrintable(t.path));
            // An empty cut means the text is shown whole; otherwise it describes the loss and is
            // printed with the path of the text.
            EXPECT_TRUE(t.cut.isEmpty()) << qPrintable(t.cut);
            read << t.text;
        }
        EXPECT_TRUE(read.contains(screen->reason));
        EXPECT_TRUE(read.contains(QStringLiteral("03-10 09:25 杭州市西湖区文一路8号")));
        // Closes the screen while its font size still applies, so the next pass starts without it.
        root->dismissViewController(false);
        ScreenTestHelpers::settle();
    }
}

// ---- photo screen

class AttendPhotoScreenTest : public AttendPunchScreensTest {
protected:
    // The address is set directly, so these tests need no positioning step. Note that the
    // parameter late goes into isTimeAvailable: true there leads to a reason for coming late or
    // leaving early.
    AttendTakePhotoViewController *openPhoto(bool hasRule, qint64 extra, bool inScope, bool late, qint64 kind)
    {
        auto *photo = new AttendTakePhotoViewController();
        auto place = std::make_shared<PelmoAddressModel>();
        place->addr = QStringLiteral("杭州市西湖区文一路8号");
        place->pointx = QStringLiteral("30.274100");
        place->pointy = QStringLiteral("120.155100");
        photo->address = place;
        photo->hasRule = hasRule;
        photo->extra = extra;
        photo->isInScope = inScope;
        photo->isTimeAvailable = late;
        photo->clickType = kind;
        return present(photo);
    }

    // The click only opens a camera request; the picture arrives when the fake answers it. Without
    // the check for a request there might be nothing to answer.
    void shoot(AttendTakePhotoViewController *photo)
    {
        photo->btnPhoto()->click();
        ScreenTestHelpers::settle();
        ASSERT_FALSE(camera->requests.isEmpty());
        camera->answerImage(picture(Qt::yellow));
        ASSERT_TRUE(photo->imageChanged());
    }
};

TEST_F(AttendPhotoScreenTest, DecisionTable)
{
    struct Case {
        const char *name;
        bool hasRule;
        qint64 extra;
        bool inScope;
        bool late;
        qint64 kind;
        qint64 reasonType;  // 0: a punch is sent here
    };
    // The rows also fix the precedence. The last one is both out of range and late, yet expects 4,
    // so range comes before time. With the time flag set, kind 3 leads to the late reason 1 and
    // kind 4 to the early reason 2.
    const QList<Case> cases = {
        {"no rule", false, 0, true, false, 1, 3},
        {"day off", true, 2, true, false, 1, 3},
        {"late on duty after noon", true, 0, true, true, 3, 1},
        {"early at noon", true, 0, true, true, 4, 2},
        {"out of range and late", true, 0, false, true, 1, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AttendTakePhotoViewController *photo = openPhoto(c.hasRule, c.extra, c.inScope, c.late, c.kind);
        photo->setProperty("yestoday", QStringLiteral("1"));
        shoot(photo);
        photo->finishTakePhoto();
        ScreenTestHelpers::settle();
        // The reason screen is pushed on the photo screen's own stack, so it is found as the top
        // of that navigation controller and not as a new presentation.
        auto *reason = qobject_cast<AttendAddReasonViewController *>(photo->navigationController()->topViewController());
        ASSERT_NE(reason, nullptr);
        EXPECT_EQ(reason->type, c.reasonType);
        EXPECT_EQ(reason->clickType, c.kind);
        // The photo is handed on unsent. The reason screen uploads it later, which is why no
        // upload may have happened by the end of this test.
        EXPECT_FALSE(reason->deviceImage.isNull());
        EXPECT_EQ(reason->yestoday().isNull(), !c.hasRule);  // not handed on without a rule
    }
    EXPECT_TRUE(gateway.requests(1055).isEmpty());
    EXPECT_TRUE(gateway.requests(1903).isEmpty());
}

TEST_F(AttendPhotoScreenTest, DirectPunchUploadsThenAsksTimeThenPunches)
{
    AttendTakePhotoViewController *photo = openPhoto(true, 0, true, false, 2);
    photo->finishTakePhoto();  // no photo yet
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("请添加照片"));
    shoot(photo);
    const int from = int(gateway.requests().size());
    // Rounded down to the whole second, so an aTime without milliseconds still passes. A start at
    // 5999 ms gives 5000, and a punch stamped 5000 is accepted.
    const qint64 before = QDateTime::currentMSecsSinceEpoch() / 1000 * 1000;
    photo->finishTakePhoto();
    photo->finishTakePhoto();  // ignored while sending
    ASSERT_TRUE(waitUntil([&] { return topScreen() == root; }, 10000));
    EXPECT_EQ(wire(from), (QStringList{"fileUpload.do:1055", "gateWay.do:1550", "gateWay.do:1903"}));
    const GatewayRequest punch = lastPunch();
    EXPECT_FALSE(punch.value("sFiIds").isEmpty());
    EXPECT_EQ(punch.value("aType"), QStringLiteral("2"));
    EXPECT_GE(punch.value("aTime").toLongLong(), before);  // the device clock
    // A direct punch carries no explanation, so the field is absent.
    EXPECT_FALSE(punch.pairs.contains("comm"));
    EXPECT_EQ(updates, 1);
}

TEST_F(AttendPhotoScreenTest, FailedSelfieUploadStillPunchesAndARefusalKeepsThePhoto)
{
    // Here every upload fails. Unlike a failed attachment on the reason screen, a failed selfie
    // does not hold back the punch; it is sent without sFiIds.
    gateway.onUploadRaw([](const GatewayRequest &) {
        return GatewayResponse::json(QJsonObject{{"ret", -1}, {"msg", "上传失败"}});
    });
    punchRefusal = QStringLiteral("新设备需要自拍验证");
    AttendTakePhotoViewController *photo = openPhoto(true, 0, true, false, 1);
    shoot(photo);
    photo->finishTakePhoto();
    // The request is recorded before its answer is handled, so the wait also covers the sending
    // flag; the toast appears only after that.
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(1903).isEmpty() && !photo->sending(); }, 10000));
    EXPECT_FALSE(lastPunch().pairs.contains("sFiIds"));
    ScreenTestHelpers::settle();
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("新设备需要自拍验证"));
    EXPECT_FALSE(photo->photo().isNull());
    EXPECT_NE(topScreen(), root);
    EXPECT_EQ(updates, 0);
}

TEST_F(AttendPhotoScreenTest, FieldSignInUsesThePhotoWithoutAPunch)
{
    // The photo screen opens the sign-in screen by its registered name. A plain screen under that
    // name is enough to receive the photo property, and its object name identifies it afterwards.
    ControllerManager::registerScreen(QStringLiteral("SignInNewRecordViewController"), [] {
        auto *screen = new BaseViewController();
        screen->setObjectName(QStringLiteral("SignInNewRecordViewController"));
        return screen;
    });
    auto *photo = present(new AttendTakePhotoViewController());
    photo->fromSignIn = true;
    shoot(photo);
    photo->finishTakePhoto();
    ViewController *signIn = photo->navigationController()->topViewController();
    EXPECT_EQ(signIn->objectName(), QStringLiteral("SignInNewRecordViewController"));
    EXPECT_FALSE(signIn->property("photo").value<QImage>().isNull());
    // The registry is shared by the whole program, so the entry is removed to keep it from
    // affecting other tests.
    ScreenRegistry::shared().unregisterScreen(QStringLiteral("SignInNewRecordViewController"));

    // An extra sign-in picture goes back through the finish callback; without
    // one "完成" does nothing.
    photo = present(new AttendTakePhotoViewController());
    photo->signInAddImage = true;
    shoot(photo);
    photo->finishTakePhoto();
    // With no callback set the screen must stay open, since closing it would lose the picture.
    EXPECT_NE(topScreen(), root);
    QImage handedBack;
    photo->setFinishActionCallback([&](const QVariant &image) { handedBack = image.value<QImage>(); });
    photo->finishTakePhoto();
    ASSERT_TRUE(waitUntil([&] { return topScreen() == root; }, 5000));
    // The picture reaches the caller through the callback alone; as the checks below confirm, this
    // path neither uploads nor punches.
    EXPECT_FALSE(handedBack.isNull());
    EXPECT_TRUE(gateway.requests(1055).isEmpty());
    EXPECT_TRUE(gateway.requests(1903).isEmpty());
}
