/*
 * Shows a card with a QR code, for a company or for the user, and lets it be saved or shared.
 * viewDidLoad builds the card, then takes a company code from UserDefaults or asks the network for
 * one; a personal code is always requested. Both ways end in showCode, which sets m_isSuccess and
 * adds the share button. Holding the card leads to loogTap, which offers saving only once
 * m_isSuccess is set. layoutCard has to run again after the number changes, because its width
 * moves everything below.
 */
#include "QRCodeViewController.h"
#include "CardAlbumSave.h"

#include "PelmoQRCodeTool.h"
#include "PublicImages.h"
#include "ShareUtil.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Image/CacheImageView.h"
#include "Core/Model/Account/UserInfoData.h"
#include "Core/Hub/UserModuleProtocol.h"
#include "Core/Model/Account/UserInfoData.h"
#include "Core/Model/Company/CoInfoData.h"

#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/PressHold.h"
#include "ui/ProgressHUD.h"
#include "utils/ChosenFontScale.h"

#include <QApplication>
#include <QBuffer>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPointer>

namespace {

// A missing response gives an empty text, so the failure handler can pass on whatever it got.
QString errorText(const QVRResponsePtr &response)
{
    return response ? response->getErrorObject().toString() : QString();
}

} // namespace

QRCodeViewController::QRCodeViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(QStringLiteral("QRCodeViewController"));
}

QRCodeViewController::~QRCodeViewController() = default;

QString QRCodeViewController::coId() const
{
    // A value of spaces counts as unset and falls back to the hub's company; a set one is returned
    // untrimmed.
    return !m_mCoId.trimmed().isEmpty() ? m_mCoId : PelmoMainModule::mainModule()->coId();
}

void QRCodeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setStyleSheet(QStringLiteral("QRCodeViewController{background:#F0F1F5;}"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF0, 0xF1, 0xF5));
    setPalette(palette);

    // The card is a widget of its own because saving and sharing take just this view, without the
    // rest of the screen.
    m_backView = new QWidget(this);
    m_backView->setObjectName(QStringLiteral("qrCard"));
    m_backView->setAutoFillBackground(true);
    QPalette white = m_backView->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_backView->setPalette(white);
    m_mLog = new ImageView(m_backView);
    m_name = new Label(m_backView);
    m_code = new Label(m_backView);
    m_code->setTextColor(QColor(0x88, 0x88, 0x88));
    m_codeImage = new ImageView(m_backView);
    m_pelmoImage = new ImageView(m_backView);
    m_pelmoImage->setStyleSheet(QStringLiteral("border:2px solid white;border-radius:5px;"));
    m_pelmoImage->hide();  // shown over the code once it is there
    m_codeLab = new Label(m_backView);
    m_codeLab->setTextAlignment(Qt::AlignCenter);
    m_codeLab->setNumberOfLines(2);
    m_codeLab->setWordWrap(true);
    m_codeLab->setTextColor(QColor(0x88, 0x88, 0x88));
    // Runs once all the views exist, since layoutCard checks only m_backView. It must also come
    // before a request, as askCode sizes the code by the width of m_codeImage.
    layoutCard();
    m_backView->installEventFilter(this);
    m_pressTimer = new PressHold(700, [this] { loogTap(true); }, this);

    PelmoMainModule *hub = PelmoMainModule::mainModule();
    // Any text that is not blank selects the company card, even "0".
    if (!m_isCo.trimmed().isEmpty()) {
        navigationItem()->setTitle(QStringLiteral("企业二维码"));
        m_codeLab->setText(QStringLiteral("长按保存图片"));
        // askCode stores under a key made from the same mid and coId, so a code saved once is
        // found here the next time.
        const QString key = UserDefaultsKeyManager::getCoCodeImageKey(hub->mid(), coId());
        QImage cached;
        // With nothing stored the bytes are empty and the image stays null, which leads to the
        // request below. A stored code is shown without asking the network.
        cached.loadFromData(UserDefaults::standardUserDefaults().objectForKey(key).toByteArray(), "PNG");
        if (!cached.isNull())
            showCode(cached);
        else
            loadFaceAsk();
        const QImage placeholder = publicImage(QStringLiteral("icon-120"));
        const auto company = hub->getCoInfoByCoId(coId());
        // The same logo goes to the card's corner and over the middle of the code; the placeholder
        // stands in when there is no address for it.
        for (ImageView *view : {m_pelmoImage, m_mLog}) {
            if (company && !company->coLogo.isEmpty())
                CacheImageView::setImageWithURL(view, company->coLogo + QStringLiteral("&th=4"), placeholder);
            else
                view->setImage(placeholder);
        }
        std::shared_ptr<CoInfoData> stored;
        if (QVRDBHelper *db = hub->dbModule())
            stored = db->searchSingle<CoInfoData>(QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {hub->mid(), coId()}));
        // The database row comes first and the hub's copy fills in when there is no database or no
        // row. With neither, name and number stay empty.
        if (!stored)
            stored = company;
        if (stored) {
            m_name->setText(stored->coName);
            m_code->setText(QStringLiteral("企业佩莫号: %1").arg(stored->coNo));
            layoutCard();
        }
    } else {
        navigationItem()->setTitle(QStringLiteral("二维码名片"));
        m_codeLab->setText(QStringLiteral("扫一扫上面的二维码图案，加我%1").arg(QStringLiteral("佩莫")));
        // The code and the profile are asked for separately and may arrive in either order; each
        // fills only its own views.
        loadPeopleFaceAsk();
        if (const auto users = hub->userModuleProtocol()) {
            QPointer<QRCodeViewController> self(this);
            users->loadUserInfo([self](const UserInfoDataPtr &profile) {
                // The screen may have been closed before the profile arrives, and the profile
                // itself may be null.
                if (!self || !profile)
                    return;
                self->m_name->setText(profile->mName);
                self->m_code->setText(QStringLiteral("佩莫号: %1").arg(profile->mNo));
                self->layoutCard();
                const QImage placeholder = publicImage(QStringLiteral("people"));
                for (ImageView *view : {self->m_pelmoImage, self->m_mLog}) {
                    if (!profile->mLogo.isEmpty())
                        CacheImageView::setImageWithURL(view, profile->mLogo + QStringLiteral("&th=4"), placeholder);
                    else
                        view->setImage(placeholder);
                }
            });
        }
    }
}

