#include "ProjectDetailEditTitleViewController.h"

#include "Core/Screens/UIViewControllerPelmo.h"

#include "utils/ChosenFontScale.h"

#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TextField.h"
#include "ui/UIStyle.h"

ProjectDetailEditTitleViewController::ProjectDetailEditTitleViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setObjectName(kIdentifier);
}

void ProjectDetailEditTitleViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("项目名称"));
    m_textField = new TextField();
    m_textField->setObjectName(QStringLiteral("textField"));
    m_textField->setTextFont(ChosenFontScale::font(15));
    m_textField->setFixedHeight(44);
    m_textField->setStyleSheet(QStringLiteral("TextField{background:white;border:none;padding-left:15px;}"));
    m_textField->setText(m_title);
    tableView()->setTableHeaderView(m_textField);
    QPointer<ProjectDetailEditTitleViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("完成"), [self] {
        if (self)
            self->finishAction();
    });
}

void ProjectDetailEditTitleViewController::finishAction()
{
    if (const auto callback = finishActionCallback())
        callback(m_textField ? m_textField->text() : m_title);
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}
