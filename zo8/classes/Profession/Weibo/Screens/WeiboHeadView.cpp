/*
 * Draws the circle's cover header and runs the change of its cover picture. configuration()
 * decides whose header it is and which picture shows, and layout() places the children again on
 * each resize and each new configuration. Taps on the cover and avatar arrive through
 * eventFilter(), those on the buttons through their actions. A cover change runs from
 * changeWeiboHeadImage() to picked(), then through two requests in turn, the upload and the
 * setting of the uploaded file's id, with restore() as the way back when either fails. The image
 * record is shared with whoever passed it in, so a new address written here shows there too.
 */
#include "WeiboHeadView.h"

#include "Profession/Weibo/Model/WeiboHeadImageData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Profession/FileTransfer/FileTransferRegistration.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"
#include "component/control/attach/AvatarImageView.h"
#include "component/control/media/SelectSourceTools.h"
#include "utils/ChangeFontLabel.h"
#include "utils/ViewUtil.h"

#include "Cache/QVRFileCache.h"
#include "UIKit/QVRImageSelectResult.h"
#include "UIKit/QVRScreen.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/Window.h"

#include <QBuffer>
#include <algorithm>
#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A plain QWidget paints no background of its own, so the colour goes into the palette and
// autoFillBackground makes Qt fill with it. Serves both the separators and the dark band.
QWidget *line(QWidget *parent, const QColor &color)
{
    auto *view = new QWidget(parent);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    return view;
}

Button *headButton(const QString &title, QWidget *parent)
{
    auto *button = new Button(title, parent);
    button->setTitleColor(QColor(0x33, 0x33, 0x33));
    return button;
}

}  // namespace

// The parts are created as children of this widget, so Qt deletes them with it.
WeiboHeadView::WeiboHeadView(QWidget *parent)
    : QWidget(parent), m_backImage(new ImageView(this)), m_backView(line(this, QColor(0x2E, 0x31, 0x32))),
      m_mLogo(new ImageView(this)), m_mName(new Label(this)), m_mSign(new Label(this)),
      m_myAttention(headButton(QStringLiteral("我关注的"), this)), m_atMe(headButton(QStringLiteral("@我的"), this)),
      m_type(headButton(QStringLiteral("分类"), this)), m_separatorLine1(line(this, QColor(0xE1, 0xE1, 0xE1))),
      m_separatorLine2(line(this, QColor(0xE1, 0xE1, 0xE1)))
{
    setObjectName(QStringLiteral("WeiboHeadView"));
    setAutoFillBackground(true);
    m_backImage->setContentMode(ImageView::ContentMode::AspectFill);
    m_backImage->setImage(defaultCover());
    m_backImage->setProperty("imageName", kDefaultCover);
    // The cover and the avatar have no action set here; their mouse events are caught in
    // eventFilter().
    m_backImage->installEventFilter(this);
    m_mLogo->setStyleSheet(QStringLiteral("border: 2px solid #E5E5E5;"));
    m_mLogo->setImage(AvatarImageView::placeholder());
    m_mLogo->installEventFilter(this);
    m_mName->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    m_mSign->setStyleSheet(QStringLiteral("color: #666666;"));
    m_mName->setObjectName(QStringLiteral("mName"));
    m_mSign->setObjectName(QStringLiteral("mSign"));
    // The actions look at the delegate at the time of the tap, so it may be set, changed or
    // cleared after construction.
    QPointer<WeiboHeadView> self(this);
    m_myAttention->setAction([self] {
        if (self && self->m_delegate)
            self->m_delegate->weiboHeadViewMyAttention(self);
    });
    m_atMe->setAction([self] {
        if (self && self->m_delegate)
            self->m_delegate->weiboHeadViewAtMe(self);
    });
    m_type->setAction([self] {
        if (self && self->m_delegate)
            self->m_delegate->weiboHeadViewType(self);
    });
    m_picker = [](QWidget *controller, std::function<void(const QVariant &)> done) {
        std::make_shared<SelectSingleImageTool>()->operate(controller, nullptr, std::move(done));
    };
    // The name, the signature and the three buttons in the chosen size.
    ChangeFontLabel::applySelectedFontSize(this);
    // The width has to be set first, because scrollViewDidScroll() sizes the band from width().
    resize(QVRScreen::width(), kHeight);
    scrollViewDidScroll(0);
}

WeiboHeadView::~WeiboHeadView() = default;

