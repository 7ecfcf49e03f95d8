#include "BindingSupport.h"

#include "UserInfoViewController.h"

#include "Core/Screens/QVRViewControllerCommProtocol.h"
#include "Profession/Account/Model/UserInfoData.h"
#include "Profession/Account/Screens/AccountScreenSupport.h"
#include "Profession/Account/UserModule.h"

#include "ui/NavigationController.h"

#include <QPointer>
#include <QTimer>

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
