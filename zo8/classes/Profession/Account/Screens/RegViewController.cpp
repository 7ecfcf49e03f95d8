/*
 * Collects a phone number and the consent to the agreement, then asks the server for a
 * verification code. btNextClick is the centre: it checks the input, keeps the number in m_mobile
 * and sends request 101. Success leads straight to the "Vcode" segue, the answer kCodeAlreadySent
 * leads there through an alert, and any other failure ends in a toast. prepareForSegue then passes
 * m_mobile to the next screen, so the number has to be stored before a segue starts.
 */
#include "RegViewController.h"

#include "AccountScreenSupport.h"

#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Utils/RegexUtil.h"
#include "Profession/Account/UserModule.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"

#include "Foundation/NSStrUtil.h"

#include "foundation/UserDefaults.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/TextField.h"
#include "utils/ChosenFontScale.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The agreement check box: an empty or a ticked rounded square.
QPixmap checkImage(bool ticked)
{
    // The pixmap has 36x36 real pixels, but a ratio of 2 lets the painting below use 18x18
    // coordinates and stay sharp on dense displays.
    QPixmap pixmap(QSize(18, 18) * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0x44, 0xAD, 0xFF);
    painter.setPen(QPen(ticked ? blue : QColor(0xAA, 0xAA, 0xAA), 1.2));
    painter.setBrush(ticked ? blue : QColor(Qt::white));
    // The inset of 1 on each side leaves room for the 1.2 wide outline, half of which falls
    // outside the rectangle.
    painter.drawRoundedRect(QRectF(1, 1, 16, 16), 3, 3);
    if (ticked) {
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(4.5, 9), QPointF(7.5, 12), QPointF(13.5, 5.5)}));
    }
    return pixmap;
}

bool isElevenDigits(const QString &text)
{
    // Not the shared number test: it lets any character stand between two
    // digit runs, and a phone number is digits only.
    if (text.size() != 11)
        return false;
    // An explicit range, because QChar::isDigit would also accept digits of other scripts, such as
    // the full-width "１".
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

}  // namespace

RegViewController::RegViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("RegViewController"));
}

RegViewController::~RegViewController() = default;

QString RegViewController::agreementUrl()
{
    // On the server the member talks to, as the other web pages: a fixed
    // address showed an error page on every other server.
    return PelmoBaseRequestConfiguration::baseURL() + QStringLiteral("/m/agreement.html");
}

bool RegViewController::isRememberableMobile(const QString &name)
{
    // The groups take 130 to 139, 150 to 159 without 154, and 180 to 189 without 183 and 184,
    // followed by eight digits: "15012345678" fits, "15412345678" does not. This decides only what
    // is prefilled; btNextClick accepts any eleven digits.
    return RegexUtil::regex(QStringLiteral("(\\(86\\))?(13[0-9]|15[0-35-9]|18[0125-9])\\d{8}"), name);
}

void RegViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("注册"));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(15, 25, 15, 20);
    root->setSpacing(0);
    root->addWidget(AccountScreenSupport::makeLabel(this, QStringLiteral("请输入你的手机号码，我们将发送验证码到这个号码"), 14));
    root->addSpacing(12);
    m_etPhone = AccountScreenSupport::makeField(this, QStringLiteral("手机号码"), QStringLiteral("etPhone"));
    m_etPhone->setKeyboardType(TextField::KeyboardType::NumberPad);
    // Leaves room for more than eleven characters, so a number typed with spaces is not cut short
    // but refused by btNextClick: "139 1234 5678" has 13 characters.
    m_etPhone->setMaxLength(20);
    // The return key takes the same path as the button, so the consent and number checks apply to
    // both.
    m_etPhone->setReturnHandler([this] { btNextClick(); });
    root->addWidget(m_etPhone);
    root->addSpacing(14);

    auto *consent = new QHBoxLayout();
    consent->setSpacing(4);
    m_btCheck = new Button(this);
    m_btCheck->setObjectName(QStringLiteral("btCheck"));
    m_btCheck->setContentEdgeInsets(QMargins(0, 0, 0, 0));
    // Both images are tied to button states, so ivCheckClick only has to flip the selection to
    // change the picture.
    m_btCheck->setImage(checkImage(false), Button::Normal);
    m_btCheck->setImage(checkImage(true), Button::Selected);
    m_btCheck->setFixedSize(26, 26);
    m_btCheck->setAction([this] { ivCheckClick(); });
    consent->addWidget(m_btCheck);
    consent->addWidget(AccountScreenSupport::makeLabel(this, QStringLiteral("我已阅读并同意"), 13));
    auto *policy = AccountScreenSupport::makeTextButton(this, QStringLiteral("《用户协议》"), QStringLiteral("btnProlicy"));
    QFont small;
    small.setPixelSize(ChosenFontScale::rounded(13));
    policy->setTitleFont(small);
    policy->setAction([this] { btnProlicyClick(); });
    consent->addWidget(policy);
    consent->addStretch(1);
    root->addLayout(consent);
    root->addSpacing(20);

    m_btNext = AccountScreenSupport::makeBigButton(this, QStringLiteral("下一步"), QStringLiteral("btNext"));
    m_btNext->setAction([this] { btNextClick(); });
    root->addWidget(m_btNext);
    root->addSpacing(14);

    auto *server = new QHBoxLayout();
    server->addWidget(AccountScreenSupport::makeLabel(this, QStringLiteral("服务器："), 13, QColor(0x99, 0x99, 0x99)));
    m_btnServerSelect = AccountScreenSupport::makeTextButton(this, QStringLiteral("公有云"), QStringLiteral("btnServerSelect"));
    m_btnServerSelect->setTitleFont(small);
    m_btnServerSelect->setAction([this] { btnServerSelectAction(); });
    server->addWidget(m_btnServerSelect);
    server->addStretch(1);
    root->addLayout(server);

    // The QQ area of the design; kept and always hidden.
    m_qqLoginbackView = new QWidget(this);
    m_qqLoginbackView->setObjectName(QStringLiteral("qqLoginbackView"));
    root->addWidget(m_qqLoginbackView);
    root->addStretch(1);

    AccountScreenSupport::endEditingOnBackgroundTap(this, [this] { bgClick(); });

    // The order sets the priority: a number handed in through the mobile property is shown first,
    // and a remembered name replaces it if it looks like a mobile number. The property is read
    // into the field only here, so it must be set before the view loads.
    m_etPhone->setText(m_mobile);
    AccountScreenSupport::setBackground(this);
    UIViewControllerPelmo::setBackButton(this);
    const QString remembered = UserModule::rememberedName();
    if (isRememberableMobile(remembered))
        m_etPhone->setText(remembered);
    m_qqLoginbackView->hide();
}

void RegViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Read on every appearance rather than once in viewDidLoad, so the label is right after the
    // user returns from the server selection.
    const bool privateServer = UserDefaults::standardUserDefaults().boolForKey(UserDefaultsKeyManager::getServerSelectkey());
    m_btnServerSelect->setTitle(privateServer ? QStringLiteral("私有云") : QStringLiteral("公有云"));
}

void RegViewController::ivCheckClick()
{
    // The selected state is the only record of the consent; btNextClick reads it from the button.
    m_btCheck->setSelected(!m_btCheck->isSelected());
}

void RegViewController::btnProlicyClick()
{
    ViewController *page = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("PrivicyViewController"));
    if (!page)
        return;
    // The address is worked out at the tap, so it follows a server chosen in the meantime, and it
    // is set before the page is pushed.
    page->setProperty("url", agreementUrl());
    AccountScreenSupport::push(this, page);
}

void RegViewController::bgClick()
{
    m_etPhone->resignFirstResponder();
}

