/*
 * Turns a QR code, from camera frames or a picked photo, into a screen, a browser page or an
 * alert. frameArrived crops each accepted frame and decodes it on a serial queue; reportScanResult
 * takes the text back on the main thread and hands it to AVCodeUrl, which the album path calls
 * directly. The server's answer then goes to AVCodeScanResultAction, or to AVCodeScanUnFail when
 * it names nothing. Two flags hold back repeats: m_decoding covers one decode, m_lastResut the
 * time from an accepted text to the server's reply. m_source stays null when there is no usable
 * camera, so its users test it first.
 */
#include "ZTAvScanViewController.h"

#include "PelmoQRCodeTool.h"
#include "ZTAvScanView.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVREventBlockAlertView.h"
#include "UIKit/QVRImageSelectResult.h"
#include "component/control/media/QVRSingleImageSelectTools.h"

#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "services/ScanFrameSource.h"
#include "ui/AlertView.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/Window.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>

namespace {

// The answer's object may be a ready map or JSON text; both come out as a map. Another response
// type, or text that does not parse, gives an empty map, which callers read as "nothing found".
QVariantMap objectOf(const QVRResponsePtr &response)
{
    auto *answer = dynamic_cast<PelmoResponseModel *>(response.get());
    if (!answer)
        return {};
    if (answer->object.typeId() == QMetaType::QVariantMap)
        return answer->object.toMap();
    return QJsonDocument::fromJson(answer->object.toString().toUtf8()).object().toVariantMap();
}

// Does for the answer's list what objectOf does for its object, with an empty list as the
// fallback.
QVariantList listOf(const QVRResponsePtr &response)
{
    auto *answer = dynamic_cast<PelmoResponseModel *>(response.get());
    if (!answer)
        return {};
    if (answer->list.typeId() == QMetaType::QVariantList)
        return answer->list.toList();
    return QJsonDocument::fromJson(answer->list.toString().toUtf8()).array().toVariantList();
}

} // namespace

ZTAvScanViewController::ZTAvScanViewController(QWidget *parent)
    : BaseViewController(parent), m_decoding(std::make_shared<std::atomic<bool>>(false))
{
    setObjectName(QStringLiteral("ZTAvScanViewController"));
}

ZTAvScanViewController::~ZTAvScanViewController()
{
    // The source is a child of this screen and is deleted by the QObject destructor after this
    // body, so it still exists here.
    if (m_source)
        m_source->stop();
}

// Created on first use. viewDidLoad asks for it only once a camera is found, so the member can
// still be null in resizeEvent.
ZTAvScanView *ZTAvScanViewController::avScanView()
{
    if (!m_avScanView) {
        m_avScanView = new ZTAvScanView(this);
        m_avScanView->setGeometry(rect());
    }
    return m_avScanView;
}

QRect ZTAvScanViewController::cropRect() const
{
    // The frame the overlay draws; the camera reads exactly what the user aims at.
    return QRect(width() / 2 - 100, height() / 2 - 120, 200, 200);
}

void ZTAvScanViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_lastResut = true;
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("扫一扫"));
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("相册"), [this] { albumImage(); });

    ScanFrameSource *source = ScanFrameSource::create();
    // The title and the "相册" button are already set, so without a camera the screen still reads
    // codes from photos.
    if (!source || !source->isAvailable()) {
        Log::debug(QStringLiteral("---%1----").arg(source ? source->errorString() : QString()));
        delete source;
        return;
    }
    m_source = source;
    m_source->setParent(this);
    m_queue = DispatchQueue::createSerial(QStringLiteral("ScanQRCodeQueue"));
    auto palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);
    m_preview = new ImageView(this);
    m_preview->setContentMode(ImageView::ContentMode::AspectFill);
    m_preview->setGeometry(rect());
    connect(m_source, &ScanFrameSource::frameReady, this, &ZTAvScanViewController::frameArrived);
    m_source->start();
    avScanView()->setDevice(m_source);
    // The preview and the overlay are siblings that both fill the view; the overlay has to stay on
    // top or the picture would cover it.
    avScanView()->raise();
}

void ZTAvScanViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    if (m_preview)
        m_preview->setGeometry(rect());
    if (m_avScanView)
        m_avScanView->setGeometry(rect());
}

// Starts the camera again when the user comes back from a pushed screen, since viewWillDisappear
// stopped it.
void ZTAvScanViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (m_source)
        m_source->start();
}

void ZTAvScanViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    if (m_source)
        m_source->stop();
}

