/*
 * Gives the account screens one road for requests, navigation, messages and styled controls.
 * Session, window root and network module are reached through AccountHooks, and each hook is
 * tested before use, so a screen still works in part when a hook is not set. A request goes
 * through send(), which hands the answer to the caller's success function; a failure goes to the
 * caller's failure function or, without one, through failureMessage() to toast(). The make
 * functions share pixelFont(), so the text follows the chosen text size.
 */
#include "AccountScreenSupport.h"

#include "utils/ChosenFontScale.h"

#include "LoginRegNavViewController.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Hub/AccountHooks.h"
#include "Core/Model/Account/LoginUserData.h"
#include "utils/ViewUtil.h"

#include "Foundation/QVRFoundationString.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVREventBlockGestureRecognizer.h"
#include "UIKit/QVRGestureRecognizer.h"
#include "UIKit/SettingColor.h"

#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

// Outside any namespace, as the resource initialiser must be.
static void initLoginResources()
{
    Q_INIT_RESOURCE(login);
}

namespace {

// A designed size at the chosen text size.
QFont pixelFont(int size, bool bold = false)
{
    QFont font;
    font.setPixelSize(ChosenFontScale::rounded(size));
    font.setBold(bold);
    return font;
}

}  // namespace

QString AccountScreenSupport::localText(const QString &key)
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("tip_agree_privicy"), QStringLiteral("请先阅读并同意用户协议")},
        {QStringLiteral("tip_phonenum_null"), QStringLiteral("请输入手机号码")},
        {QStringLiteral("tip_phonenum_illegal"), QStringLiteral("请输入正确的11位手机号码")},
        {QStringLiteral("name_null"), QStringLiteral("请输入你的姓名")},
        {QStringLiteral("name_error"), QStringLiteral("姓名为2-20个字符，只能包含中文、字母、数字及_.-")},
        {QStringLiteral("pwd_null"), QStringLiteral("请输入密码")},
        {QStringLiteral("pwd_too_short"), QStringLiteral("密码不能少于6位")},
        {QStringLiteral("str_common_sure"), QStringLiteral("确定")},
        {QStringLiteral("co_too_short"), QStringLiteral("请输入企业名称")},
        {QStringLiteral("co_name_short"), QStringLiteral("企业名称不能少于2个字")},
        {QStringLiteral("co_name_ill"), QStringLiteral("企业名称为2-20个字，只能包含中文、字母、数字及常用标点")},
        {QStringLiteral("str_setting_pw_success"), QStringLiteral("密码设置成功")},
        {QStringLiteral("str_joinco_success"), QStringLiteral("申请已提交")},
        {QStringLiteral("str_newco_success"), QStringLiteral("创建成功")},
    };
    return table.value(key, key);
}

QString AccountScreenSupport::passwordDigest(const QString &password)
{
    return QVRFoundationString::md5(password);
}

UserModule *AccountScreenSupport::userModule()
{
    // The registered hub only: a test's or the program's; never made here.
    auto *hub = dynamic_cast<PelmoMainModule *>(PelmoMainModuleProtocol::mainModule());
    // The raw pointer carries no ownership: callers must not delete it or keep it longer than the
    // hub lives.
    return hub ? hub->userModule().get() : nullptr;
}

std::shared_ptr<LoginUserData> AccountScreenSupport::loginUser()
{
    return AccountHooks::shared().loginUser ? AccountHooks::shared().loginUser() : nullptr;
}

// Takes over the controller it is given: it goes to the hook or the key window, and is deleted
// when there is neither. Callers must not use the pointer afterwards unless they know it was
// installed.
void AccountScreenSupport::setWindowRoot(ViewController *root)
{
    if (!root)
        return;
    if (AccountHooks::shared().setWindowRoot)
        AccountHooks::shared().setWindowRoot(root);
    else if (Window *window = Window::keyWindow())
        window->setRootViewController(root);
    else
        delete root;
}

void AccountScreenSupport::push(ViewController *from, ViewController *screen)
{
    if (!screen)
        return;
    // A null from and a screen outside a navigation stack end the same way: the new screen is
    // deleted, so the caller must not touch it after the call.
    NavigationController *navigation = from ? from->navigationController() : nullptr;
    if (navigation)
        navigation->pushViewController(screen, true);
    else
        delete screen;
}

void AccountScreenSupport::setOtherLogin(bool other)
{
    if (AccountHooks::shared().setBOtherLogin)
        AccountHooks::shared().setBOtherLogin(other);
}

QString AccountScreenSupport::failureMessage(const QVRResponsePtr &result)
{
    if (!result)
        return QString();
    // An invalid error object becomes a null string, which toast() skips. An empty but non-null
    // text would still be shown, as toast() tests isNull() and not isEmpty().
    const QVariant error = result->getErrorObject();
    return error.isValid() ? error.toString() : QString();
}

void AccountScreenSupport::toast(QWidget *view, const QString &text)
{
    if (view && !text.isNull())
        DialogUtil::sharedInstance()->showDlgTextOnly(view, text);
}

void AccountScreenSupport::showWrongCodeAlert(QWidget *view)
{
    auto *alert = new AlertView(QStringLiteral("验证码不正确"),
                                QStringLiteral("请检查你填写的验证码是否与你收到的短信中的数字相符合。"),
                                QStringLiteral("确定"));
    alert->show(view ? view->window() : nullptr);
}

