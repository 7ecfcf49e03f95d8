#include "ProjectDetailEditTargetViewController.h"

#include "Core/Screens/UIViewControllerPelmo.h"

#include "utils/ChosenFontScale.h"

#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TextView.h"
#include "ui/UIStyle.h"

ProjectDetailEditTargetViewController::ProjectDetailEditTargetViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setObjectName(kIdentifier);
}

void ProjectDetailEditTargetViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("项目目标"));
    m_textView = new TextView();
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setTextFont(ChosenFontScale::font(15));
    m_textView->setFixedHeight(160);
    m_textView->setStyleSheet(QStringLiteral("TextView{background:white;border:none;padding:10px;}"));
    m_textView->setText(m_target);
    m_textView->setEditable(false);
    tableView()->setTableHeaderView(m_textView);
    if (m_edit.isEmpty()) {
        QPointer<ProjectDetailEditTargetViewController> self(this);
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("完成"), [self] {
            if (self)
                self->finishAction();
        });
        m_textView->setEditable(true);
    }
}

void ProjectDetailEditTargetViewController::finishAction()
{
    if (const auto callback = finishActionCallback())
        callback(m_textView ? m_textView->text() : m_target);
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}