// Shows every usable frame and passes some of them on for decoding. A null frame must leave at
// once, because the scale below divides by the frame's size.
void ZTAvScanViewController::frameArrived(const QImage &frame)
{
    // A frame that was on its way when the camera stopped is not read.
    if (frame.isNull() || !m_source || !m_source->isRunning())
        return;
    if (m_preview)
        m_preview->setImage(frame);
    // One frame read at a time; frames that come meanwhile are only shown.
    if (!m_lastResut || m_decoding->exchange(true))
        return;
    // The crop in the frame's pixels, as the preview fills the view.
    const double scale = std::max(double(width()) / frame.width(), double(height()) / frame.height());
    // The offsets are zero or negative: they are the part of the scaled picture that hangs over
    // the view's edge. For a 1920 x 1080 frame in a 400 x 800 view the scale is about 0.74, dx
    // about -511 and dy 0, so the crop at (100, 280) becomes about (825, 378) in the frame, 270
    // pixels on a side.
    const double dx = (width() - frame.width() * scale) / 2;
    const double dy = (height() - frame.height() * scale) / 2;
    const QRect crop = cropRect();
    // toAlignedRect rounds outwards and may step past the frame's edge; the intersection cuts that
    // off, as QImage::copy would fill it with blank pixels.
    const QRect inFrame = QRectF((crop.x() - dx) / scale, (crop.y() - dy) / scale, crop.width() / scale,
                                 crop.height() / scale)
                              .toAlignedRect()
                              .intersected(frame.rect());
    const QImage region = frame.copy(inFrame);
    QPointer<ZTAvScanViewController> self(this);
    // The worker holds its own share of the flag, so it can clear it even if the screen is
    // destroyed during the decode. The screen itself is reached through the QPointer, tested on
    // the main thread.
    auto decoding = m_decoding;
    m_queue->async([self, region, decoding] {
        const QString text = PelmoQRCodeTool::readQRCode(region);
        // Cleared before the text reaches the main thread, so a second frame may be decoded and
        // reported too; reportScanResult drops that one through m_lastResut.
        decoding->store(false);
        if (text.isEmpty())
            return;
        DispatchQueue::mainQueue()->async([self, text] {
            if (self)
                self->reportScanResult(text);
        });
    });
}

// m_lastResut is true while a new text is welcome. The first text of a burst lowers it and goes to
// the server; later ones stop the camera again and are dropped until AVCodeUrl raises it.
void ZTAvScanViewController::reportScanResult(const QString &text)
{
    if (m_source)
        m_source->stop();
    if (!m_lastResut)
        return;
    m_lastResut = false;
    AVCodeUrl(text);
}

// Reads the whole picture, not a crop. The camera keeps running until a code is found, so the
// "未发现二维码" alert has nothing to restart.
void ZTAvScanViewController::albumImage()
{
    auto tool = std::make_shared<QVRSingleImageSelectFromLibraryTool>();
    QPointer<ZTAvScanViewController> self(this);
    tool->operate(this, {}, [self](const QVariant &result) {
        if (!self)
            return;
        // A QVariant of another type yields a null pointer here, so an unexpected result ends
        // quietly like one without an image.
        const auto picked = result.value<std::shared_ptr<QVRImageSelectResult>>();
        if (!picked || picked->image().isNull())
            return;
        const QString text = PelmoQRCodeTool::readQRCode(picked->image());
        if (text.isEmpty()) {
            auto *alert = new AlertView(QString(), QStringLiteral("未发现二维码"), QStringLiteral("取消"));
            QVREventBlockAlertView::showWithBlock(alert, {});
            return;
        }
        if (self->m_source)
            self->m_source->stop();
        self->AVCodeUrl(text);
    });
}

void ZTAvScanViewController::AVCodeUrl(const QString &text)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto net = hub->networkModule();
    if (!net) {
        // reportScanResult has lowered the flag; left so, every later camera read would be
        // dropped.
        m_lastResut = true;
        return;
    }
    auto param = ServiceParam::param(2200);
    param->put(QStringLiteral("mid"), hub->mid());
    param->put(QStringLiteral("qrcode"), text);
    QPointer<ZTAvScanViewController> self(this);
    net->baseNetworkTask(
        param,
        [self, text](const QVRResponsePtr &response) {
            if (!self)
                return;
            const QVariantMap answer = objectOf(response);
            // A blank sId means the server does not know the code, and the scanned text itself is
            // used. A missing or non-numeric sType becomes 0 and takes the default branch, which
            // handles sId as plain text.
            if (!answer.value(QStringLiteral("sId")).toString().trimmed().isEmpty())
                self->AVCodeScanResultAction(answer, answer.value(QStringLiteral("sType")).toInt());
            else
                self->AVCodeScanUnFail(text);
            self->m_lastResut = true;
        },
        [self, text](const QVRResponsePtr &response) {
            if (!self)
                return;
            // The server's message, when not blank, replaces the scanned text. It takes the same
            // path, so a web address inside the message would be opened.
            if (auto *answer = dynamic_cast<PelmoResponseModel *>(response.get()))
                self->AVCodeScanUnFail(answer->msg.trimmed().isEmpty() ? text : answer->msg);
            self->m_lastResut = true;
        });
}

