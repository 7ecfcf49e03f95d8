#include "../../ChosenFontSizeFixture.h"
#include "SignInFixture.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/SignIn/Model/SignInDraftData.h"
#include "Profession/SignIn/Screens/SignInHistoryViewController.h"
#include "Profession/SignIn/Screens/SignInNewRecordViewController.h"
#include "Profession/CRM/Periphery/CRMMapOrientationViewController.h"
#include "Profession/CRM/Periphery/CRMPeripheryRegistration.h"
#include "ui/TableView.h"
#include "component/control/attach/QVRAddFileSubView.h"
#include "UIKit/QVRImageSelectResult.h"

#include "foundation/NotificationCenter.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TextView.h"
#include "ui/Window.h"

#include <QFontInfo>
#include <QScopeGuard>

namespace {

QImage signInPicture()
{
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    return picture;
}

}  // namespace

class SignInScreenTest : public SignInGatewayTest {
protected:
    void SetUp() override
    {
        SignInGatewayTest::SetUp();
        db()->deleteWithClass(QVRRecordClass::of<SignInDraftData>(), QVRDBWhere());
        UserDefaults::standardUserDefaults().removeObjectForKey(UserDefaultsKeyManager::getRemindKey(kMid, kCoId));
    }

    // The new sign-in screen pushed on `below` (a plain root when empty),
    // its device check answered and, for a new sign-in, its place known.
    SignInNewRecordViewController *open(const std::function<void(SignInNewRecordViewController *)> &prepare = {},
                                        QList<ViewController *> below = {})
    {
        if (below.isEmpty())
            below << new ViewController();
        host(below.first());
        for (int i = 1; i < below.size(); ++i)
            navigation->pushViewController(below.at(i), false);
        auto *screen = new SignInNewRecordViewController();
        if (prepare)
            prepare(screen);
        navigation->pushViewController(screen, false);
        EXPECT_TRUE(waitUntil([&] { return !gateway.requests(SignInNewRecordViewController::kDeviceCheck).isEmpty(); }));
        ScreenTestHelpers::settle();
        if (!screen->draft()) {
            locate();
            EXPECT_TRUE(waitUntil([&] { return screen->address() && !screen->address()->time.isEmpty(); }));
        }
        return screen;
    }

    void closeWindow()
    {
        window.reset();
        ScreenTestHelpers::settle();
    }

    int signIns() const { return int(gateway.requests(SignInNewRecordViewController::kSignIn).size()); }
    bool sent() { return waitUntil([this] { return signIns() > 0; }, 8000); }

    std::shared_ptr<SignInDraftData> draft(const QString &deviceUrl, bool withDeviceUrl)
    {
        auto d = std::make_shared<SignInDraftData>();
        d->draftId = db()->newIdforTable(SignInDraftData::kTable);
        d->setCoId(kCoId);
        PelmoAddressModel place;
        place.adName = QStringLiteral("总部大楼");
        place.addr = QStringLiteral("文一路8号");
        place.pointx = QStringLiteral("30.274100");
        place.pointy = QStringLiteral("120.155100");
        place.time = QString::number(QDateTime(QDate(2026, 3, 1), QTime(8, 5)).toMSecsSinceEpoch());
        d->addressJson = QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(place.toDictionary())).toJson());
        d->adName = place.adName;
        d->setSdate(place.time);
        d->comm = QStringLiteral("拜访客户");
        if (withDeviceUrl)
            d->deviceUrl = deviceUrl;
        EXPECT_TRUE(d->inserToStorage());
        return d;
    }
};