QVRHttpRequestPtr AccountScreenSupport::send(const std::shared_ptr<ServiceParam> &param, QWidget *view,
                                             Success success, Failure failure)
{
    // The answer can arrive after the screen was closed; the QPointer is null by then and the
    // toast is left out.
    QPointer<QWidget> guarded(view);
    // A failure function given by the caller replaces the toast completely. It is called even when
    // the view is gone, so it has to guard its own use of the screen.
    auto onFailure = [guarded, failure](const QVRResponsePtr &result) {
        if (failure)
            failure(result);
        else if (guarded)
            toast(guarded, failureMessage(result));
    };
    PelmoNetModule *module = AccountHooks::shared().networkModule ? AccountHooks::shared().networkModule() : nullptr;
    // Here the failure runs before send() returns, and with a null result, so failure functions
    // must accept null. The default one then shows nothing, because failureMessage(nullptr) is a
    // null string.
    if (!module) {
        Log::warning(QStringLiteral("account screens: no network module for request %1").arg(param->itype()));
        onFailure(nullptr);
        return nullptr;
    }
    // The view is passed on for the busy overlay. A caller that passes null has to show and hide
    // an overlay of its own, as submitNewPassword does.
    return module->baseNetworkTask(
        param,
        [success](const QVRResponsePtr &response) {
            if (success)
                success(response);
        },
        onFailure, view);
}

QPixmap AccountScreenSupport::resourceImage(const QString &name, const QSize &size)
{
    // The static initialiser runs once, on the first image asked for, so the resources are
    // registered before the exists() test below.
    static const bool loaded = [] {
        initLoginResources();
        return true;
    }();
    Q_UNUSED(loaded)
    const QString path = QStringLiteral(":/zo8/login/") + name;
    if (!QFile::exists(path) || size.isEmpty())
        return QPixmap();
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return QPixmap();
    // The pixmap is sized in device pixels but drawn in points: a 20 by 10 image at ratio 2 gets
    // 40 by 20 pixels, while the target rectangle stays 20 by 10. The ratio must therefore be set
    // before the painter is opened.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined contents; without this fill the parts the drawing leaves free
    // would show them.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

// Sets the colour in the palette and again in a style rule. The rule selects by the screen's class
// name, so children of other classes do not take the background. It is appended to the existing
// sheet, so a second call adds the rule a second time. The screen must not be null.
void AccountScreenSupport::setBackground(QWidget *screen)
{
    const QColor colour = SettingColor::colorWithIntegerValue(kBackgroundColor, 1.0);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, colour);
    screen->setPalette(palette);
    screen->setAutoFillBackground(true);
    // The house style sheet paints every screen white, over the palette; a
    // rule of the screen's own wins over it.
    screen->setStyleSheet(screen->styleSheet()
                          + QStringLiteral("\n%1 { background: %2; }")
                                .arg(QString::fromLatin1(screen->metaObject()->className()), colour.name()));
}

TextField *AccountScreenSupport::makeField(QWidget *parent, const QString &placeholder, const QString &objectName)
{
    auto *field = new TextField(parent);
    field->setObjectName(objectName);
    field->setPlaceholder(placeholder);
    // The height is fixed while the font follows the chosen text size, so a very large scale has
    // to fit into the same 44 points.
    field->setFixedHeight(44);
    field->setTextFont(pixelFont(16));
    ViewUtil::setEtPadding(field);
    return field;
}

Button *AccountScreenSupport::makeBigButton(QWidget *parent, const QString &title, const QString &objectName)
{
    auto *button = new Button(title, parent);
    button->setObjectName(objectName);
    button->setFixedHeight(44);
    button->setTitleFont(pixelFont(17));
    button->setTitleColor(Qt::white);
    button->setCornerRadius(5);
    ViewUtil::setBtnBigBg(button);
    return button;
}

Button *AccountScreenSupport::makeTextButton(QWidget *parent, const QString &title, const QString &objectName,
                                             const QColor &color)
{
    auto *button = new Button(title, parent);
    button->setObjectName(objectName);
    button->setTitleFont(pixelFont(14));
    button->setTitleColor(color);
    // darker(140) divides the brightness by 1.4: the default blue 0x44ADFF falls from 255 to about
    // 182 while pressed.
    button->setTitleColor(color.darker(140), Button::Highlighted);
    button->setTitleColor(QColor(0xAA, 0xAA, 0xAA), Button::Disabled);
    // The margins run left, top, right, bottom: 6 points above and below make the text easier to
    // hit without shifting it sideways.
    button->setContentEdgeInsets(QMargins(0, 6, 0, 6));
    return button;
}

Label *AccountScreenSupport::makeLabel(QWidget *parent, const QString &text, int pixelSize, const QColor &color)
{
    auto *label = new Label(text, parent);
    label->setTextFont(pixelFont(pixelSize));
    label->setTextColor(color);
    return label;
}

void AccountScreenSupport::endEditingOnBackgroundTap(QWidget *screen, std::function<void()> endEditing)
{
    auto *tap = new QVRGestureRecognizer(screen);
    // The function is copied into the handler and can run as long as the recogniser exists, so
    // whatever it captures must live that long.
    QVREventBlockGestureRecognizer::addEventHandle(tap, [endEditing](QObject *) {
        if (endEditing)
            endEditing();
    });
}

ViewController *AccountScreenSupport::loginFlow(ViewController *screen)
{
    // The search starts at the screen itself, so a login flow passed in is returned as it is. The
    // parents are tried before navigationController(), and a navigation controller of another
    // class gives null.
    for (QObject *p = screen; p; p = p->parent())
        if (auto *flow = qobject_cast<LoginRegNavViewController *>(p))
            return flow;
    return screen ? qobject_cast<LoginRegNavViewController *>(screen->navigationController()) : nullptr;
}
