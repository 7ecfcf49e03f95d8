/*
 * Takes one photo and decides by the opener's flags where it goes. takePhoto stores the picked
 * image through setPhoto, and finishTakePhoto then pushes a new sign-in, returns the image through
 * the callback, opens the reason screen or sends the punch itself. Sending is a chain of photo
 * upload, server time and punch request, with m_sending raised at its start and lowered when it
 * ends. The callbacks hold guarded pointers, because the screen can be closed while they wait.
 */
#include "AttendTakePhotoViewController.h"

#include "AttendAddReasonViewController.h"
#include "Profession/Attendance/AttendAutoSignIn.h"
#include "Profession/Attendance/AttendPhotoUpload.h"
#include "Profession/Attendance/AttendPunchRequest.h"
#include "Profession/Attendance/VNTimeCenter.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "component/control/media/QVRSingleImageSelectTools.h"
#include "utils/ViewUtil.h"

#include "Foundation/BaseTimeUtil.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRBaseSelectImageToolMutableDictionary.h"
#include "UIKit/QVRImageSelectResult.h"
#include "foundation/NotificationCenter.h"
#include "utils/ChosenFontScale.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/UIStyle.h"

#include <QPointer>
#include <QVBoxLayout>

AttendTakePhotoViewController::AttendTakePhotoViewController(QWidget *parent) : BaseViewController(parent) {}

AttendTakePhotoViewController::~AttendTakePhotoViewController() = default;

QImage AttendTakePhotoViewController::photo() const
{
    return m_photoImageView ? m_photoImageView->image() : QImage();
}

void AttendTakePhotoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("拍照"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 30, 20, 30);
    column->setSpacing(30);
    m_photoImageView = new ImageView(this);
    m_photoImageView->setFixedSize(240, 240);
    m_photoImageView->setBackgroundColor(QColor(0xF0, 0xF0, 0xF0));
    m_photoImageView->setContentMode(ImageView::ContentMode::AspectFit);
    column->addWidget(m_photoImageView, 0, Qt::AlignHCenter);
    m_btnPhoto = new Button(QStringLiteral("拍照"), this);
    m_btnPhoto->setFixedHeight(ChosenFontScale::grown(44, 17));
    m_btnPhoto->setTitleFont(ChosenFontScale::font(17));
    m_btnPhoto->setTitleColor(Qt::white);
    ViewUtil::setBtnBigBg(m_btnPhoto);
    ViewUtil::setBtnBigBg(m_btnPhoto, QStringLiteral("bt_common.png"), QString());
    column->addWidget(m_btnPhoto);
    column->addStretch(1);
    QPointer<AttendTakePhotoViewController> self(this);
    m_btnPhoto->setAction([self] {
        if (self)
            self->takePhoto();
    });
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("完成"), [self] {
        if (self)
            self->finishTakePhoto();
    });
}

void AttendTakePhotoViewController::takePhoto()
{
    auto tool = std::make_shared<QVRSingleImageSelectFromCameraTool>();
    QPointer<AttendTakePhotoViewController> self(this);
    tool->operate(
        this, [](QVariantMap &options) { QVRBaseSelectImageToolMutableDictionary::setDefaultCamera(options, 1); },
        [self](const QVariant &result) {
            const auto picked = result.value<QVRImageSelectResultPtr>();
            // A result without a usable image leaves the current photo and m_imageChanged as they
            // are.
            if (self && picked && !picked->image().isNull())
                self->setPhoto(picked->image());
        });
}

void AttendTakePhotoViewController::setPhoto(const QImage &image)
{
    // finishTakePhoto asks this flag, not the image view, whether there is a photo to hand on.
    m_imageChanged = true;
    m_photoImageView->setImage(image);
}

