/*
 * Sends the entered code with the phone number as request 102 and moves on by the "VerifySuccess"
 * segue if the server accepts it. The phone number arrives through the mobile property before the
 * view loads and is passed on again in prepareForSegue. Alongside, a one-second timer started in
 * viewDidLoad drives the countdown on the voice code button, which starts out disabled.
 */
#include "VcodeViewController.h"

#include "AccountScreenSupport.h"
#include "VoiceCodeButton.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

#include <QTimer>
#include <QVBoxLayout>

VcodeViewController::VcodeViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("VcodeViewController"));
}

VcodeViewController::~VcodeViewController() = default;

void VcodeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("填写验证码"));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(15, 25, 15, 20);
    root->setSpacing(0);
    root->addWidget(AccountScreenSupport::makeLabel(this, QStringLiteral("验证码已通过短信发送到"), 14));
    root->addSpacing(6);
    m_tvPhone = AccountScreenSupport::makeLabel(this, QString(), 18, QColor(0x33, 0x33, 0x33));
    m_tvPhone->setObjectName(QStringLiteral("tvPhone"));
    root->addWidget(m_tvPhone);
    root->addSpacing(14);
    m_etVcode = AccountScreenSupport::makeField(this, QStringLiteral("短信验证码"), QStringLiteral("etVcode"));
    m_etVcode->setKeyboardType(TextField::KeyboardType::NumberPad);
    m_etVcode->setReturnHandler([this] { btNextClick(); });
    root->addWidget(m_etVcode);
    root->addSpacing(20);
    m_btNext = AccountScreenSupport::makeBigButton(this, QStringLiteral("下一步"), QStringLiteral("btNext"));
    m_btNext->setAction([this] { btNextClick(); });
    root->addWidget(m_btNext);
    root->addSpacing(14);
    m_btnNotReceiveSms = new VoiceCodeButton(this);
    m_btnNotReceiveSms->setAction([this] { btNotReceiveSms(); });
    root->addWidget(m_btnNotReceiveSms, 0, Qt::AlignHCenter);
    root->addStretch(1);
    AccountScreenSupport::endEditingOnBackgroundTap(this, [this] { bgClick(); });

    // The label is filled once, so a later setMobile would change the requests but not the number
    // on display.
    m_tvPhone->setText(m_mobile);
    AccountScreenSupport::setBackground(this);
    UIViewControllerPelmo::setBackButton(this);
    m_timeSurplus = kCountdownSeconds;
    m_btnNotReceiveSms->setEnabled(false);
    // Before the first tick the button already shows the full minute.
    m_btnNotReceiveSms->showSecondsLeft(m_timeSurplus);
    // The timer is a child of the screen and the connection uses the screen as its context, so the
    // ticks end when the screen is destroyed.
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, [this] { _timeUpdate(); });
    m_timer->start();
}

void VcodeViewController::_timeUpdate()
{
    m_btnNotReceiveSms->tick(m_timeSurplus);
}

void VcodeViewController::bgClick()
{
    m_etVcode->resignFirstResponder();
}

// The code goes to the server as typed, which alone decides whether it is right. The button and
// the return key both come here.
void VcodeViewController::btNextClick()
{
    auto param = ServiceParam::param(102);
    param->put(QStringLiteral("phoneNo"), m_mobile);
    param->put(QStringLiteral("checkCode"), m_etVcode->text());
    // Becomes null if the user leaves before the answer, and neither handler then does anything.
    QPointer<VcodeViewController> self(this);
    AccountScreenSupport::send(
        param, this,
        [self](const QVRResponsePtr &) {
            if (self)
                self->performSegue(QStringLiteral("VerifySuccess"), self->m_btNext);
        },
        [self](const QVRResponsePtr &) {
            if (!self)
                return;
            // Whatever the server said, the user is told to check the code.
            AccountScreenSupport::showWrongCodeAlert(self);
        });
}

// Repeats the request of step 1 for the same number, with codeType as the one added parameter. No
// success handler is given, so the screen stays as it is and the code is entered in the same
// field.
void VcodeViewController::btNotReceiveSms()
{
    auto param = ServiceParam::param(101);
    param->put(QStringLiteral("phoneNo"), m_mobile);
    param->put(QStringLiteral("pushType"), AccountScreenSupport::pushType());
    param->put(QStringLiteral("codeType"), QStringLiteral("2"));
    AccountScreenSupport::send(param, this, {});
}

void VcodeViewController::prepareForSegue(const Segue &segue, QObject *sender)
{
    BaseViewController::prepareForSegue(segue, sender);
    // The number is handed on only to a destination that declares the property, as setProperty
    // would otherwise create a dynamic one.
    if (segue.destination && segue.destination->metaObject()->indexOfProperty("mobile") >= 0)
        segue.destination->setProperty("mobile", m_mobile);
}
