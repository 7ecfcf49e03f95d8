/*
 * Shows one picture on a zoomable page, in two variants, and lets the first of them replace the
 * user's avatar. That viewer reads its public properties in viewDidLoad, so a caller sets them
 * before the view loads; the second is filled by calls made after loading. Replacing the avatar is
 * a chain: pick, upload through a function shared by the viewers, change of the user record, and
 * only then the new picture, the finish callback and the icon update. The callbacks that touch the
 * page hold it through a QPointer and stop when it is gone.
 */
#include "ImageViewers.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/NSStrUtil.h"
#include "Image/CacheImageView.h"
#include "Network/QVRNetworkResponseParserProtocol.h"
#include "Core/Hub/UserModuleProtocol.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "QVRShowFileCells.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRActivityIndicatorView.h"
#include "UIKit/QVRImageScroller.h"
#include "UIKit/QVRScreen.h"
#include "component/control/media/SelectSourceTools.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"

namespace {

// One slot for the whole process, created on first use, so it can be set before any viewer exists.
// Until setPictureUpload fills it, the function is empty and tests as false.
KDImageLookViewController::PictureUpload &avatarPictureUpload()
{
    static KDImageLookViewController::PictureUpload upload;
    return upload;
}

// Prefers the error text of the response; with no response, or one whose error gives no text, the
// fixed message is shown.
void toast(QWidget *view, const QVRResponsePtr &response)
{
    QString text = response ? response->getErrorObject().toString() : QString();
    if (text.isEmpty())
        text = QStringLiteral("头像上传失败");
    DialogUtil::sharedInstance()->showDlgTextOnly(view, text);
}

}  // namespace

KDImageLookViewController::KDImageLookViewController(QWidget *parent) : BaseViewController(parent) {}

QVRImageScroller *KDImageLookViewController::imageScroller() const
{
    return m_imageScroller;
}

void KDImageLookViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this, QStringLiteral("返回"));
    m_background = new QWidget(this);
    // A plain child widget paints no background of its own unless this is on; the palette set
    // below then supplies the black.
    m_background->setAutoFillBackground(true);
    QPalette p = m_background->palette();
    p.setColor(QPalette::Window, Qt::black);
    m_background->setPalette(p);
    m_imageScroller = new QVRImageScroller(this);
    layoutPage();
    m_imageScroller->addTarget(this, [this](ImageView *) { imageViewTapAction(); });
    // The scroller saves only for a page that answers its sheet; this one has
    // nothing to do with the other titles.
    if (mayKeep)
        m_imageScroller->setLongCallback([](const QString &, const QString &) {});
    else
        m_imageScroller->setLongPressAllowed(false);
    m_imageScroller->raise();
    // The tests are for null, not for empty: an empty but non-null address still counts as one.
    // The small picture is used only together with an address; alone it sets nothing.
    if (!bigUrl.isNull() && !smlImage.isNull())
        m_imageScroller->setImageWithURL(bigUrl, smlImage);
    else if (!bigUrl.isNull())
        m_imageScroller->setImageWithURL(bigUrl);
    // moreLook serves as a switch: a non-empty text adds the menu button that starts the avatar
    // replacement, and the text itself is not read.
    if (NSStrUtil::notEmptyOrNull(moreLook)) {
        UIViewControllerPelmo::setRightBtnImage(this, AttachImages::image(QStringLiteral("title_btn_menu_normal")),
                                              [this] { moreAction(); });
    }
}

// Runs from viewDidLoad and on each resize; the pointers are tested because a resize can come
// before the widgets exist. For a page 500 high the frame starts at -64 and is 564 high, so its
// bottom edge still meets the page's.
void KDImageLookViewController::layoutPage()
{
    // The picture reaches under the status and navigation bars.
    const QRect frame(0, -64, QVRScreen::width(), height() + 64);
    if (m_background)
        m_background->setGeometry(frame);
    if (m_imageScroller)
        m_imageScroller->setGeometry(frame);
}

void KDImageLookViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutPage();
}

