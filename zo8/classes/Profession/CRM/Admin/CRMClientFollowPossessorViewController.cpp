/*
 * Lets the user choose whose clients may be viewed: everyone, or a list of colleagues and
 * departments. The table joins m_datas and m_selectDeparts into one section, people first, so the
 * row methods must split a row number the same way. New choices arrive from the contact picker
 * through pickerFinished, which replaces both lists, and a swipe removes single rows. The result
 * leaves the screen only in completeAction, which passes both lists and m_authority to the finish
 * callback.
 */
#include "CRMClientFollowPossessorViewController.h"

#include "CRMAdminRequests.h"

#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Contact/Screens/FriendListTableViewCell.h"
#include "Profession/Department/DepartmentBaseTableViewCell.h"

#include "Profession/CRM/Screens/CRMClientRequests.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRScreen.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableViewRowAction.h"

#include <QHBoxLayout>
#include <QPointer>

CRMClientFollowPossessorViewController::CRMClientFollowPossessorViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
    setObjectName(kIdentifier);
}

CRMClientFollowPossessorViewController::~CRMClientFollowPossessorViewController() = default;

void CRMClientFollowPossessorViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("允许看谁的客户"));
    // cellForRow casts by these two identifiers, so the types made here and the casts there must
    // change together.
    tableView()->registerCell(FriendListTableViewCell::kIdentifier, [] { return new FriendListTableViewCell(); });
    tableView()->registerCell(DepartmentBaseTableViewCell::kIdentifier, [] { return new DepartmentBaseTableViewCell(); });
    QPointer<CRMClientFollowPossessorViewController> self(this);
    // The everyone switch above the list, the confirm button below it.
    auto *top = new QWidget();
    top->setFixedSize(QVRScreen::width(), 50);
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(15, 0, 15, 0);
    m_possessorBut = new Button(QStringLiteral("  所有人的客户"), top);
    m_possessorBut->setObjectName(QStringLiteral("possessorBut"));
    m_possessorBut->setTitleColor(QColor(0x33, 0x33, 0x33));
    m_possessorBut->setAction([self] {
        if (self)
            self->seePossessorAction();
    });
    row->addWidget(m_possessorBut);
    row->addStretch();
    tableView()->setTableHeaderView(top);
    auto *bottom = new QWidget();
    bottom->setFixedSize(QVRScreen::width(), 80);
    auto *confirm = new Button(QStringLiteral("确定"), bottom);
    confirm->setObjectName(QStringLiteral("complete"));
    confirm->setGeometry(15, 20, QVRScreen::width() - 30, 44);
    confirm->setTitleColor(Qt::white);
    confirm->setBackgroundColor(QColor(0x2D, 0x8C, 0xF0));
    confirm->setCornerRadius(3);
    confirm->setAction([self] {
        if (self)
            self->completeAction();
    });
    tableView()->setTableFooterView(bottom);
    // Everyone on: the colleagues of this screen go; the departments stay.
    if (m_authority)
        m_datas.clear();
    // Must follow the creation of m_possessorBut, which it writes to.
    setEveryoneLook();
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("添加"), [self] {
        if (self)
            self->rightBtnClickAction();
    });
}

// The selected flag has to follow m_authority, since seePossessorAction derives the next value
// from that flag.
void CRMClientFollowPossessorViewController::setEveryoneLook()
{
    m_possessorBut->setSelected(m_authority);
    m_possessorBut->setImage(QPixmap::fromImage(PelmoImage::imageNamed(m_authority ? QStringLiteral("btn_check_normal")
                                                                : QStringLiteral("btn_uncheck_normal"))));
}

// The two lists are kept, so switching everyone on and off again loses nobody.
void CRMClientFollowPossessorViewController::seePossessorAction()
{
    m_authority = !m_possessorBut->isSelected();
    setEveryoneLook();
}

// With everyone allowed, the picker does not open and a toast says why.
void CRMClientFollowPossessorViewController::rightBtnClickAction()
{
    if (m_authority) {
        CRMAdminRequests::toast(this, QStringLiteral("你已经选择了所有人"));
        return;
    }
    const auto company = PelmoMainModule::mainModule()->getCoInfoByCoId(CRMClientRequests::companyOf(this));
    // Copies, so the set-up callback below can fill the options without reaching into the screen.
    const QList<Person> people = m_datas;
    const QList<Department> departments = m_selectDeparts;
    QPointer<CRMClientFollowPossessorViewController> self(this);
    auto tool = std::make_shared<SelectMutiContactsTool>();
    tool->operate(
        this,
        [company, people, departments](SelectMutiContactsInitObject &options) {
            options.title = QStringLiteral("选择客户跟进人");
            options.scope = 3;
            options.type = NavContactViewController::kMultipleChoice | NavContactViewController::kDepartmentUnits;
            options.currentSelectContacts = people;
            options.currentSelectDeparts = departments;
            options.currentCoinfo = company;
        },
        [self](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            // Closed before the check on self, so the picker goes away even when this screen is
            // already gone.
            if (picker)
                picker->dismissViewController(true);
            if (!self)
                return;
            if (!result) {
                // Null pointers tell pickerFinished to leave the present choice as it is.
                self->pickerFinished(nullptr, nullptr);
                return;
            }
            // A list missing from the result counts as empty and so clears that part of the
            // choice. The pointers passed on lead to these locals, which is enough because
            // pickerFinished copies the entries before it returns.
            const QList<Person> chosen = result->contacts.value_or(QList<Person>());
            const QList<Department> parts = result->departs.value_or(QList<Department>());
            self->pickerFinished(&chosen, &parts);
        });
}