QImage WeiboHeadView::defaultCover()
{
    // Painted on the first call only; later calls return the same QImage, whose pixels Qt shares
    // until someone writes to them.
    static const QImage cover = [] {
        QImage image(750, 440, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 750, 440);
        gradient.setColorAt(0, QColor(0x4A, 0x90, 0xD9));
        gradient.setColorAt(1, QColor(0x2E, 0x31, 0x32));
        painter.fillRect(image.rect(), gradient);
        return image;
    }();
    return cover;
}

void WeiboHeadView::layout()
{
    // At a width of 375 the avatar sits at x 290 and y 180 and ends at y 250, so it straddles the
    // cover's lower edge at 220. The name runs from x 15 to 275 and stops 15 short of it.
    const int w = width();
    m_backImage->setGeometry(0, 0, w, kCoverHeight);
    m_mLogo->setGeometry(w - 85, kCoverHeight - 40, 70, 70);
    // 24 and 22 points at the standard size; the lines of a larger chosen
    // size keep the name's bottom 10 points above the cover's edge.
    const int nameHeight = qMax(24, m_mName->fontMetrics().height());
    // Below a width of 115 the difference turns negative, so it is held at 0.
    m_mName->setGeometry(15, kCoverHeight - 10 - nameHeight, qMax(0, w - 115), nameHeight);
    m_mSign->setGeometry(15, kCoverHeight + 8, qMax(0, w - 115), qMax(22, m_mSign->fontMetrics().height()));
    // Equal thirds while each title fits in one; a title grown past its
    // third (a narrow window, a large chosen size) takes its own width and
    // the others share the rest.
    const int third = w / 3;
    // The last button takes what the division leaves over: a width of 320 gives 106, 106 and 108,
    // with no gap at the right edge.
    QList<int> widths{third, third, w - 2 * third};
    const QList<int> needed{m_myAttention->fittingWidth(), m_atMe->fittingWidth(), m_type->fittingWidth()};
    if (std::any_of(needed.cbegin(), needed.cend(), [third](int n) { return n > third; }))
        widths = ViewUtil::tabWidths(needed, w);
    const int top = kHeight - 44;
    m_myAttention->setGeometry(0, top, widths.at(0), 44);
    m_atMe->setGeometry(widths.at(0), top, widths.at(1), 44);
    m_type->setGeometry(widths.at(0) + widths.at(1), top, widths.at(2), 44);
    // Placed from the buttons' own x, so the separators follow uneven widths too. 12 above, 20
    // high and 12 below fill the 44 of the row.
    m_separatorLine1->setGeometry(m_atMe->x(), top + 12, 1, 20);
    m_separatorLine2->setGeometry(m_type->x(), top + 12, 1, 20);
    // The avatar is raised above the cover it overlaps, then the band above everything, the avatar
    // included.
    m_mLogo->raise();
    m_backView->raise();
}

void WeiboHeadView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layout();
}

void WeiboHeadView::configuration(const std::shared_ptr<ContactData> &contact,
                                  const std::shared_ptr<WeiboHeadImageData> &imageData)
{
    m_imageData = imageData;
    // The test for an empty mid matters when nobody is logged in: two empty ids would otherwise
    // match and open the cover change.
    m_coverChangeable = contact && !contact->mid.isEmpty() && contact->mid == PelmoMainModuleProtocol::currentMid();
    m_contact = contact;
    const QString photo = imageData ? imageData->photo : QString();
    // No record and a record without an address are treated alike: both show the drawn cover.
    if (photo.isEmpty()) {
        m_backImage->setImage(defaultCover());
        m_backImage->setProperty("imageName", kDefaultCover);
    } else {
        m_backImage->setProperty("imageName", photo);
        AvatarImageView::setImageWithString(m_backImage, photo, defaultCover());
    }
    if (contact) {
        m_mName->setText(contact->displayName());
        m_mSign->setText(contact->mSignValue());
        AvatarImageView::setMlogo(m_mLogo, contact);
    }
    layout();
}

void WeiboHeadView::scrollViewDidScroll(int offsetY)
{
    // The band's lower end stays at y 0: an offset of -50 gives y -51 and height 51. From 0
    // upwards its height is 0.
    if (offsetY >= 0)
        m_backView->setGeometry(0, -1, width(), 0);
    else
        m_backView->setGeometry(0, offsetY - 1, width(), 1 - offsetY);
}

int WeiboHeadView::tagForUploadImage()
{
    // A missing delegate and one that answers nullopt both lead to the default code.
    return (m_delegate ? m_delegate->weiboHeadViewUploadImageTag(this) : std::nullopt).value_or(kUploadRequest);
}