void AttendTakePhotoViewController::finishTakePhoto()
{
    if (!m_imageChanged) {
        DialogUtil::sharedInstance()->showDlgTextOnly(this, QStringLiteral("请添加照片"));
        return;
    }
    if (fromSignIn) {
        ViewController *signIn = ControllerManager::instantiateViewControllerWithIdentifier(
            QStringLiteral("SignInNewRecordViewController"));
        if (signIn && navigationController()) {
            // The photo is passed by property name because only the identifier of that screen is
            // known here; it is set before the push so that it is there when the screen opens.
            signIn->setProperty("photo", photo());
            navigationController()->pushViewController(signIn, true);
        } else {
            delete signIn;
        }
        return;
    }
    // After the callback, control runs on to the address check, which ends the method when no
    // punch place was given.
    if (signInAddImage && finishActionCallback()) {
        finishActionCallback()(photo());
        dismissViewController(true);
    }
    // punchWithPhoto dereferences the address, so a punch must not get past here without one.
    if (!address || m_sending)
        return;
    // The first matching case wins: no rule, extra equal to 2, off its time window, then a plain
    // punch; out of scope comes last and covers a punch that is off its window too.
    // isTimeAvailable is true when the punch is outside its window, so clickType 4 in scope with
    // that flag set opens the reason screen with type 2, and with the flag clear it is sent
    // directly.
    if (!hasRule)
        openReason(3, false);
    else if (extra == 2)
        openReason(3, true);
    else if (isInScope && isTimeAvailable)
        openReason(clickType == 1 || clickType == 3 ? 1 : (clickType == 2 || clickType == 4 ? 2 : 0), true);
    else if (isInScope)
        punchWithPhoto();
    else
        openReason(4, true);
}

// Hands the photo and punch kind to a new reason screen. That screen has no parent, so it is
// deleted when there is no navigation controller to take it. handYesterday only has an effect when
// this punch was opened for yesterday.
void AttendTakePhotoViewController::openReason(qint64 type, bool handYesterday)
{
    auto *reason = new AttendAddReasonViewController();
    if (handYesterday && !m_yestoday.isNull())
        reason->setProperty("yestoday", QStringLiteral("1"));
    reason->type = type;
    reason->clickType = clickType;
    reason->deviceImage = photo();
    UIViewControllerPelmo::setCoId(reason, UIViewControllerPelmo::coId(this));
    if (navigationController())
        navigationController()->pushViewController(reason, true);
    else
        delete reason;
}

void AttendTakePhotoViewController::punchWithPhoto()
{
    m_sending = true;
    // These values are copied now, so the upload and the request can go on without touching the
    // screen if it is closed meanwhile.
    const QString coId = UIViewControllerPelmo::coId(this);
    const auto place = address;
    const int kind = int(clickType);
    const bool yesterday = !m_yestoday.isNull();
    QPointer<AttendTakePhotoViewController> self(this);
    AttendPhotoUpload::upload({photo()}, coId, [self, coId, place, kind, yesterday](bool, const QString &fileIds) {
        VNTimeCenter::getServerTime([self, coId, place, kind, yesterday, fileIds](const QVariant &) {
            // The device clock goes as the punch time here; the server dates
            // the punch itself.
            auto param = AttendPunchRequest::param(coId, kind, BaseTimeUtil::now(), yesterday, *place);
            param->put(QStringLiteral("sFiIds"), fileIds);
            const auto network = PelmoMainModule::mainModule()->networkModule();
            if (!network) {
                // Without a network module no answer will come, so the flag is lowered here or 完成
                // would stay blocked.
                if (self)
                    self->m_sending = false;
                return;
            }
            network->baseNetworkTask(
                param,
                [self, kind](const QVRResponsePtr &) {
                    if (!self)
                        return;
                    self->m_sending = false;
                    // The toast stays on the clock-in screen this one leaves for.
                    ViewController *presenter = self->navigationController()
                                                    ? self->navigationController()->presentingViewController()
                                                    : nullptr;
                    // The presenter is fetched before the dismissal; the toast falls back to this
                    // screen when there is none.
                    DialogUtil::sharedInstance()->showDlgTextOnly(presenter ? presenter : self.data(),
                                                                  QStringLiteral("打卡成功"));
                    NotificationCenter::defaultCenter().post(QStringLiteral("AttendanceIndexUpdateNotification"));
                    AttendAutoSignIn::deleteLocalNotiWithType(kind);
                    self->dismissViewController(true);
                },
                [self](const QVRResponsePtr &failure) {
                    if (!self)
                        return;
                    self->m_sending = false;
                    const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(failure);
                    if (answer && !answer->msg.isEmpty())
                        DialogUtil::sharedInstance()->showDlgTextOnly(self, answer->msg);
                });
        });
    });
}