// Toggles the navigation bar for an undisturbed look at the picture; viewWillDisappear brings the
// bar back whichever state this left it in.
void KDImageLookViewController::imageViewTapAction()
{
    if (NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(!nav->isNavigationBarHidden(), true);
}

void KDImageLookViewController::viewWillDisappear(bool animated)
{
    // However the picture is left (back, a screen pushed over it, a pop from
    // elsewhere), the screens shown next keep their bar and their back button.
    if (NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
    BaseViewController::viewWillDisappear(animated);
}

void KDImageLookViewController::moreAction()
{
    auto tool = std::make_shared<SelectSingleImageEditedTool>();
    QPointer<KDImageLookViewController> self = this;
    tool->operate(this, {}, [self](const QVariant &result) {
        if (self && result.isValid() && !result.isNull())
            self->uploadAvatar(result);
    });
}

// Without a registered upload function this returns before the progress indicator appears, so
// nothing is left on screen to take down.
void KDImageLookViewController::uploadAvatar(const QVariant &pickedPhoto)
{
    const PictureUpload &upload = avatarPictureUpload();
    if (!upload)
        return;
    ProgressHUD::showHUDAddedTo(this, true);
    QPointer<KDImageLookViewController> self = this;
    const bool started = upload(
        pickedPhoto, ServiceParam::param(310), 10,
        [self](bool success, const PelmoFileModelPtr &file, const QVRResponsePtr &response) {
            if (!self)
                return;
            // Taken down before the result is examined, so a failed upload frees the page too. The
            // indicator covers the upload only, not the change of the user record that follows.
            ProgressHUD::hideAllHUDsForView(self, true);
            // A stored file without an address is no avatar.
            if (!success || !file || file->url.isEmpty()) {
                toast(self, response);
                return;
            }
            const QString url = file->url;
            PelmoMainModule *hub = PelmoMainModule::mainModule();
            std::shared_ptr<UserModuleProtocol> users = hub ? hub->userModuleProtocol() : nullptr;
            if (!users)
                return;
            // The stored address becomes the avatar only through this change. The page keeps
            // showing the old picture until the change succeeds, so a refusal needs no undoing.
            users->changeUserInfo(
                [url](const std::shared_ptr<ServiceParam> &param) { param->put(QStringLiteral("mLogo"), url); },
                [self, url](bool ok, const QVRResponsePtr &answer) {
                    if (!self)
                        return;
                    if (!ok) {
                        toast(self, answer);
                        return;
                    }
                    if (self->m_imageScroller)
                        self->m_imageScroller->setImageWithURL(url);
                    if (auto callback = self->finishActionCallback())
                        callback(url);
                    // Looked up again instead of captured, since this callback may run later than
                    // the code around it. The icon update is an optional operation, hence the test
                    // before the call.
                    if (PelmoMainModule *h = PelmoMainModule::mainModule()) {
                        if (h->operations().updateJRMFIconForced)
                            h->operations().updateJRMFIconForced(true);
                    }
                });
        });
    // When no upload started, the callback that hides the indicator does not run, so it is hidden
    // here.
    if (!started)
        ProgressHUD::hideAllHUDsForView(this, true);
}

// Replaces the function for all viewers at once; passing an empty one turns later avatar uploads
// into no-ops.
void KDImageLookViewController::setPictureUpload(PictureUpload upload)
{
    avatarPictureUpload() = std::move(upload);
}

LookDetailImageViewController::LookDetailImageViewController(QWidget *parent) : BaseViewController(parent) {}

QVRActivityIndicatorView *LookDetailImageViewController::indicator() const
{
    return m_indicator;
}

QVRImageScroller *LookDetailImageViewController::imageView() const
{
    return m_imageView;
}

void LookDetailImageViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("查看照片"));
    m_imageView = new QVRImageScroller(QRect(0, 0, width(), height() - 44), this);
    UIViewControllerPelmo::setBackButton(this);
}

void LookDetailImageViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    if (m_imageView)
        m_imageView->setGeometry(0, 0, width(), height() - 44);
}

// Each call makes its own spinner, and its completion removes just that one, so overlapping loads
// do not stop each other's. m_indicator refers to the latest.
void LookDetailImageViewController::setImageWithRUL(const QString &address)
{
    if (!m_imageView)
        return;
    auto *spinner = new QVRActivityIndicatorView(this);
    spinner->setGeometry(150, 200, 20, 20);
    spinner->show();
    spinner->raise();
    spinner->startAnimating();
    m_indicator = spinner;
    QPointer<QVRActivityIndicatorView> weakSpinner = spinner;
    QPointer<QVRImageScroller> page = m_imageView;
    // The completion reads none of its arguments: success and failure both end the spinner and
    // reset the page. Either widget may be gone by then, hence the two weak pointers.
    CacheImageView::setImageWithURL(
        m_imageView->imageView(), address,
        [weakSpinner, page](const QImage &, const QByteArray &, const QVRImageError &, bool, int, const QString &) {
            if (weakSpinner) {
                weakSpinner->stopAnimating();
                weakSpinner->deleteLater();
            }
            if (page)
                page->reset(true);
        });
}

// Before the view is loaded the picture is dropped, not kept for later.
void LookDetailImageViewController::setImage(const QImage &image)
{
    if (m_imageView && m_imageView->imageView())
        m_imageView->imageView()->setImage(image);
}

// These strings are what callers ask ControllerManager for, so renaming a class must not change
// them unnoticed.
void AttachmentScreens::registerScreens()
{
    ControllerManager::registerScreen<KDImageLookViewController>(QStringLiteral("KDImageLookViewController"));
    ControllerManager::registerScreen<LookDetailImageViewController>(QStringLiteral("LookDetailImageViewController"));
}