void RegViewController::btnServerSelectAction()
{
    AccountScreenSupport::push(this, ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ServerSelectViewController")));
}

void RegViewController::btNextClick()
{
    // Runs before the checks, so the flag is reset even when the input is then refused.
    AccountScreenSupport::setOtherLogin(false);
    // Consent, empty field and digits are checked in this order, and the first failure returns, so
    // the user sees one toast at a time and nothing is sent.
    if (!m_btCheck->isSelected()) {
        AccountScreenSupport::toast(this, AccountScreenSupport::localText(QStringLiteral("tip_agree_privicy")));
        return;
    }
    const QString phone = m_etPhone->text();
    if (!NSStrUtil::notEmptyOrNull(phone)) {
        AccountScreenSupport::toast(this, AccountScreenSupport::localText(QStringLiteral("tip_phonenum_null")));
        return;
    }
    if (!isElevenDigits(phone)) {
        AccountScreenSupport::toast(this, AccountScreenSupport::localText(QStringLiteral("tip_phonenum_illegal")));
        return;
    }
    // Stored only once the number has passed the checks; prepareForSegue takes it from here, not
    // from the field, which the user may edit while the request runs.
    m_mobile = phone;
    auto param = ServiceParam::param(101);
    param->put(QStringLiteral("phoneNo"), phone);
    param->put(QStringLiteral("pushType"), AccountScreenSupport::pushType());
    // Each handler has to take the indicator down again before it does anything else on the
    // screen.
    ProgressHUD::showHUDAddedTo(this, true);
    // The screen may be gone when the answer comes, so every handler tests this pointer first.
    QPointer<RegViewController> self(this);
    AccountScreenSupport::send(
        param, nullptr,
        [self, phone](const QVRResponsePtr &) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            self->performSegue(QStringLiteral("Vcode"), self->m_btNext);
            UserDefaults &defaults = UserDefaults::standardUserDefaults();
            // Only a successful answer stores the number; the alert path below moves on without
            // doing so.
            defaults.setString(UserDefaultsKeyManager::getPeilmoNamekey(), phone);
            defaults.synchronize();
        },
        [self](const QVRResponsePtr &result) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            const QString message = AccountScreenSupport::failureMessage(result);
            // The cast gives null for a missing result or another response type, and both then end
            // in the toast. The code arrives as text: " -251 " is trimmed and matches, while text
            // that is no number becomes 0 and does not.
            auto response = std::dynamic_pointer_cast<PelmoResponseModel>(result);
            if (response && response->ret.trimmed().toInt() == kCodeAlreadySent) {
                auto *alert = new AlertView(QStringLiteral("提示"), message, QStringLiteral("确定"));
                alert->setProperty("tag", kLeadOnAlertTag);
                // The alert outlives this handler, so its own handler tests the pointer again.
                alert->setHandler([self](int index, const QString &) {
                    if (self)
                        self->alertViewClickedButtonAtIndex(kLeadOnAlertTag, index);
                });
                alert->show(self->window());
                return;
            }
            AccountScreenSupport::toast(self, message);
        });
}

void RegViewController::alertViewClickedButtonAtIndex(int tag, int buttonIndex)
{
    // The button index does not matter: closing the alert through its handler leads to step 2, and
    // only the tag is compared.
    Q_UNUSED(buttonIndex)
    if (tag == kLeadOnAlertTag)
        performSegue(QStringLiteral("Vcode"), m_btNext);
}

void RegViewController::prepareForSegue(const Segue &segue, QObject *sender)
{
    BaseViewController::prepareForSegue(segue, sender);
    ViewController *destination = segue.destination;
    if (!destination)
        return;
    // setProperty on an undeclared name would quietly add a dynamic property, so the meta object
    // is asked first. This lets one method serve different destinations: a screen declaring only
    // "mobile" gets just the number.
    if (destination->metaObject()->indexOfProperty("mobile") >= 0)
        destination->setProperty("mobile", m_mobile);
    if (destination->metaObject()->indexOfProperty("url") >= 0)
        destination->setProperty("url", agreementUrl());
}
