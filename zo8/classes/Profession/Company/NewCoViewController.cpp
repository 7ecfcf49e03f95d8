/*
 * Takes a company name, checks it on the device, sends it and leads on to the done screen. The
 * button's action runs btSureClick, which stops at the first problem nameProblem reports and
 * otherwise calls addNewCo; a good answer goes to NewCoCompleteAction, a failed one only shows a
 * toast and leaves the form open. The answer is held in the done screen's back callback, and its
 * company record is taken out and handed to the hub there.
 */
#include "NewCoViewController.h"

#include "CompanySupport.h"

#include "Core/Company/PelmoCompanyLoader.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Account/Screens/AccountScreenSupport.h"

#include "Foundation/NSStrUtil.h"
#include "foundation/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/Segue.h"
#include "ui/TextField.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// Back from the first screen of a presented stack closes the stack; from a
// pushed one it goes back one screen.
bool closesPresentedStack(ViewController *screen)
{
    // Without a navigation controller, or with an empty stack, the answer is false, so backAction
    // falls through to the base class. The empty check has to come before first(), which needs at
    // least one entry.
    NavigationController *navigation = screen->navigationController();
    return navigation && !navigation->viewControllers().isEmpty() && navigation->viewControllers().first() == screen;
}

}  // namespace

NewCoViewController::NewCoViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(kIdentifier);
}

void NewCoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("创建企业"));
    AccountScreenSupport::setBackground(this);
    m_etCoName = AccountScreenSupport::makeField(this, QStringLiteral("请输入企业名称"), QStringLiteral("etCoName"));
    // The name property is copied into the field once, here, so a prefilled name must be set
    // before the view loads.
    m_etCoName->setText(m_name);
    m_btSure = AccountScreenSupport::makeBigButton(this, QStringLiteral("确定"), QStringLiteral("btSure"));
    // The field keeps the button's side margins, so its text starts where
    // the button does.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 20, 15, 0);
    layout->setSpacing(25);
    layout->addWidget(m_etCoName);
    layout->addWidget(m_btSure);
    layout->addStretch();
    QPointer<NewCoViewController> self(this);
    m_btSure->setAction([self] {
        if (self)
            self->btSureClick();
    });
    AccountScreenSupport::endEditingOnBackgroundTap(this, [self] {
        if (self)
            self->btBgClick();
    });
    m_etCoName->becomeFirstResponder();
}

// The first failing check decides the key. "甲" has size 1 and gives co_name_short; a name of two
// or more characters goes on to nameMatches, which sees it trimmed.
QString NewCoViewController::nameProblem(const QString &typed)
{
    if (!NSStrUtil::notEmptyOrNull(typed))
        return QStringLiteral("co_too_short");
    if (typed.size() < 2)
        return QStringLiteral("co_name_short");
    if (!CompanySupport::nameMatches(NSStrUtil::trimString(typed)))
        return QStringLiteral("co_name_ill");
    return QString();
}

void NewCoViewController::btSureClick()
{
    m_etCoName->resignFirstResponder();
    const QString problem = nameProblem(m_etCoName->text());
    if (!problem.isEmpty()) {
        CompanySupport::alert(AccountScreenSupport::localText(problem));
        return;
    }
    addNewCo();
}

void NewCoViewController::btBgClick()
{
    m_etCoName->resignFirstResponder();
}

void NewCoViewController::addNewCo()
{
    auto param = ServiceParam::param(CompanySupport::kCreateOrApply);
    param->put(QStringLiteral("coName"), NSStrUtil::trimString(m_etCoName->text()));
    // The answer may come after the screen is gone; the QPointer is null by then and both
    // callbacks do nothing.
    QPointer<NewCoViewController> self(this);
    CompanySupport::send(
        param, this,
        [self](const QVRResponsePtr &response) {
            if (self)
                self->NewCoCompleteAction(response);
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                CompanySupport::toast(self, CompanySupport::failureMessage(error));
        });
}

void NewCoViewController::NewCoCompleteAction(const QVRResponsePtr &response)
{
    ViewController *done =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("NewCoCompleteViewController"));
    auto *screen = qobject_cast<BaseViewController *>(done);
    // The cast also fails on a null controller, and deleting null does nothing; a controller of
    // another type is freed here because nobody else takes it.
    if (!screen) {
        delete done;
        return;
    }
    // Set by property name, which the done screen ties to its m_name, so its header isn't needed
    // here.
    screen->setProperty("name", m_etCoName->text());
    QPointer<NewCoViewController> form(this);
    // Worked out now, while this form surely exists; the callback runs later and may find it gone.
    const bool presented = closesPresentedStack(this);
    screen->setBackActionCallback([form, response, presented](const QVariant &) {
        if (form && presented)
            form->dismissViewController(true);
        auto company = std::dynamic_pointer_cast<CoInfoData>(response->getSingleObject(&CoInfoData::staticMetaObject));
        if (!company)
            return;
        // Role and status are filled in before the record is shared, so the hub and the
        // notification's listeners get it complete.
        company->roleId = 3;
        company->status = CoInfoData::kStatusMember;
        if (PelmoMainModule *hub = CompanySupport::hub())
            hub->addCos(company);
        // Posted after addCos, so a listener that asks the hub finds the company already added.
        NotificationCenter::defaultCenter().post(PelmoMainModule::kJoinNewCompanyNotification, QVariant::fromValue(company));
    });
    CompanySupport::push(this, screen);
}

void NewCoViewController::prepareForSegue(const Segue &segue, QObject *)
{
    if (segue.destination && segue.destination->objectName() == QLatin1String("CoCompleteViewController"))
        segue.destination->setProperty("type", 3);
}

void NewCoViewController::backAction()
{
    if (closesPresentedStack(this))
        dismissViewController(true);
    else
        BaseViewController::backAction();
}
