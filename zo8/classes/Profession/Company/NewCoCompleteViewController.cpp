/*
 * Confirms that a company was created, shows its name and offers one button to finish. The button
 * and the back action both run the back callback with an empty QVariant first and leave the screen
 * second.
 */
#include "NewCoCompleteViewController.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Account/Screens/AccountScreenSupport.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

#include <QPointer>
#include <QVBoxLayout>

NewCoCompleteViewController::NewCoCompleteViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(kIdentifier);
}

void NewCoCompleteViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("创建企业"));
    AccountScreenSupport::setBackground(this);
    auto *done = AccountScreenSupport::makeLabel(this, QStringLiteral("企业创建成功"), 18, QColor(0x33, 0x33, 0x33));
    done->setTextAlignment(Qt::AlignCenter);
    // The text is built from m_name as it stands when the view loads, so the name has to be set
    // before then. With "ABC" the label reads "企业名称:ABC".
    m_coName = AccountScreenSupport::makeLabel(this, QStringLiteral("企业名称:%1").arg(m_name), 15);
    m_coName->setObjectName(QStringLiteral("coName"));
    m_coName->setTextAlignment(Qt::AlignCenter);
    // A long name, or a grown size, takes further lines: the name shows whole.
    m_coName->setNumberOfLines(0);
    auto *complete = AccountScreenSupport::makeBigButton(this, QStringLiteral("完成"), QStringLiteral("btComplete"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 60, 15, 0);
    layout->setSpacing(15);
    layout->addWidget(done);
    layout->addWidget(m_coName);
    layout->addSpacing(30);
    layout->addWidget(complete);
    layout->addStretch();
    QPointer<NewCoCompleteViewController> self(this);
    complete->setAction([self] {
        if (self)
            self->btCompleteClick();
    });
}

void NewCoCompleteViewController::btCompleteClick()
{
    // The callback is the caller's code and may close or destroy this screen. The QPointer shows
    // whether the object still exists before navigationController() is called on it.
    QPointer<NewCoCompleteViewController> self(this);
    if (const auto callback = backActionCallback())
        callback(QVariant());
    // Pops directly instead of calling backAction, which would run the callback a second time.
    if (self && self->navigationController())
        self->navigationController()->popViewController(true);
}

void NewCoCompleteViewController::backAction()
{
    QPointer<NewCoCompleteViewController> self(this);
    if (const auto callback = backActionCallback())
        callback(QVariant());
    // The base class is reached only if the screen outlived the callback; otherwise the call would
    // use a destroyed object.
    if (self)
        BaseViewController::backAction();
}
