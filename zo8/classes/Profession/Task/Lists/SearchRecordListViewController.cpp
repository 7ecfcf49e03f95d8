/*
 * Puts a search bar above the paged list and answers the bar's delegate calls. Under the
 * kByPrincipal condition typing is refused and a contact picker supplies the person instead, who
 * goes back to the bar through selectMan. The bar is made in viewDidLoad, so layout before that
 * leaves it out.
 */
#include "SearchRecordListViewController.h"

#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Picker/NavContactViewController.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRScreen.h"
#include "component/control/KDSearchBar.h"

#include <QPointer>

SearchRecordListViewController::SearchRecordListViewController(QWidget *parent) : PagedRecordListViewController(parent)
{
}

SearchRecordListViewController::~SearchRecordListViewController() = default;

void SearchRecordListViewController::viewDidLoad()
{
    PagedRecordListViewController::viewDidLoad();
    m_searchBar = KDSearchBar::newSearchBar(firstCondition(), this);
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    m_searchBar->setDelegate(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF8, 0xF8, 0xF8));
    setPalette(palette);
    // Without this a plain child widget would not paint the Window colour set above.
    setAutoFillBackground(true);
    UIViewControllerPelmo::setBackButton(this);
    installEmptyPicture();
    m_searchBar->becomeFirstResponder();
}

void SearchRecordListViewController::resizeEvent(QResizeEvent *event)
{
    PagedRecordListViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has created the bar.
    if (!m_searchBar)
        return;
    m_searchBar->setGeometry(0, 0, width(), KDSearchBar::kHeight);
    // The table starts below the bar, and qMax keeps its height from going negative when the
    // screen is shorter than the bar.
    tableView()->setGeometry(0, KDSearchBar::kHeight, width(), qMax(0, height() - KDSearchBar::kHeight));
    m_searchBar->raise();
}

QWidget *SearchRecordListViewController::failureToastView()
{
    return QVRScreen::keyWindow();
}

std::optional<QVariantList> SearchRecordListViewController::searchBarShouldSelectManTitles(KDSearchBar *)
{
    return QVariantList{kByPrincipal};
}

std::optional<bool> SearchRecordListViewController::searchBarShouldBeginEditing(KDSearchBar *bar)
{
    // Refuses the keyboard only for the condition that is filled by picking a person.
    return bar->searchCondition() != kByPrincipal;
}

void SearchRecordListViewController::searchBarSelectManButtonClicked(KDSearchBar *)
{
    auto tool = std::make_shared<SelectSingleContactTool>();
    setControlTool(tool);
    QPointer<SearchRecordListViewController> self(this);
    tool->operate(
        this,
        [](SelectSingleContactInitObject &options) {
            options.showType = 1;
            options.title = QStringLiteral("选取负责人");
        },
        [self](const std::shared_ptr<ContactData> &person, NavContactViewController *picker) {
            // The picker is closed first, whether or not a person was chosen or this screen still
            // exists.
            if (picker)
                picker->dismissViewController(true);
            // With no person, or once the screen is gone, the bar is not touched.
            if (self && person)
                self->m_searchBar->selectMan(person);
        });
}
