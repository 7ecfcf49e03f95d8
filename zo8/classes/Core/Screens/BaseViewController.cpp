/*
 * Adds a shared step from UIViewControllerPelmo to each life-cycle call of ViewController and
 * hands the company id on to presented screens. Most methods only forward; the order of the two
 * calls in each is what matters.
 */
#include "BaseViewController.h"

#include "BaseScreenSupport.h"
#include "UIViewControllerPelmo.h"

#include "ui/NavigationController.h"

BaseViewController::BaseViewController(QWidget *parent) : ViewController(parent) {}

BaseViewController::~BaseViewController()
{
    // The derived screen's members are already destroyed here, but the ViewController part still
    // exists for the call.
    UIViewControllerPelmo::dealloc_extend(this);
}

void BaseViewController::viewDidLoad()
{
    UIViewControllerPelmo::viewDidLoad_extend(this);
    ViewController::viewDidLoad();
}

void BaseViewController::viewWillAppear(bool animated)
{
    UIViewControllerPelmo::viewWillAppear_extend(this);
    ViewController::viewWillAppear(animated);
}

void BaseViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    UIViewControllerPelmo::viewDidAppear_extend(this);
}

void BaseViewController::presentViewController(ViewController *screen, bool animated, Completion completion)
{
    // A null id is not passed on, so the presented screen keeps the one it has. The id is set
    // before the base presents the screen, which lets its loading code read it.
    const QString coId = UIViewControllerPelmo::coId(this);
    if (screen && !coId.isNull()) {
        UIViewControllerPelmo::setCoId(screen, coId);
        if (auto *navigation = qobject_cast<NavigationController *>(screen)) {
            const QList<ViewController *> stack = navigation->viewControllers();
            if (!stack.isEmpty())
                UIViewControllerPelmo::setCoId(stack.first(), coId);
        }
    }
    ViewController::presentViewController(screen, animated, std::move(completion));
}

void BaseViewController::backAction()
{
    UIViewControllerPelmo::backAction(this);
}

bool BaseViewController::textFieldShouldReturn(QWidget *field)
{
    return UIViewControllerPelmo::textFieldShouldReturn(field);
}

void BaseViewController::setNilValueForKey(const QString &key)
{
    BaseScreenSupport::setNilValueForKey(this, key);
}