// Null and empty differ here: a null pointer changes nothing, while an empty list removes the
// colleagues or departments chosen so far. Null entries are dropped, so two people and one null
// give two rows.
void CRMClientFollowPossessorViewController::pickerFinished(const QList<Person> *people,
                                                            const QList<Department> *departments)
{
    if (!people || !departments)
        return;
    // The picker starts with the chosen colleagues, so its result is the
    // whole choice: none left means none chosen.
    m_datas.clear();
    for (const Person &person : *people)
        if (person)
            m_datas.append(person);
    m_selectDeparts.clear();
    for (const Department &department : *departments)
        if (department)
            m_selectDeparts.append(department);
    tableView()->reloadData();
}

// The callback runs while this screen is still on the stack; without one the screen just closes.
// authority can be true while the lists are filled, and the receiver then gets all three as they
// stand.
void CRMClientFollowPossessorViewController::completeAction()
{
    if (finishActionCallback())
        finishActionCallback()(QVariantMap{{QStringLiteral("datas"), QVariant::fromValue(m_datas)},
                                           {QStringLiteral("authority"), m_authority},
                                           {QStringLiteral("selectDeparts"), QVariant::fromValue(m_selectDeparts)}});
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}

// One count for both lists: three colleagues and two departments give rows 0 to 4.
int CRMClientFollowPossessorViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_datas.size() + m_selectDeparts.size());
}

int CRMClientFollowPossessorViewController::heightForRow(TableView *, const IndexPath &)
{
    return 44;
}

// Uses the same test as viewForHeaderInSection, so the height and the view vanish together when
// nothing is chosen.
int CRMClientFollowPossessorViewController::heightForHeaderInSection(TableView *, int)
{
    return m_datas.isEmpty() && m_selectDeparts.isEmpty() ? 0 : 40;
}

QWidget *CRMClientFollowPossessorViewController::viewForHeaderInSection(TableView *, int)
{
    if (m_datas.isEmpty() && m_selectDeparts.isEmpty())
        return nullptr;
    auto *header = new QWidget();
    header->setObjectName(QStringLiteral("chosenHeader"));
    header->resize(QVRScreen::width(), 40);
    // A plain child widget does not paint its palette's background by itself; without this the
    // grey would not show.
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(0xE6, 0xE6, 0xE7));
    header->setPalette(palette);
    auto *label = new Label(header);
    label->setGeometry(10, 5, QVRScreen::width(), 30);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    label->setTextColor(QColor(0x90, 0x90, 0x95));
    label->setText(QStringLiteral("允许看以下同事客户"));
    return header;
}

TableViewCell *CRMClientFollowPossessorViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    const int row = indexPath.row;
    if (row < m_datas.size()) {
        auto *cell = static_cast<FriendListTableViewCell *>(tableView->dequeueReusableCell(FriendListTableViewCell::kIdentifier));
        // Hidden on each call, because a reused cell may have served another row before.
        cell->btnSelect()->hide();
        cell->configuration(m_datas.at(row));
        return cell;
    }
    auto *cell =
        static_cast<DepartmentBaseTableViewCell *>(tableView->dequeueReusableCell(DepartmentBaseTableViewCell::kIdentifier));
    cell->rightButtons().clear();
    // Departments start after the colleagues: with three colleagues, row 4 is index 1, the second
    // department. An index outside the list gives a default entry here.
    cell->configuration(m_selectDeparts.value(row - m_datas.size()));
    return cell;
}

QList<TableViewRowAction> CRMClientFollowPossessorViewController::trailingSwipeActions(TableView *, const IndexPath &)
{
    QPointer<CRMClientFollowPossessorViewController> self(this);
    TableViewRowAction remove;
    remove.title = QStringLiteral("删除");
    remove.destructive = true;
    // The row is taken from the path passed when the action runs, so the closure need not remember
    // one.
    remove.handler = [self](const IndexPath &indexPath) {
        if (self)
            self->removeRow(indexPath.row);
    };
    return {remove};
}

// Splits the row as cellForRow does. With three colleagues and two departments, row 3 removes the
// first department, and row 5 removes nothing because 5 - 3 = 2 is past the end. The colleagues
// must be tested first, since the department index is only meaningful for rows behind them.
void CRMClientFollowPossessorViewController::removeRow(int row)
{
    if (row < 0)
        return;
    if (row < m_datas.size())
        m_datas.removeAt(row);
    else if (row - m_datas.size() < m_selectDeparts.size())
        m_selectDeparts.removeAt(row - m_datas.size());
    // Rows behind the removed one move up, and the heading goes when the last entry does; both
    // need the reload.
    tableView()->reloadData();
}
