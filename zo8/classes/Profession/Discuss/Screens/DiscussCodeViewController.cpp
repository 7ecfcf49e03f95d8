/*
 * Shows a card with the discussion's logo, title and a code image drawn from text the server
 * sends, and lets the member save or share it. viewDidLoad builds the card, lays it out and then
 * requests the code. A usable answer fills the image, sets m_isSuccess and adds the share button;
 * holding the card checks that flag before it offers saving. The discussion has to be set before
 * viewDidLoad, which reads it for the title, the logo and the request.
 */
#include "DiscussCodeViewController.h"

#include "DiscussScreenSupport.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Discuss/DiscussGroupLogo.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Public/CardAlbumSave.h"
#include "Profession/Public/PelmoQRCodeTool.h"
#include "Profession/Public/ShareUtil.h"
#include "utils/ChosenFontScale.h"
#include "component/control/attach/QVRGrouplogoImageView.h"
#include "services/ShareClient.h"

#include "foundation/UserDefaults.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/PressHold.h"
#include "ui/UIStyle.h"

#include <QBuffer>
#include <QEvent>
#include <QPointer>
#include <QMouseEvent>

using namespace DiscussScreenSupport;

DiscussCodeViewController::DiscussCodeViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(QStringLiteral("DiscussCodeViewController"));
}

DiscussCodeViewController::~DiscussCodeViewController() = default;

void DiscussCodeViewController::setDiscussValue(const QVariant &value)
{
    m_discuss = unwrap(value);
}

QVariant DiscussCodeViewController::discussValue() const
{
    return wrap(m_discuss);
}

void DiscussCodeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("会议二维码"));
    // The selector names this class, so the blue does not spread to the child widgets.
    setStyleSheet(QStringLiteral("DiscussCodeViewController{background:#009FF0;}"));

    m_backView = new QWidget(this);
    m_backView->setObjectName(QStringLiteral("discussCard"));
    // A plain child widget paints its palette's window colour only with this on; otherwise the
    // blue behind would show through the card.
    m_backView->setAutoFillBackground(true);
    QPalette white = m_backView->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_backView->setPalette(white);
    m_mLog = new QVRGrouplogoImageView(QSize(56, 56), m_backView);
    m_mLog->setGeometry(20, 20, 56, 56);
    m_name = new Label(m_backView);
    m_name->setNumberOfLines(0);
    m_name->setTextFont(ChosenFontScale::font(16));
    m_codeImage = new ImageView(m_backView);
    if (m_discuss)
        m_name->setText(m_discuss->getFullTitle());
    layoutCard();
    m_backView->installEventFilter(this);
    m_pressTimer = new PressHold(700, [this] { loogTap(true); }, this);

    loadFaceAsk();
    if (m_discuss)
        m_mLog->showIcon(std::make_shared<DiscussGroupLogo>(m_discuss));
}

void DiscussCodeViewController::layoutCard()
{
    // A resize can arrive before viewDidLoad has built the card.
    if (!m_backView)
        return;
    // 20 points from the screen's sides (335 wide on a 375-point screen);
    // the title's box holds two lines at the chosen size, or as many as the
    // title takes while the card stays inside the screen, and the code moves
    // down by what it grew.
    const int cardWidth = qMax(kCodeSide + 2 * kCodeMargin, width() - 2 * 20);
    // The title starts at 90, clear of the logo that ends at 76, and stops 15 before the card's
    // edge: a card 335 wide leaves it 230.
    const int nameWidth = cardWidth - 90 - 15;
    const int lineHeight = m_name->fontMetrics().lineSpacing();
    const int below = 24 + kCodeSide + 40;
    // Takes off the card's top (30), the title's offset in it (20), all that lies under the title,
    // and 10 left free below the card. A height of 667 with below at 300 leaves 307. On a low
    // screen the first value keeps the normal title box.
    const int room = qMax(ChosenFontScale::holdingSameLines(56, 16), height() - 30 - 20 - below - 10);
    const int fittingLines = qMax(2, room / qMax(1, lineHeight));
    // Lifts the limit an earlier layout may have set, so that the whole title is measured.
    m_name->setNumberOfLines(0);
    int needed = m_name->text().isEmpty() ? 0 : m_name->heightForWidth(nameWidth);
    // A title too tall for the room is cut to whole lines: with room 307 and lines of 20, 15 lines
    // fit and take 300.
    if (needed > room) {
        m_name->setNumberOfLines(fittingLines);
        needed = fittingLines * lineHeight;
    }
    const int nameHeight = qMax(ChosenFontScale::holdingSameLines(56, 16), needed);
    const int codeTop = 20 + nameHeight + 24;
    m_name->setGeometry(90, 20, nameWidth, nameHeight);
    m_codeImage->setGeometry((cardWidth - kCodeSide) / 2, codeTop, kCodeSide, kCodeSide);
    m_backView->setGeometry(20, 30, cardWidth, codeTop + kCodeSide + 40);
}

void DiscussCodeViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutCard();
}

void DiscussCodeViewController::loadFaceAsk()
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    // Returning here leaves m_isSuccess false and adds no share button, so the card stays without
    // a code.
    if (!network || !m_discuss)
        return;
    auto param = ServiceParam::param(kCodeCode);
    param->put(QStringLiteral("mid"), me());
    param->put(QStringLiteral("dId"), m_discuss->dId);
    // Built from member and discussion, so each pair has its own stored image; the callback takes
    // a copy of the key.
    const QString key = UserDefaultsKeyManager::getDiscussCodeImageKey(me(), m_discuss->dId);
    QPointer<DiscussCodeViewController> self(this);
    network->baseNetworkTask(
        param,
        [self, key](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const QString text = answer ? answer->object.toString() : QString();
            // Drawn at the image view's current width, which is why layoutCard has to run before
            // the request is sent.
            const QImage code = PelmoQRCodeTool::makeQrCodeImage(text, self->m_codeImage->width());
            // An empty or undrawable answer stops before anything is stored or the flag is set, so
            // saving stays refused.
            if (text.isEmpty() || code.isNull())
                return;
            self->m_codeImage->setImage(code);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            code.save(&buffer, "PNG");
            UserDefaults::standardUserDefaults().setObject(key, png);
            UserDefaults::standardUserDefaults().synchronize();
            self->m_isSuccess = true;
            // Added only now, so the button cannot share a card that has no code yet.
            UIViewControllerPelmo::setRightBtn(self, QStringLiteral("分享"), [self] {
                if (self)
                    self->shareExternal();
            });
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                toast(self, serverMessage(error));
        });
}

bool DiscussCodeViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_backView) {
        // A press starts the hold and a release stops it, so a short click offers nothing. The
        // event still goes on to the base filter and is not swallowed here.
        if (event->type() == QEvent::MouseButtonPress)
            m_pressTimer->start(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        else if (event->type() == QEvent::MouseButtonRelease)
            m_pressTimer->stop();
    }
    return BaseViewController::eventFilter(watched, event);
}

void DiscussCodeViewController::loogTap(bool began)
{
    if (!began)
        return;
    // Without this check a card with an empty code area could be saved.
    if (!m_isSuccess) {
        toast(this, QStringLiteral("二维码加载失败无法保存图片~"));
        return;
    }
    CardAlbumSave::offer(this, m_backView);
}

void DiscussCodeViewController::shareExternal()
{
    // Renders the card as it is laid out at this moment, with logo, title and code on white.
    const QImage card = PelmoQRCodeTool::convertViewToImage(m_backView);
    const QString text = QStringLiteral("佩莫 分享了一个二维码");
    // ShareUtil comes first when there is an instance; ShareClient is the fallback, and without
    // either nothing happens.
    if (ShareUtil *util = ShareUtil::instance()) {
        util->shareToExtra(text, card, QUrl(), text, this);
        return;
    }
    const auto client = ShareClient::shared();
    if (!client)
        return;
    QPointer<DiscussCodeViewController> self(this);
    client->share(ShareClient::WeChat, text, card, [self](const QString &error) {
        // An empty error text shows nothing, and the pointer check covers a screen closed while
        // sharing was under way.
        if (self && !error.isEmpty())
            toast(self, error);
    });
}
