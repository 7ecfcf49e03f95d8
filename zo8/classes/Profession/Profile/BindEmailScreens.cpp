#include "BindEmailScreens.h"

#include "BindingSupport.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Model/Account/UserInfoData.h"
#include "Profession/Account/Screens/AccountScreenSupport.h"
#include "Profession/Account/UserModule.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/Window.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

const QList<const QMetaObject *> &emailStatusClasses()
{
    static const QList<const QMetaObject *> classes = {&BindEmailHaveNoViewController::staticMetaObject,
                                                       &BindEmailHaveAlreadViewController::staticMetaObject};
    return classes;
}

void pushCodeEntry(ViewController *from, qint64 type, const QString &email)
{
    BindingSupport::pushScreen(from, QStringLiteral("BindEmailVcodeViewController"), {{"type", type}, {"email", email}});
}

void pushAddressEntry(ViewController *from, qint64 type)
{
    BindingSupport::pushScreen(from, QStringLiteral("BindInputEmailViewController"), {{"type", type}});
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
    m_btnNext = BindingSupport::buildStatus(this, QStringLiteral("你还没有绑定邮箱，绑定后可以用邮箱找回密码。"), QString(),
                                            QStringLiteral("绑定邮箱"), [this] { btnNextAction(); })
                    .primary;
    m_btnNext->setCornerRadius(2);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("绑定"), [this] { btnNextAction(); });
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
    m_email = BindingSupport::buildStatus(this, QStringLiteral("你已绑定邮箱"), QStringLiteral("email"),
                                          QStringLiteral("更换邮箱"), [this] { btnNextAction(); },
                                          QStringLiteral("btnUnbind"), [this] { btnUnbindAction(); })
                  .value;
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
        BindingSupport::toastOn(this));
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
    BindingSupport::EntryPage page =
        BindingSupport::buildEntry(this, QString(), QString(), QString(), QStringLiteral("请输入邮箱地址"),
                                   QStringLiteral("email"), QStringLiteral("下一步"), [this] { btnNextAction(); });
    m_email = page.field;
    m_email->setKeyboardType(TextField::KeyboardType::EmailAddress);
    page.root->addStretch(1);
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
    BindingSupport::EntryPage page = BindingSupport::buildEntry(
        this, QStringLiteral("验证码已发送到邮箱"), QStringLiteral("emailLabel"), email, QStringLiteral("邮件中的验证码"),
        QStringLiteral("vcodeField"), QStringLiteral("提交"), [this] { btnNextAction(); });
    m_emailLabel = page.shown;
    m_vcodeField = page.field;
    page.root->addStretch(1);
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
            BindingSupport::finishConfirmed(self, emailStatusClasses(), [op, address](UserInfoData &record) {
                record.emailStatus = op == 3 ? 2 : 1;
                record.email = op == 3 ? QString() : address;
            });
        },
        [self](const QVRResponsePtr &) {
            if (self)
                AccountScreenSupport::showWrongCodeAlert(self);
        });
}
