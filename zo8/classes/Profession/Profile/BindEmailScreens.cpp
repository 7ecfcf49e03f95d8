#include "BindEmailScreens.h"

#include "BindingSupport.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoViewController.h"
#include "Profession/Account/Model/UserInfoData.h"
#include "Profession/Account/Screens/AccountScreenSupport.h"
#include "Profession/Account/UserModule.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/Window.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

const QList<const QMetaObject *> &statusClasses()
{
    static const QList<const QMetaObject *> classes = {&BindEmailHaveNoViewController::staticMetaObject,
                                                       &BindEmailHaveAlreadViewController::staticMetaObject};
    return classes;
}

QVBoxLayout *pageLayout(QWidget *screen)
{
    auto *root = new QVBoxLayout(screen);
    root->setContentsMargins(15, 30, 15, 20);
    root->setSpacing(0);
    AccountScreenSupport::setBackground(screen);
    return root;
}

void pushCodeEntry(ViewController *from, qint64 type, const QString &email)
{
    ViewController *next =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("BindEmailVcodeViewController"));
    if (next) {
        next->setProperty("type", type);
        next->setProperty("email", email);
    }
    AccountScreenSupport::push(from, next);
}

void pushAddressEntry(ViewController *from, qint64 type)
{
    ViewController *next =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("BindInputEmailViewController"));
    if (next)
        next->setProperty("type", type);
    AccountScreenSupport::push(from, next);
}

}  // namespace

// ------------------------------------------------------------------ not bound

BindEmailHaveNoViewController::BindEmailHaveNoViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("BindEmailHaveNoViewController"));
}

void BindEmailHaveNoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("绑定邮箱"));
    QVBoxLayout *root = pageLayout(this);
    auto *note = AccountScreenSupport::makeLabel(this, QStringLiteral("你还没有绑定邮箱，绑定后可以用邮箱找回密码。"), 15);
    note->setNumberOfLines(0);
    root->addWidget(note);
    root->addSpacing(24);
    m_btnNext = AccountScreenSupport::makeBigButton(this, QStringLiteral("绑定邮箱"), QStringLiteral("btnNext"));
    m_btnNext->setCornerRadius(2);
    m_btnNext->setAction([this] { btnNextAction(); });
    root->addWidget(m_btnNext);
    root->addStretch(1);
    PelmoViewController::setBackButton(this);
    PelmoViewController::setRightBtn(this, QStringLiteral("绑定"), [this] { btnNextAction(); });
}

void BindEmailHaveNoViewController::btnNextAction()
{
    pushAddressEntry(this, 1);
}

void BindEmailHaveNoViewController::update()
{
    BindingSupport::refreshStatus(
        this, [](const UserInfoData &record) { return record.emailStatus != 1; }, [](const UserInfoData &) {});
}

// ------------------------------------------------------------------ bound

BindEmailHaveAlreadViewController::BindEmailHaveAlreadViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("BindEmailHaveAlreadViewController"));
}

void BindEmailHaveAlreadViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("更换邮箱"));
    QVBoxLayout *root = pageLayout(this);
    root->addWidget(AccountScreenSupport::makeLabel(this, QStringLiteral("你已绑定邮箱"), 14));
    root->addSpacing(8);
    m_email = AccountScreenSupport::makeLabel(this, QString(), 20, QColor(0x33, 0x33, 0x33));
    m_email->setObjectName(QStringLiteral("email"));
    root->addWidget(m_email);
    root->addSpacing(24);
    auto *change = AccountScreenSupport::makeBigButton(this, QStringLiteral("更换邮箱"), QStringLiteral("btnNext"));
    change->setAction([this] { btnNextAction(); });
    root->addWidget(change);
    root->addSpacing(12);
    auto *unbind = new Button(QStringLiteral("解除绑定"), this);
    unbind->setObjectName(QStringLiteral("btnUnbind"));
    unbind->setFixedHeight(44);
    unbind->setCornerRadius(2);
    unbind->setTitleColor(QColor(0xE0, 0x4B, 0x4B));
    unbind->setBackgroundColor(Qt::white);
    unbind->setAction([this] { btnUnbindAction(); });
    root->addWidget(unbind);
    root->addStretch(1);
    PelmoViewController::setBackButton(this);

    UserModule *users = AccountScreenSupport::userModule();
    if (!users)
        return;
    QPointer<Label> label(m_email);
    users->loadUserInfo([label](const UserInfoDataPtr &record) {
        if (label)
            label->setText(record ? record->email : QString());
    });
}

void BindEmailHaveAlreadViewController::btnNextAction()
{
    pushAddressEntry(this, 2);
}

void BindEmailHaveAlreadViewController::btnUnbindAction()
{
    const QString address = m_email->text();
    auto param = ServiceParam::param(206);
    param->put(QStringLiteral("email"), address);
    param->put(QStringLiteral("optype"), QStringLiteral("3"));
    QPointer<BindEmailHaveAlreadViewController> self(this);
    AccountScreenSupport::send(
        param, nullptr,
        [self, address](const QVRResponsePtr &) {
            if (self)
                pushCodeEntry(self, 3, address);
        },
        [self](const QVRResponsePtr &result) {
            if (self)
                AccountScreenSupport::toast(self, AccountScreenSupport::failureMessage(result));
        });
}

