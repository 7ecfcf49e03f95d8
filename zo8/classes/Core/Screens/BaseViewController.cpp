#include "BaseViewController.h"

#include "BaseScreenSupport.h"
#include "PelmoViewController.h"

#include "ui/NavigationController.h"

BaseViewController::BaseViewController(QWidget *parent) : ViewController(parent) {}

BaseViewController::~BaseViewController()
{
    PelmoViewController::dealloc_extend(this);
}

void BaseViewController::viewDidLoad()
{
    PelmoViewController::viewDidLoad_extend(this);
    ViewController::viewDidLoad();
}

void BaseViewController::viewWillAppear(bool animated)
{
    PelmoViewController::viewWillAppear_extend(this);
    ViewController::viewWillAppear(animated);
}

void BaseViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    PelmoViewController::viewDidAppear_extend(this);
}

void BaseViewController::presentViewController(ViewController *screen, bool animated, Completion completion)
{
    const QString coId = PelmoViewController::coId(this);
    if (screen && !coId.isNull()) {
        PelmoViewController::setCoId(screen, coId);
        if (auto *navigation = qobject_cast<NavigationController *>(screen)) {
            const QList<ViewController *> stack = navigation->viewControllers();
            if (!stack.isEmpty())
                PelmoViewController::setCoId(stack.first(), coId);
        }
    }
    ViewController::presentViewController(screen, animated, std::move(completion));
}

void BaseViewController::backAction()
{
    PelmoViewController::backAction(this);
}

bool BaseViewController::textFieldShouldReturn(QWidget *field)
{
    return PelmoViewController::textFieldShouldReturn(field);
}

void BaseViewController::setNilValueForKey(const QString &key)
{
    BaseScreenSupport::setNilValueForKey(this, key);
}