TEST_F(SignInScreenTest, SendOverDeviceStatesTable)
{
    struct Case {
        const char *name;
        bool newDevice;
        bool photo;
        int draft;            // 0 none, 1 with selfie ids, 2 whose selfie failed
        bool photoScreen;     // the photo screen is asked for a selfie
        bool selfieSent;
    };
    const QList<Case> cases = {
        {"known device", false, false, 0, false, false},
        {"known device opened with a photo", false, true, 0, false, false},
        {"new device with a photo", true, true, 0, false, true},
        {"new device, draft with a selfie", true, false, 1, false, true},
        {"new device, draft whose selfie failed", true, false, 2, true, true},
        {"new device found after opening", true, false, 0, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gateway.clearRequests();
        attendance->store()->hadDevice.clear();
        attendance->store()->devices.clear();
        if (c.newDevice)
            deviceIsNew();
        const auto d = c.draft ? draft(c.draft == 1 ? QStringLiteral("9001") : QStringLiteral(""), true) : nullptr;
        auto *screen = open([&](SignInNewRecordViewController *s) {
            if (c.photo)
                s->setPhoto(signInPicture());
            s->setDraft(d);
        });
        ASSERT_TRUE(waitUntil([&] { return screen->isNewDeviceFlag() == c.newDevice; }));
        screen->submitAction();
        if (c.photoScreen) {
            ASSERT_TRUE(waitUntil([] { return FakePhotoScreen::last && FakePhotoScreen::last->signInAddImage; }));
            FakePhotoScreen::last->finish(true);
        }
        ASSERT_TRUE(sent());
        const GatewayRequest r = *gateway.lastRequest(SignInNewRecordViewController::kSignIn);
        EXPECT_EQ(!r.value("sFiIds").isEmpty(), c.selfieSent);
        if (c.draft == 1) {
            EXPECT_EQ(r.value("sFiIds"), QStringLiteral("9001"));
        }
        EXPECT_EQ(r.value("pointx"), c.draft ? QStringLiteral("30.274100") : QStringLiteral("30.274100"));
        EXPECT_FALSE(r.value("signDate").isEmpty());
        EXPECT_FALSE(r.pairs.contains("fiIds"));
        EXPECT_TRUE(waitUntil([&] { return signIn->store()->signIns.size() > 0; }));
        if (d) {
            EXPECT_TRUE(waitUntil([&] { return db()->rowCount<SignInDraftData>() == 0; }));
        }
        closeWindow();
    }
}

TEST_F(SignInScreenTest, ANewDevicesPhotoScreenClosedWithoutAPictureLeavesSendUsable)
{
    deviceIsNew();
    auto *screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->isNewDeviceFlag(); }));
    screen->submitAction();
    ASSERT_TRUE(waitUntil([] { return FakePhotoScreen::last && FakePhotoScreen::last->signInAddImage; }));
    FakePhotoScreen::last->finish(false);
    ASSERT_TRUE(waitUntil([&] { return !screen->hasPublish(); }));
    EXPECT_EQ(signIns(), 0);
}

TEST_F(SignInScreenTest, NoPlaceTwoTapsAndFailedUploads)
{
    // Before the place is known: the alert, and the button stays usable.
    host(new ViewController());
    auto *early = new SignInNewRecordViewController();
    navigation->pushViewController(early, false);
    early->submitAction();
    ASSERT_NE(ScreenTestHelpers::visibleAlert(), nullptr);
    EXPECT_EQ(ScreenTestHelpers::visibleAlert()->message(), QStringLiteral("未获取到地址"));
    EXPECT_FALSE(early->hasPublish());
    ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"));
    closeWindow();

    // A picture that cannot go up: nothing is sent, the form stays.
    gateway.onUploadRaw([](const GatewayRequest &) {
        return GatewayResponse::json(QJsonObject{{"ret", -1}, {"msg", "disk full"}});
    });
    auto *screen = open();
    screen->textView()->setPlainText(QStringLiteral("拜访客户"));
    auto picked = std::make_shared<QVRImageSelectResult>();
    picked->setImage(signInPicture());
    screen->addFileController()->addFile(QVariant::fromValue(picked));
    ASSERT_EQ(screen->addFileController()->getFilesCount(), 1);
    screen->submitAction();
    screen->submitAction();
    ASSERT_TRUE(waitUntil([&] { return !screen->hasPublish(); }, 8000));
    EXPECT_EQ(signIns(), 0);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(), SignInNewRecordViewController::kUploadFailed);
    EXPECT_EQ(screen->textView()->toPlainText(), QStringLiteral("拜访客户"));
    EXPECT_EQ(screen->addFileController()->getFilesCount(), 1);

    // Two quick taps once the pictures go up: one sign-in.
    gateway.onUploadRaw({});
    screen->submitAction();
    screen->submitAction();
    ASSERT_TRUE(sent());
    ScreenTestHelpers::settle();
    EXPECT_EQ(signIns(), 1);
    const GatewayRequest r = *gateway.lastRequest(SignInNewRecordViewController::kSignIn);
    EXPECT_FALSE(r.value("fiIds").isEmpty());
    EXPECT_EQ(r.value("comm"), QStringLiteral("拜访客户"));
}