void QRCodeViewController::loadFaceAsk() { askCode(387, true); }
void QRCodeViewController::loadPeopleFaceAsk() { askCode(322, false); }

void QRCodeViewController::askCode(int itype, bool company)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto net = hub->networkModule();
    // Nothing is reported here, but m_isSuccess stays false, so holding the card still shows the
    // failure text.
    if (!net)
        return;
    // Only the company request carries coId; both send the user's mid.
    auto param = company ? ServiceParam::param(itype, coId()) : ServiceParam::param(itype);
    param->put(QStringLiteral("mid"), hub->mid());
    // Worked out now and not in the answer, so the code is filed under the user and company it was
    // requested for, even if the hub has changed since.
    const QString key = UserDefaultsKeyManager::getCoCodeImageKey(hub->mid(), coId());
    QPointer<QRCodeViewController> self(this);
    net->baseNetworkTask(
        param,
        [self, company, key](const QVRResponsePtr &response) {
            if (!self)
                return;
            // A null response or one of another type gives an empty text and ends in the failure
            // message.
            auto *answer = dynamic_cast<PelmoResponseModel *>(response.get());
            const QString text = answer ? answer->object.toString() : QString();
            const QImage code = PelmoQRCodeTool::makeQrCodeImage(text, self->m_codeImage->width());
            if (text.isEmpty() || code.isNull()) {
                ProgressHUD::showToast(self, QStringLiteral("二维码加载失败"));
                return;
            }
            // Only the company code is stored, since only the company branch of viewDidLoad reads
            // one back.
            if (company) {
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                code.save(&buffer, "PNG");
                UserDefaults::standardUserDefaults().setObject(key, png);
                UserDefaults::standardUserDefaults().synchronize();
            }
            self->showCode(code);
        },
        [self](const QVRResponsePtr &response) {
            if (self)
                ProgressHUD::showToast(self, errorText(response));
        });
}

