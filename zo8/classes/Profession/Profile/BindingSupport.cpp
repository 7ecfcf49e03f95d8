#include "BindingSupport.h"

#include "UserInfoViewController.h"

#include "Core/Screens/QVRViewControllerCommProtocol.h"
#include "Core/Model/Account/UserInfoData.h"
#include "Profession/Account/Screens/AccountScreenSupport.h"
#include "Profession/Account/UserModule.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

class TimerTicker : public SecondTicker {
public:
    explicit TimerTicker(std::function<void()> tick)
    {
        m_timer.setInterval(1000);
        QObject::connect(&m_timer, &QTimer::timeout, [tick] { tick(); });
        m_timer.start();
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

SecondTicker::Factory &factory()
{
    static SecondTicker::Factory f;
    return f;
}

}  // namespace

SecondTicker::~SecondTicker() = default;

std::unique_ptr<SecondTicker> SecondTicker::start(std::function<void()> tick)
{
    if (factory())
        return factory()(std::move(tick));
    return std::make_unique<TimerTicker>(std::move(tick));
}

void SecondTicker::setFactory(Factory f)
{
    factory() = std::move(f);
}

namespace {

QVBoxLayout *pageLayout(ViewController *screen)
{
    auto *root = new QVBoxLayout(screen);
    root->setContentsMargins(15, 30, 15, 20);
    root->setSpacing(0);
    AccountScreenSupport::setBackground(screen);
    UIViewControllerPelmo::setBackButton(screen);
    return root;
}

}  // namespace

BindingSupport::StatusPage BindingSupport::buildStatus(ViewController *screen, const QString &note,
                                                       const QString &valueName, const QString &primaryTitle,
                                                       std::function<void()> primary, const QString &unbindName,
                                                       std::function<void()> unbind)
{
    StatusPage page;
    QVBoxLayout *root = pageLayout(screen);
    Label *noteLabel = AccountScreenSupport::makeLabel(screen, note, valueName.isEmpty() ? 15 : 14);
    noteLabel->setNumberOfLines(0);
    root->addWidget(noteLabel);
    if (!valueName.isEmpty()) {
        root->addSpacing(8);
        page.value = AccountScreenSupport::makeLabel(screen, QString(), 20, QColor(0x33, 0x33, 0x33));
        page.value->setObjectName(valueName);
        root->addWidget(page.value);
    }
    root->addSpacing(24);
    page.primary = AccountScreenSupport::makeBigButton(screen, primaryTitle, QStringLiteral("btnNext"));
    page.primary->setAction(std::move(primary));
    root->addWidget(page.primary);
    if (unbind) {
        root->addSpacing(12);
        auto *button = new Button(QStringLiteral("解除绑定"), screen);
        button->setObjectName(unbindName);
        button->setFixedHeight(44);
        button->setCornerRadius(2);
        button->setTitleColor(QColor(0xE0, 0x4B, 0x4B));
        button->setBackgroundColor(Qt::white);
        button->setAction(std::move(unbind));
        root->addWidget(button);
    }
    root->addStretch(1);
    return page;
}

BindingSupport::EntryPage BindingSupport::buildEntry(ViewController *screen, const QString &intro,
                                                     const QString &shownName, const QString &shownText,
                                                     const QString &placeholder, const QString &fieldName,
                                                     const QString &nextTitle, std::function<void()> next)
{
    EntryPage page;
    page.root = pageLayout(screen);
    if (!intro.isEmpty()) {
        page.root->addWidget(AccountScreenSupport::makeLabel(screen, intro, 14));
        page.root->addSpacing(6);
        page.shown = AccountScreenSupport::makeLabel(screen, shownText, 18, QColor(0x33, 0x33, 0x33));
        page.shown->setObjectName(shownName);
        page.root->addWidget(page.shown);
        page.root->addSpacing(14);
    }
    TextField *field = AccountScreenSupport::makeField(screen, placeholder, fieldName);
    page.field = field;
    field->setReturnHandler([field] { field->resignFirstResponder(); });
    page.root->addWidget(field);
    page.root->addSpacing(20);
    Button *button = AccountScreenSupport::makeBigButton(screen, nextTitle, QStringLiteral("btnNext"));
    button->setAction(std::move(next));
    page.root->addWidget(button);
    QPointer<TextField> guarded(field);
    AccountScreenSupport::endEditingOnBackgroundTap(screen, [guarded] {
        if (guarded)
            guarded->resignFirstResponder();
    });
    return page;
}

std::function<void(const QVRResponsePtr &)> BindingSupport::toastOn(QWidget *view)
{
    QPointer<QWidget> guarded(view);
    return [guarded](const QVRResponsePtr &result) {
        if (guarded)
            AccountScreenSupport::toast(guarded, AccountScreenSupport::failureMessage(result));
    };
}

void BindingSupport::pushScreen(ViewController *from, const QString &identifier,
                                const QList<std::pair<const char *, QVariant>> &values)
{
    ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    if (next) {
        for (const auto &[key, value] : values)
            next->setProperty(key, value);
    }
    AccountScreenSupport::push(from, next);
}

ViewController *BindingSupport::returnTarget(ViewController *codeScreen, const QList<const QMetaObject *> &statusClasses)
{
    NavigationController *nav = codeScreen ? codeScreen->navigationController() : nullptr;
    if (!nav)
        return nullptr;
    const QList<ViewController *> stack = nav->viewControllers();
    const int from = int(stack.indexOf(codeScreen)) - 1;
    for (int i = from; i >= 0; --i) {
        for (const QMetaObject *meta : statusClasses) {
            if (stack.at(i)->metaObject()->inherits(meta))
                return stack.at(i);
        }
    }
    for (int i = from; i >= 0; --i) {
        if (qobject_cast<UserInfoViewController *>(stack.at(i)))
            return stack.at(i);
    }
    return nullptr;
}

void BindingSupport::finishConfirmed(ViewController *codeScreen, const QList<const QMetaObject *> &statusClasses,
                                     std::function<void(UserInfoData &record)> change)
{
    QPointer<ViewController> target = returnTarget(codeScreen, statusClasses);
    if (NavigationController *nav = codeScreen->navigationController()) {
        if (target)
            nav->popToViewController(target, true);
        else
            nav->popViewController(true);
    }
    auto refresh = [target] {
        if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(target.data()))
            comm->update();
    };
    UserModule *users = AccountScreenSupport::userModule();
    if (!users) {
        refresh();
        return;
    }
    // In memory only: the next profile load brings the server's values.
    users->loadUserInfo([change, refresh](const UserInfoDataPtr &record) {
        if (record && change)
            change(*record);
        refresh();
    });
}

void BindingSupport::refreshStatus(ViewController *statusScreen, std::function<bool(const UserInfoData &record)> holds,
                                   std::function<void(const UserInfoData &record)> show)
{
    UserModule *users = AccountScreenSupport::userModule();
    if (!users)
        return;
    QPointer<ViewController> self(statusScreen);
    users->loadUserInfo([self, holds, show](const UserInfoDataPtr &record) {
        if (!self || !record)
            return;
        if (holds(*record)) {
            show(*record);
            return;
        }
        NavigationController *nav = self->navigationController();
        if (!nav)
            return;
        const QList<ViewController *> stack = nav->viewControllers();
        for (int i = int(stack.indexOf(self.data())) - 1; i >= 0; --i) {
            if (qobject_cast<UserInfoViewController *>(stack.at(i))) {
                nav->popToViewController(stack.at(i), true);
                return;
            }
        }
    });
}