TEST_F(SignInScreenTest, ClockInPromptByOpenerTable)
{
    UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getRemindKey(kMid, kCoId),
                                                   QStringLiteral("1"));
    struct Case {
        QString from;
        QString button;
        QStringList stack;  // class names after the answer
        bool toAttend;
    };
    const QList<Case> cases = {
        {"1", "去打卡", {"ViewController", "ViewController"}, true},
        {"1", "取消", {"ViewController", "ViewController", "SignInHistoryViewController"}, false},
        {"2", "取消", {"ViewController", "SignInHistoryViewController"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.from + c.button));
        int posted = 0;
        const auto token = NotificationCenter::defaultCenter().addObserver(
            SignInNewRecordViewController::kToAttendNotification, [&posted](const Notification &) { ++posted; });
        QList<ViewController *> below{new ViewController()};
        below << (c.from == QLatin1String("2") ? static_cast<ViewController *>(new SignInHistoryViewController())
                                                : new ViewController());
        int finished = 0;
        auto *screen = open(
            [&](SignInNewRecordViewController *s) {
                s->setFrom(c.from);
                s->setFinishActionCallback([&finished](const QVariant &) { ++finished; });
            },
            below);
        screen->submitAction();
        ASSERT_TRUE(waitUntil([] {
            return ScreenTestHelpers::visibleAlert()
                   && ScreenTestHelpers::visibleAlert()->message() == QStringLiteral("今天还没打卡哦");
        }));
        ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(c.button));
        ScreenTestHelpers::settle();
        QStringList names;
        for (ViewController *v : navigation->viewControllers())
            names << QString::fromLatin1(v->metaObject()->className());
        EXPECT_EQ(names, c.stack);
        EXPECT_EQ(posted, c.toAttend ? 1 : 0);
        EXPECT_EQ(finished, 0);  // the prompt takes the opener's follow-up
        NotificationCenter::defaultCenter().removeObserver(token);
        closeWindow();
    }
}

TEST_F(SignInScreenTest, NoPromptWithoutTheClockInFlagOrAnOpener)
{
    struct Case {
        QString remind;
        QString from;
    };
    for (const Case &c : QList<Case>{{"0", "1"}, {"1", ""}}) {
        SCOPED_TRACE(qPrintable(c.remind + QLatin1Char('/') + c.from));
        UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getRemindKey(kMid, kCoId), c.remind);
        int finished = 0;
        auto *screen = open([&](SignInNewRecordViewController *s) {
            s->setFrom(c.from);
            s->setFinishActionCallback([&finished](const QVariant &) { ++finished; });
        });
        screen->submitAction();
        ASSERT_TRUE(waitUntil([&] { return finished == 1; }));
        ScreenTestHelpers::settle();
        EXPECT_EQ(ScreenTestHelpers::visibleAlert(), nullptr);
        EXPECT_EQ(navigation->viewControllers().size(), 1);
        closeWindow();
    }
}