void QRCodeViewController::showCode(const QImage &code)
{
    m_codeImage->setImage(code);
    m_pelmoImage->show();
    m_pelmoImage->raise();
    // From here on holding the card offers to save it; after a failed request there is neither
    // that nor a share button.
    m_isSuccess = true;
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("分享"), [this] { shareExternal(); });
}

void QRCodeViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutCard();
}

void QRCodeViewController::layoutCard()
{
    // A resize can arrive before viewDidLoad has built the card.
    if (!m_backView)
        return;
    // Leaves 20 on each side but keeps at least 10 around the code. A window 375 wide gives 335,
    // unless kCodeSide + 20 is more.
    const int w = qMax(kCodeSide + 20, width() - 40);
    // The name and number lines grow with the chosen size, into the room
    // above the code; a number too wide for its line (a narrow window, a
    // large size) takes a second, and what follows moves down by it.
    const int nameHeight = ChosenFontScale::grown(26, 17);
    const QFontMetrics codeFont(m_code->font());
    // At w = 335 the number has 230 to itself. One that is 240 wide takes two lines, and with a
    // line spacing of 20 the card grows by 20 and the code, its logo and the hint move down by 20.
    const int codeLines = codeFont.horizontalAdvance(m_code->text()) > w - 105 ? 2 : 1;
    const int below = (codeLines - 1) * codeFont.lineSpacing();
    m_backView->setGeometry(20, 30, w, 420 + below);
    m_mLog->setGeometry(20, 20, 56, 56);
    m_name->setGeometry(90, 22, w - 105, nameHeight);
    m_code->setNumberOfLines(codeLines);
    m_code->setWordWrap(codeLines > 1);
    // At least its font's whole line, so that descenders ("g") are not cut.
    m_code->setGeometry(90, 24 + nameHeight, w - 105,
                        qMax(ChosenFontScale::grown(22, 17), codeFont.height()) + below);
    m_codeImage->setGeometry((w - kCodeSide) / 2, 96 + below, kCodeSide, kCodeSide);
    // Shares the code's top and is inset by half the difference of their sides, so the logo stays
    // centred on the code.
    m_pelmoImage->setGeometry((w - 48) / 2, 96 + below + (kCodeSide - 48) / 2, 48, 48);
    // One line at the standard size; a larger one takes the card's room for
    // a second.
    const int hintLine = QFontMetrics(m_codeLab->font()).height();
    // At a larger size a hint line of 24 gives a box of 48; one of 18 would need only 36 and keeps
    // the 40.
    m_codeLab->setGeometry(10, 350 + below, w - 20, ChosenFontScale::factor() > 1 ? qMax(40, 2 * hintLine) : 40);
}

bool QRCodeViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_backView) {
        // The hold is timed from the press and told where it began; a release before the time is
        // up cancels it.
        if (event->type() == QEvent::MouseButtonPress)
            m_pressTimer->start(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        else if (event->type() == QEvent::MouseButtonRelease)
            m_pressTimer->stop();  // a press that ends early does nothing
    }
    // The result is left to the base class, so watching the press does not by itself take the
    // event from the card.
    return BaseViewController::eventFilter(watched, event);
}

void QRCodeViewController::loogTap(bool began)
{
    if (!began)
        return;
    // Without a code the card would be saved with an empty square, so only a message is shown.
    if (!m_isSuccess) {
        ProgressHUD::showToast(this, QStringLiteral("二维码加载失败无法保存图片~"));
        return;
    }
    CardAlbumSave::offer(this, m_backView);
}

void QRCodeViewController::shareExternal()
{
    // Pictures the card as it stands, with name, number and hint. The button that leads here is
    // added by showCode, so the code is on it by then.
    const QImage card = PelmoQRCodeTool::convertViewToImage(m_backView);
    ShareUtil *util = ShareUtil::instance();
    if (!util) {
        Log::warning(QStringLiteral("No share utility installed; nothing shared"));
        return;
    }
    const QString text = QStringLiteral("佩莫 分享了一个二维码");
    // No link goes along: the QUrl is empty, and the same text fills both text arguments.
    util->shareToExtra(text, card, QUrl(), text, this);
}