void BindEmailHaveAlreadViewController::update()
{
    QPointer<Label> label(m_email);
    BindingSupport::refreshStatus(
        this, [](const UserInfoData &record) { return record.emailStatus == 1; },
        [label](const UserInfoData &record) {
            if (label)
                label->setText(record.email);
        });
}

// ------------------------------------------------------------------ address entry

BindInputEmailViewController::BindInputEmailViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("BindInputEmailViewController"));
}

void BindInputEmailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("输入邮箱"));
    QVBoxLayout *root = pageLayout(this);
    m_email = AccountScreenSupport::makeField(this, QStringLiteral("请输入邮箱地址"), QStringLiteral("email"));
    m_email->setKeyboardType(TextField::KeyboardType::EmailAddress);
    m_email->setReturnHandler([this] { m_email->resignFirstResponder(); });
    root->addWidget(m_email);
    root->addSpacing(20);
    auto *next = AccountScreenSupport::makeBigButton(this, QStringLiteral("下一步"), QStringLiteral("btnNext"));
    next->setAction([this] { btnNextAction(); });
    root->addWidget(next);
    root->addStretch(1);
    PelmoViewController::setBackButton(this);
    AccountScreenSupport::endEditingOnBackgroundTap(this, [this] { m_email->resignFirstResponder(); });
}

void BindInputEmailViewController::btnNextAction()
{
    const QString address = m_email->text();
    const qint64 op = type;
    auto param = ServiceParam::param(208);
    param->put(QStringLiteral("email"), address);
    param->put(QStringLiteral("optype"), QString::number(op));
    QPointer<BindInputEmailViewController> self(this);
    AccountScreenSupport::send(
        param, nullptr,
        [self, op, address](const QVRResponsePtr &) {
            if (self)
                pushCodeEntry(self, op, address);
        },
        [](const QVRResponsePtr &result) {
            AccountScreenSupport::toast(Window::keyWindow(), AccountScreenSupport::failureMessage(result));
        });
}

// ------------------------------------------------------------------ code entry

BindEmailVcodeViewController::BindEmailVcodeViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("BindEmailVcodeViewController"));
}

QString BindEmailVcodeViewController::successText(qint64 type)
{
    if (type == 3)
        return QStringLiteral("邮箱解绑成功!");
    return type == 1 ? QStringLiteral("邮箱绑定成功!") : QStringLiteral("邮箱更换成功!");
}

void BindEmailVcodeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("邮箱验证"));
    QVBoxLayout *root = pageLayout(this);
    root->addWidget(AccountScreenSupport::makeLabel(this, QStringLiteral("验证码已发送到邮箱"), 14));
    root->addSpacing(6);
    m_emailLabel = AccountScreenSupport::makeLabel(this, email, 18, QColor(0x33, 0x33, 0x33));
    m_emailLabel->setObjectName(QStringLiteral("emailLabel"));
    root->addWidget(m_emailLabel);
    root->addSpacing(14);
    m_vcodeField = AccountScreenSupport::makeField(this, QStringLiteral("邮件中的验证码"), QStringLiteral("vcodeField"));
    m_vcodeField->setReturnHandler([this] { m_vcodeField->resignFirstResponder(); });
    root->addWidget(m_vcodeField);
    root->addSpacing(20);
    auto *next = AccountScreenSupport::makeBigButton(this, QStringLiteral("提交"), QStringLiteral("btnNext"));
    next->setAction([this] { btnNextAction(); });
    root->addWidget(next);
    root->addStretch(1);
    PelmoViewController::setBackButton(this);
    AccountScreenSupport::endEditingOnBackgroundTap(this, [this] { m_vcodeField->resignFirstResponder(); });
}

void BindEmailVcodeViewController::btnNextAction()
{
    m_vcodeField->resignFirstResponder();
    const qint64 op = type;
    const QString address = email;
    auto param = ServiceParam::param(319);
    param->put(QStringLiteral("email"), address);
    param->put(QStringLiteral("checkCode"), m_vcodeField->text());
    param->put(QStringLiteral("optype"), QString::number(op));
    QPointer<BindEmailVcodeViewController> self(this);
    AccountScreenSupport::send(
        param, this,
        [self, op, address](const QVRResponsePtr &) {
            AccountScreenSupport::toast(Window::keyWindow(), successText(op));
            if (!self)
                return;
            BindingSupport::finishConfirmed(self, statusClasses(), [op, address](UserInfoData &record) {
                record.emailStatus = op == 3 ? 2 : 1;
                record.email = op == 3 ? QString() : address;
            });
        },
        [self](const QVRResponsePtr &) {
            if (self)
                AccountScreenSupport::showWrongCodeAlert(self);
        });
}