TEST_F(SignInScreenTest, DraftsAreSavedReopenedAndDeleted)
{
    int updates = 0;
    auto *screen = open([&](SignInNewRecordViewController *s) {
        s->setUpdateDraftCallback([&updates](const QVariant &) { ++updates; });
    });
    screen->textView()->setPlainText(QStringLiteral("拜访客户"));
    EXPECT_TRUE(screen->labelPlaceholder()->isHidden());
    EXPECT_EQ(screen->draftLabel()->text(), QStringLiteral("存草稿"));
    screen->saveToDraft();
    ASSERT_TRUE(waitUntil([&] { return updates == 1; }, 5000));
    const auto saved = db()->searchSingle<SignInDraftData>(QVRDBWhere(QStringLiteral("userMid=?"), {kMid}));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->comm, QStringLiteral("拜访客户"));
    EXPECT_EQ(saved->adName, QStringLiteral("总部大楼"));
    EXPECT_FALSE(saved->sdate().isEmpty());
    EXPECT_TRUE(saved->deviceUrl.isEmpty());
    EXPECT_EQ(saved->place()->pointx, QStringLiteral("30.274100"));
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    closeWindow();

    // Reopened: no fix, no server time, the place line at once.
    const int fixes = fakes.source->starts;
    const int times = int(gateway.requests(SignInNewRecordViewController::kServerTime).size());
    const auto d = draft(QString(), false);
    auto *reopened = open([&](SignInNewRecordViewController *s) {
        s->setDraft(d);
        s->setUpdateDraftCallback([&updates](const QVariant &) { ++updates; });
    });
    EXPECT_EQ(fakes.source->starts, fixes);
    EXPECT_EQ(int(gateway.requests(SignInNewRecordViewController::kServerTime).size()), times);
    EXPECT_EQ(reopened->labelPlace()->text(), QStringLiteral("03-01 08:05 总部大楼"));
    EXPECT_EQ(reopened->textView()->toPlainText(), QStringLiteral("拜访客户"));
    EXPECT_EQ(reopened->draftLabel()->text(), QStringLiteral("删除草稿"));

    reopened->deleteDraft();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消")));
    EXPECT_EQ(db()->rowCount<SignInDraftData>(QVRDBWhere(QStringLiteral("draftId=?"), {d->draftId})), 1);
    reopened->deleteDraft();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
    EXPECT_EQ(db()->rowCount<SignInDraftData>(QVRDBWhere(QStringLiteral("draftId=?"), {d->draftId})), 0);
    EXPECT_EQ(updates, 2);
}

TEST_F(SignInScreenTest, LeavingAlwaysAsks)
{
    auto *screen = open();
    screen->backAction();
    ASSERT_NE(ScreenTestHelpers::visibleAlert(), nullptr);
    EXPECT_EQ(ScreenTestHelpers::visibleAlert()->title(), QStringLiteral("是否退出此次编辑？"));
    ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消"));
    EXPECT_EQ(navigation->topViewController(), screen);
    screen->backAction();
    ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"));
    ScreenTestHelpers::settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(SignInScreenTest, TheAdjustScreenListsThePlacesFoundHereWithoutLocatingAgain)
{
    CRMPeripheryRegistration::registerScreens();
    auto *screen = open();
    ASSERT_FALSE(screen->pois().isEmpty());
    const int fixes = fakes.source->starts;
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), IndexPath{0, 1}));
        ScreenTestHelpers::settle();
        auto *adjust = qobject_cast<CRMMapOrientationViewController *>(navigation->topViewController());
        ASSERT_TRUE(adjust) << visit;
        // The list is there at once, the place marked, and no new fix was asked for.
        EXPECT_EQ(adjust->tableView()->numberOfRowsInSection(0), int(screen->pois().size()) + 1) << visit;
        EXPECT_GE(adjust->selectRow(), 1) << visit;
        EXPECT_EQ(fakes.source->starts, fixes) << visit;
        ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("返回")));
        ScreenTestHelpers::settle();
        ASSERT_EQ(navigation->topViewController(), screen) << visit;
    }
}

// At every font size the new sign-in's texts (the note, its placeholder, the
// place, "调整位置", "存草稿" and the line below) take that size and show whole.
TEST_F(SignInScreenTest, TheFormsTextsTakeTheChosenSizeAndShowWhole)
{
    ChosenFontSize chosen;
    QMap<QString, QMap<int, int>> pixels;
    for (const int size : {16, 22}) {
        SCOPED_TRACE(size);
        chosen.set(size);
        auto *screen = open();
        int texts = 0;
        for (const Label *label : screen->findChildren<Label *>()) {
            if (!label->isVisibleTo(screen) || label->text().isEmpty())
                continue;
            SCOPED_TRACE(label->text().toStdString());
            ++texts;
            EXPECT_EQ(static_cast<const QLabel *>(label)->text(), label->text());
            EXPECT_GE(label->height(), label->fontMetrics().height());
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
            if (label != screen->labelPlace())
                pixels[label->text()][size] = QFontInfo(label->font()).pixelSize();
        }
        EXPECT_GE(texts, 4);
        pixels[QStringLiteral("note")][size] = QFontInfo(screen->textView()->font()).pixelSize();
        closeWindow();
    }
    EXPECT_GE(pixels.size(), 4);
    for (auto it = pixels.cbegin(); it != pixels.cend(); ++it)
        EXPECT_GE(it.value().value(22), it.value().value(16) * 5 / 4) << it.key().toStdString();
}