// Takes over the screen it is given: the navigation controller receives it, or it is deleted when
// there is none. Null is accepted, so callers need not test what the factory returned.
void ZTAvScanViewController::push(ViewController *screen)
{
    if (!screen)
        return;
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        delete screen;
}

void ZTAvScanViewController::AVCodeScanResultAction(const QVariantMap &answer, int sType)
{
    const QString sId = answer.value(QStringLiteral("sId")).toString();
    switch (sType) {
    case 1: {
        ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("CoInfoDetailViewController"));
        // Properties are set by name. QObject::setProperty does not stop on an unknown name but
        // adds a dynamic property, so a misspelling here would go unnoticed by the target screen's
        // own members.
        if (screen)
            screen->setProperty("coNo", sId);
        push(screen);
        return;
    }
    case 2: {
        ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("DiscussSearchViewController"));
        if (screen) {
            screen->setProperty("dId", sId);
            UIViewControllerPelmo::setCoId(screen, answer.value(QStringLiteral("coId")).toString());
        }
        push(screen);
        return;
    }
    // The sId is not used as the member id: it is the keyword of a second request, and the mid of
    // the first hit opens the screen. Further hits are ignored, and an empty list or a hit without
    // mid counts as no such user.
    case 3: {
        const auto net = PelmoMainModule::mainModule()->networkModule();
        if (!net)
            return;
        auto param = ServiceParam::param(1300);
        param->put(QStringLiteral("keyword"), sId);
        QPointer<ZTAvScanViewController> self(this);
        net->baseNetworkTask(
            param,
            [self](const QVRResponsePtr &response) {
                if (!self)
                    return;
                const QVariantList list = listOf(response);
                const QString mid = list.isEmpty() ? QString() : list.first().toMap().value(QStringLiteral("mid")).toString();
                if (mid.isEmpty()) {
                    self->AVCodeScanUnFail(QStringLiteral("用户不存在"));
                    return;
                }
                ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(
                    QStringLiteral("FriendDetailInfoViewController"));
                if (screen)
                    screen->setProperty("friendMid", mid);
                self->push(screen);
            },
            [](const QVRResponsePtr &response) {
                // Uses the key window and not this screen, so the toast can appear even after the
                // scanner is gone.
                const QString text = response ? response->getErrorObject().toString() : QString();
                if (Window *key = Window::keyWindow())
                    ProgressHUD::showToast(key, text);
            });
        return;
    }
    default:
        AVCodeScanUnFail(sId);
    }
}

// The match ends at white space, quotes, angle brackets, a closing bracket or Chinese punctuation,
// so a sentence running on after the address is left out. Only the first match is tested: if it
// fails strict parsing or has no host, the result is empty even when another address follows. The
// text comes back as written, not normalised.
QString ZTAvScanViewController::firstWebAddress(const QString &text)
{
    static const QRegularExpression web(QStringLiteral("https?://[^\\s<>\"'，。）)]+"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto match = web.match(text);
    if (!match.hasMatch())
        return QString();
    const QUrl url(match.captured(0), QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() ? match.captured(0) : QString();
}

// The common end for whatever opens no screen of its own: scanned text, an sId of another type, a
// server message or the "用户不存在" notice.
void ZTAvScanViewController::AVCodeScanUnFail(const QString &text)
{
    const QString address = firstWebAddress(text);
    if (!address.isEmpty()) {
        ViewController *browser = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("BrowseViewController"));
        if (browser)
            browser->setProperty("url", address);
        push(browser);
        return;
    }
    auto *alert = new AlertView(QStringLiteral("二维码扫描"), text, QStringLiteral("取消"));
    QPointer<ZTAvScanViewController> self(this);
    // The camera was stopped when the text was accepted and no screen change will restart it here,
    // so closing the alert does. The screen may be gone by then, hence the QPointer.
    QVREventBlockAlertView::showWithBlock(alert, [self](int, const QString &title) {
        if (self && self->m_source && title == QStringLiteral("取消"))
            self->m_source->start();
    });
}