int WeiboHeadView::tagForSetPhoto()
{
    return (m_delegate ? m_delegate->weiboHeadViewSetPhotoTag(this) : std::nullopt).value_or(kSetPhotoRequest);
}

bool WeiboHeadView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // On someone else's header the tap is not consumed and goes on to the default handling.
        if (watched == m_backImage && m_coverChangeable) {
            changeWeiboHeadImage();
            return true;
        }
        if (watched == m_mLogo && m_delegate) {
            m_delegate->weiboHeadViewToMemberShare(this);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WeiboHeadView::changeWeiboHeadImage()
{
    // Checked again here because the method is public and can be called without a tap on the
    // cover.
    if (!m_coverChangeable || !m_picker)
        return;
    QPointer<WeiboHeadView> self(this);
    // Without a controller the picker opens from the window that holds the header. The pick may
    // come back after the header is gone, hence the guarded pointer.
    m_picker(m_controller ? m_controller.data() : window(), [self](const QVariant &result) {
        if (self)
            self->picked(result);
    });
}

void WeiboHeadView::picked(const QVariant &result)
{
    // A cancelled or foreign result ends here, before anything on screen or in the cache has
    // changed.
    const auto pick = result.canConvert<QVRImageSelectResultPtr>() ? result.value<QVRImageSelectResultPtr>() : nullptr;
    if (!pick || pick->image().isNull())
        return;
    const auto upload = FileTransferRegistration::uploadModule();
    if (!upload)
        return;
    auto param = ServiceParam::param(tagForUploadImage(), m_coId);
    const QImage picture = pick->image();
    // Must be read before the new picture is set; both failure paths hand it to restore().
    const QImage old = m_backImage->image();
    m_backImage->setImage(picture);
    // Whatever shows the current address shows the new picture meanwhile.
    const QString current = m_imageData ? m_imageData->photo : QString();
    // A header without an address has no cache entry to replace.
    if (!current.isEmpty())
        QVRFileCache::shareCache().storeImageToMemory(picture, current);
    QPointer<WeiboHeadView> self(this);
    upload->uploadUnknownFile(QVariant::fromValue(pick), param, 0,
                              [self, old, picture](bool success, const PelmoFileModelPtr &file, const QVRResponsePtr &) {
        if (!self)
            return;
        // Looked up only now, since the main module may have gone while the upload ran. A missing
        // network module counts as a failed upload and brings the old picture back.
        const auto network = PelmoMainModule::mainModule() ? PelmoMainModule::mainModule()->networkModule() : nullptr;
        if (!success || !file || !network) {
            // An upload that failed hands over no answer, so no text shows.
            self->restore(old, QString());
            return;
        }
        // The second request refers to the uploaded file by its id alone; the picture is not sent
        // again.
        auto set = ServiceParam::param(self->tagForSetPhoto(), self->m_coId);
        set->put(QStringLiteral("fileId"), file->id);
        network->baseNetworkTask(
            set,
            [self, picture](const QVRResponsePtr &response) {
                if (!self)
                    return;
                const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
                const auto record = answer ? RecordJson::decode<WeiboHeadImageData>(answer->object) : nullptr;
                if (!record || !self->m_imageData)
                    return;
                // The record takes the server's new address and is saved, so the next
                // configuration() with it loads the new cover.
                self->m_imageData->photo = record->photo;
                self->m_imageData->updateToStorage();
                // The picked picture is encoded here and filed under its new address, without
                // fetching it from the server.
                QByteArray jpeg;
                QBuffer buffer(&jpeg);
                buffer.open(QIODevice::WriteOnly);
                picture.save(&buffer, "JPEG", 100);
                if (!record->photo.isEmpty())
                    QVRFileCache::shareCache().storeFile(jpeg, record->photo);
            },
            [self, old](const QVRResponsePtr &error) {
                // An error of another response type has no message, so the old picture returns
                // without a toast.
                const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
                if (self)
                    self->restore(old, answer ? answer->msg : QString());
            });
    });
}

void WeiboHeadView::restore(const QImage &old, const QString &message)
{
    // Undoes both steps of picked(): the picture on the header and the one put in the memory cache
    // under the current address.
    m_backImage->setImage(old);
    const QString current = m_imageData ? m_imageData->photo : QString();
    if (!current.isEmpty())
        QVRFileCache::shareCache().storeImageToMemory(old, current);
    // The toast goes to the key window when there is one, otherwise to the header itself.
    if (!message.isEmpty())
        ProgressHUD::showToast(Window::keyWindow() ? static_cast<QWidget *>(Window::keyWindow()) : this, message);
}
