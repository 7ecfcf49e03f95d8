/*
 * Runs the form that picks one member and the range of clients he may see, then saves or deletes
 * that permission. A stored range is loaded on opening and split into people and departments found
 * locally and ids that are not; the pickers and the grid change the first group, and a save joins
 * both again. The table is redrawn from these fields on each reload, so a change needs only to set
 * a field and call reloadData. While the flag for everyone is set, the chosen people and
 * departments stay in memory but are neither drawn in the grid nor sent. The caller must set the
 * entry and the delete flag before the view loads, because viewDidLoad reads both.
 */
#include "CRMPurviewSettingViewController.h"

#include "utils/ChosenFontScale.h"

#include "CRMAdminRequests.h"

#include "Profession/Contact/Picker/ContactCollectionViewDataSource.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Picker/ContactsEditTableViewCell.h"
#include "Profession/Contact/Picker/NavContactViewController.h"

#include "Profession/CRM/Screens/CRMClientRequests.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "UIKit/QVRScreen.h"

#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TableViewCell.h"

#include <QPointer>

namespace {
// Trims each id and drops blank parts, so " 12, ,7" gives "12" and "7". Empty text gives an empty
// list, which applyRange takes as nothing chosen.
QStringList splitIds(const QString &text)
{
    QStringList ids;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            ids.append(part.trimmed());
    return ids;
}

// The grid's picker offers "所有同事"; its choice comes back as one person "all".
class PurviewGrid : public ContactCollectionViewDataSource {
protected:
    void pickerFinished(const std::shared_ptr<SelectMutiContactsCompleteObject> &result,
                        NavContactViewController *picker) override
    {
        // Handled before the base class sees the result. Without a callback there is nobody to
        // tell, so the base class gets the result as usual.
        if (result && result->all && addContactsCallback) {
            auto everyone = std::make_shared<ContactData>();
            // _addContacts compares the first person's mid with this same constant; the two places
            // must change together.
            everyone->mid = SelectMutiContactsTool::kAll;
            addContactsCallback({everyone}, {}, picker);
            return;
        }
        ContactCollectionViewDataSource::pickerFinished(result, picker);
    }
};

// The frame is left unset, because cellForRow lays the label out from the current screen width.
// The object name set here is a default that both callers replace.
Label *valueLabel(TableViewCell *cell)
{
    auto *value = new Label(cell->contentView());
    value->setObjectName(QStringLiteral("value"));
    value->setTextColor(QColor(0x99, 0x99, 0x99));
    value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return value;
}
}

CRMPurviewSettingViewController::CRMPurviewSettingViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setObjectName(kIdentifier);
    // The hidden widget is the first parent of the three fixed cells, so they have an owner before
    // the table shows them. They are built once and handed out again by cellForRow, not dequeued,
    // which lets the label and button pointers stay members.
    auto *holder = new QWidget(this);
    holder->hide();
    m_principalCell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("principalCell"), holder);
    m_principalCell->textLabel()->setText(QStringLiteral("允许谁看"));
    m_principalCell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    m_textName = valueLabel(m_principalCell);
    m_textName->setObjectName(QStringLiteral("textName"));
    m_countCell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("countCell"), holder);
    m_countCell->textLabel()->setText(QStringLiteral("允许看谁的客户"));
    m_countCell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    m_count = valueLabel(m_countCell);
    m_count->setObjectName(QStringLiteral("count"));
    m_deleteCell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("deleteCell"), holder);
    m_deleteCell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    m_deleBut = new Button(QStringLiteral("删除"), m_deleteCell->contentView());
    m_deleBut->setObjectName(QStringLiteral("deleBut"));
    m_deleBut->setTitleColor(Qt::white);
    m_deleBut->setBackgroundColor(QColor(0xFF, 0x54, 0x54));
    m_deleBut->setCornerRadius(3);
}

CRMPurviewSettingViewController::~CRMPurviewSettingViewController() = default;

void CRMPurviewSettingViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    tableView()->registerCell(ContactsEditTableViewCell::kIdentifier, [] { return new ContactsEditTableViewCell(); });
    // The callbacks below can run after the screen is gone. They hold a QPointer, which turns null
    // when the screen is destroyed, and test it before each use.
    QPointer<CRMPurviewSettingViewController> self(this);
    // The grid exists only from here on. Until then section 2 has no row and simpleContacts falls
    // back to 4 places.
    m_grid = std::make_shared<PurviewGrid>();
    m_grid->setFatherController(this);
    m_grid->addContactsDescription = QStringLiteral("选择客户跟进人");
    m_grid->couldEdit = true;
    m_grid->coId = CRMClientRequests::companyOf(this);
    m_grid->scope = 5;
    m_grid->type = NavContactViewController::kMultipleChoice | NavContactViewController::kDepartmentUnits;
    m_grid->addContactsCallback = [self](const QList<Person> &people, const QList<Department> &departments,
                                         NavContactViewController *picker) {
        if (self)
            self->_addContacts(people, departments, picker);
    };
    m_grid->deleteContactCallback = [self](const Person &person) {
        if (self)
            self->_deleteContact(person);
    };
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("设置客户查看范围"));
    m_repeat = false;
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("保存"), [self] {
        if (self)
            self->saveAction();
    });
    // This changes only how the row looks. Whether a tap opens the member picker is decided in
    // didSelectRow by m_datas, and the delete row appears by m_deleAndAdd itself.
    if (m_deleAndAdd) {
        m_principalCell->setAccessoryType(TableViewCell::AccessoryType::None);
        m_principalCell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    }
    m_deleBut->setAction([self] {
        if (self)
            self->deleAction();
    });
    // An existing entry shows its name at once and its range when the answer arrives. loadRange
    // reads m_datas without a test, so it may be called only inside this check.
    if (m_datas) {
        m_textName->setText(m_datas->mName);
        loadRange();
    }
}

void CRMPurviewSettingViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // Draws the rows again on every return to this screen, for instance from the chooser pushed by
    // openChooser.
    tableView()->reloadData();
}

void CRMPurviewSettingViewController::loadRange()
{
    auto param = ServiceParam::param(1519, CRMClientRequests::companyOf(this));
    param->put(QStringLiteral("empId"), m_datas->mid);
    QPointer<CRMPurviewSettingViewController> self(this);
    UIViewControllerPelmo::setRequest(
        this, CRMAdminRequests::send(
                  param, nullptr,
                  [self](const QVRResponsePtr &response) {
                      if (!self)
                          return;
                      const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
                      // An answer of another type, or one without an object, gives null here, and
                      // the fields then stay as they were.
                      const auto range = answer ? std::dynamic_pointer_cast<CRMPurviewData>(
                                                      answer->getSingleObject(&CRMPurviewData::staticMetaObject))
                                                : nullptr;
                      if (range)
                          self->applyRange(range);
                  },
                  [self](const QVRResponsePtr &error) {
                      if (self)
                          CRMAdminRequests::toast(self, CRMAdminRequests::failureMessage(error));
                  }));
}

void CRMPurviewSettingViewController::applyRange(const CRMPurviewDataPtr &range)
{
    // Both lists are emptied before the branch below, so ids left from an earlier range can be
    // neither counted in the summary nor sent again.
    m_unknownMids.clear();
    m_unknownDpIds.clear();
    // Returns before the people and departments are cleared: with everyone allowed they are out of
    // use, and cellForRow relies on them being left alone.
    if (range->seesEveryone()) {
        m_authority = true;
        tableView()->reloadData();
        return;
    }
    m_authority = false;
    const QString coId = CRMClientRequests::companyOf(this);
    m_contacts.clear();
    // With mids "5,8" and only 5 known on this device, m_contacts gets person 5 and m_unknownMids
    // gets "8"; the summary still counts 2 people.
    for (const QString &mid : splitIds(range->mids)) {
        if (const Person person = ContactData::getContact(mid, coId))
            m_contacts.append(person);
        else
            m_unknownMids.append(mid);
    }
    m_selectDeparts.clear();
    const QStringList dpIds = splitIds(range->dpIds);
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    // Without a hub or database the search is skipped and active stays empty. Every department id
    // then ends up in m_unknownDpIds, so a save still sends it.
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    QList<Department> active;
    if (db && !dpIds.isEmpty())
        active = db->search<DepartmentData>(
            QVRDBWhere(QStringLiteral("userMid=? and coId=? and status=? and parentId=?"), {hub->mid(), coId, 1, 0}),
            QStringLiteral("orderNum+0 asc,departmentId asc"), 0, 10000);
    QStringList found;
    // The outer loop runs over the departments, so the chosen ones take the order of the query and
    // not the order of the ids in the range.
    for (const Department &department : std::as_const(active))
        for (const QString &id : dpIds)
            if (department->departmentId == id.toLongLong()) {
                m_selectDeparts.append(department);
                // The id is remembered as text, because the check for leftovers below compares it
                // with the same strings from dpIds.
                found.append(id);
            }
    for (const QString &id : dpIds)
        if (!found.contains(id))
            m_unknownDpIds.append(id);
    tableView()->reloadData();
}

// Unknown people are counted, since a save sends them too. Two known people and one unknown give
// "3人"; with departments 销售部 and 市场部 chosen the text is "销售部 市场部 另3人". Departments this device
// does not know have no name to show and are left out.
QString CRMPurviewSettingViewController::summary() const
{
    if (m_authority)
        return QStringLiteral("所有人的客户");
    const qsizetype people = m_contacts.size() + m_unknownMids.size();
    if (m_selectDeparts.isEmpty())
        return QStringLiteral("%1人").arg(people);
    QString names;
    for (const Department &department : m_selectDeparts)
        names += department->departmentName + QLatin1Char(' ');
    return QStringLiteral("%1另%2人").arg(names).arg(people);
}

// Cuts the list to one less than a full row. With 4 places, 3 people are all returned, while 4 or
// 10 people give the first 3. The full list stays in m_contacts.
QList<CRMPurviewSettingViewController::Person> CRMPurviewSettingViewController::simpleContacts() const
{
    const int perRow = m_grid ? m_grid->rowCount() : 4;
    if (m_contacts.size() < perRow)
        return m_contacts;
    return m_contacts.mid(0, perRow - 1);
}

// The sections are the member, the summary, the grid and the delete button. The grid row must be
// absent while m_grid is null, because cellForRow uses it without a test.
int CRMPurviewSettingViewController::numberOfRowsInSection(TableView *, int section)
{
    if (section == 2)
        return m_authority || !m_grid ? 0 : 1;
    if (section == 3)
        return m_deleAndAdd ? 1 : 0;
    return 1;
}

int CRMPurviewSettingViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 2)
        return int(ContactsEditTableViewCell::calculate(m_grid));
    // The delete row is 68 high to fit the button that cellForRow places at 14 with height 40,
    // which leaves 14 below it.
    return indexPath.section == 3 ? 68 : 44;
}

int CRMPurviewSettingViewController::heightForHeaderInSection(TableView *, int section)
{
    // The 40 for the first section must match the height of the view built in
    // viewForHeaderInSection. The 22 is a plain gap with no view of its own.
    return section == 0 ? 40 : section == 1 ? 22 : 0;
}

QWidget *CRMPurviewSettingViewController::viewForHeaderInSection(TableView *, int section)
{
    if (section != 0)
        return nullptr;
    auto *header = new QWidget();
    header->resize(QVRScreen::width(), 40);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // grey set below would not show.
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(0xE6, 0xE6, 0xE7));
    header->setPalette(palette);
    auto *label = new Label(header);
    label->setGeometry(15, 5, QVRScreen::width(), 30);
    QFont font = label->font();
    font.setPixelSize(ChosenFontScale::rounded(12));
    label->setFont(font);
    label->setTextColor(QColor(0x90, 0x90, 0x95));
    label->setNumberOfLines(0);
    label->setText(QStringLiteral("为上级或指定同事设定客户查看范围"));
    return header;
}

TableViewCell *CRMPurviewSettingViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // Right edge of the value labels. On a screen 375 wide it is 340, so the name starts at 100
    // and is 240 wide, and the summary starts at 130 and is 210 wide. On very narrow screens qMax
    // keeps the width from going negative.
    const int right = QVRScreen::width() - 35;
    if (indexPath.section == 0) {
        m_textName->setGeometry(100, 0, qMax(0, right - 100), 44);
        // Puts the value above the other widgets of the cell, so that the title label, where the
        // two overlap, does not cover it.
        m_textName->raise();
        return m_principalCell;
    }
    if (indexPath.section == 1) {
        // Drawing the summary leaves the chosen departments as they are:
        // switching everyone off again brings them back.
        m_count->setText(summary());
        m_count->setGeometry(130, 0, qMax(0, right - 130), 44);
        m_count->raise();
        return m_countCell;
    }
    if (indexPath.section == 3) {
        m_deleBut->setGeometry(15, 14, QVRScreen::width() - 30, 40);
        return m_deleteCell;
    }
    // The grid is filled anew on each draw and has to be complete before configuration reads it.
    // It gets the shortened list as contacts and the full one as unDeSelectContacts.
    m_grid->currentSelectDeparts = m_selectDeparts;
    m_grid->couldDelete = false;
    m_grid->contacts = simpleContacts();
    m_grid->unDeSelectContacts = m_contacts;
    // The cast holds because viewDidLoad registers a factory for this type under the same
    // identifier; the two must stay in step.
    auto *cell = static_cast<ContactsEditTableViewCell *>(tableView->dequeueReusableCell(ContactsEditTableViewCell::kIdentifier));
    cell->setContainerViewController(this);
    cell->configuration(m_grid);
    return cell;
}

void CRMPurviewSettingViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    // The member can be picked only for a new permission. An existing entry keeps its member, and
    // saveAction takes the id from m_datas first.
    if (indexPath.section == 0 && !m_datas)
        chooseMember();
    else if (indexPath.section == 1)
        openChooser();
}

void CRMPurviewSettingViewController::chooseMember()
{
    // Looked up before the picker opens and captured by value, so the option callback does not
    // need this screen.
    const auto company = PelmoMainModule::mainModule()->getCoInfoByCoId(CRMClientRequests::companyOf(this));
    QPointer<CRMPurviewSettingViewController> self(this);
    auto tool = std::make_shared<SelectSingleContactTool>();
    tool->operate(
        this,
        [company](SelectSingleContactInitObject &options) {
            options.title = QStringLiteral("允许谁看");
            options.type = NavContactViewController::kSingleChoice;
            options.scope = 3;
            options.currentCoinfo = company;
        },
        [self](const std::shared_ptr<ContactData> &person, NavContactViewController *picker) {
            // The picker is closed before the other checks, so it goes away even when nobody was
            // picked or this screen no longer exists.
            if (picker)
                picker->dismissViewController(true);
            if (!self || !person)
                return;
            // Name and id are set together: saveAction tests the name to see whether a member is
            // chosen, but sends the id.
            self->m_textName->setText(person->displayName());
            self->m_empId = person->mid;
        });
}

void CRMPurviewSettingViewController::openChooser()
{
    ViewController *chooser = ControllerManager::instantiateViewControllerWithIdentifier(
        QStringLiteral("CRMClientFollowPossessorViewController"));
    if (!chooser || !navigationController()) {
        // A chooser that is created but cannot be pushed has no other owner here. Deleting a null
        // pointer does nothing.
        delete chooser;
        return;
    }
    // The current choice is handed over by property name before the push, so the chooser has it
    // when it comes up. The names are the keys that chooserFinished reads back.
    chooser->setProperty("datas", QVariant::fromValue(m_contacts));
    chooser->setProperty("selectDeparts", QVariant::fromValue(m_selectDeparts));
    chooser->setProperty("authority", m_authority);
    QPointer<CRMPurviewSettingViewController> self(this);
    // A chooser without this protocol is still pushed, but its answer does not reach
    // chooserFinished through here.
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(chooser))
        comm->setFinishActionCallback([self](const QVariant &result) {
            if (self)
                self->chooserFinished(result);
        });
    navigationController()->pushViewController(chooser, true);
}

// Replaces the whole visible choice. A key missing from the answer reads as an empty list or
// false, so the chooser has to return all three. The unknown ids are not touched and still go out
// with the next save.
void CRMPurviewSettingViewController::chooserFinished(const QVariant &result)
{
    const QVariantMap answer = result.toMap();
    m_contacts = answer.value(QStringLiteral("datas")).value<QList<Person>>();
    m_authority = answer.value(QStringLiteral("authority")).toBool();
    m_selectDeparts = answer.value(QStringLiteral("selectDeparts")).value<QList<Department>>();
    tableView()->reloadData();
}

void CRMPurviewSettingViewController::_addContacts(const QList<Person> &people, const QList<Department> &departments,
                                                   NavContactViewController *nav)
{
    if (nav)
        nav->dismissViewController(true);
    // An empty result changes nothing, so closing the picker without a choice keeps the
    // departments, which would otherwise be replaced below.
    if (people.isEmpty() && departments.isEmpty())
        return;
    if (departments.isEmpty() && !people.isEmpty() && people.first() && people.first()->mid == SelectMutiContactsTool::kAll) {
        m_authority = true;
        tableView()->reloadData();
        return;
    }
    // People are added to those already chosen, while departments replace the old list. With 5 and
    // 8 chosen, picking 9 and no department leaves 5, 8 and 9 and an empty department list.
    for (const Person &person : people)
        if (person)
            m_contacts.append(person);
    m_selectDeparts = departments;
    tableView()->reloadData();
}

void CRMPurviewSettingViewController::_deleteContact(const Person &person)
{
    // Testing person in the loop condition makes a null person remove nothing. The loop stops at
    // the first match, since removing an entry shifts the indexes after it.
    for (int i = 0; person && i < m_contacts.size(); ++i)
        if (m_contacts.at(i)->mid == person->mid) {
            m_contacts.removeAt(i);
            break;
        }
    tableView()->reloadData();
}

void CRMPurviewSettingViewController::saveAction()
{
    // Set from the moment a save is started until it fails, so a second tap cannot hand over the
    // same permission while the first is under way.
    if (m_repeat) {
        CRMAdminRequests::keyToast(this, QStringLiteral("请不要重复提交~"));
        return;
    }
    if (m_textName->text().isEmpty()) {
        CRMAdminRequests::toast(this, QStringLiteral("允许谁看不能为空"));
        return;
    }
    auto param = ServiceParam::param(1520, CRMClientRequests::companyOf(this));
    param->put(QStringLiteral("empId"), m_datas ? m_datas->mid : m_empId);
    if (m_authority) {
        // For everyone only this word is sent: scDpIds is not put at all, and the chosen and
        // unknown ids are left out.
        param->put(QStringLiteral("mids"), QStringLiteral("all"));
    } else {
        QStringList mids;
        for (const Person &person : std::as_const(m_contacts))
            mids.append(person->mid);
        // With person 5 chosen, unknown id 8, department 12 chosen and unknown department 30, the
        // request carries mids "5,8" and scDpIds "12,30".
        mids.append(m_unknownMids);
        QStringList dpIds;
        for (const Department &department : std::as_const(m_selectDeparts))
            dpIds.append(QString::number(department->departmentId));
        dpIds.append(m_unknownDpIds);
        // Tested after the unknown ids are added, so a range made up only of ids this device
        // cannot show can still be saved.
        if (mids.isEmpty() && dpIds.isEmpty()) {
            CRMAdminRequests::toast(this, QStringLiteral("允许看谁的客户不能为空"));
            return;
        }
        param->put(QStringLiteral("mids"), mids.join(QLatin1Char(',')));
        param->put(QStringLiteral("scDpIds"), dpIds.join(QLatin1Char(',')));
    }
    // Set only after all checks have passed, so input that was turned down can be corrected and
    // submitted again.
    m_repeat = true;
    ProgressHUD *hud = ProgressHUD::showHUDAddedTo(this, true);
    if (hud)
        hud->setLabelText(QStringLiteral("正在提交中..."));
    QPointer<CRMPurviewSettingViewController> self(this);
    // m_transportId is a member and not a local, so its value lasts from one attempt to the next,
    // and a retry can go out as the same outbox entry.
    const bool handed = CRMAdminRequests::save(
        param, CRMAdminRequests::kPermissionOutboxKind, &m_transportId, this,
        [self](bool success, const QString &message) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            if (!success) {
                // Only a failure opens the form for another try. After a success the flag stays
                // set while the screen is popped.
                self->m_repeat = false;
                CRMAdminRequests::toast(self, message);
                return;
            }
            if (NavigationController *nav = self->navigationController())
                nav->popViewController(true);
        });
    // The save was not taken over, so the progress display and the flag are undone here; otherwise
    // the form would stay locked.
    if (!handed) {
        ProgressHUD::hideAllHUDsForView(this, true);
        m_repeat = false;
    }
}

void CRMPurviewSettingViewController::deleAction()
{
    // A new permission has no stored entry, so there is nothing to delete.
    if (!m_datas)
        return;
    QPointer<CRMPurviewSettingViewController> self(this);
    auto *alert = new AlertView(QStringLiteral("你确定要删除吗？"), QString(), QStringLiteral("取消"),
                                {QStringLiteral("确定")}, [self](int, const QString &title) {
                                    // The choice is recognised by the button's title, not its
                                    // index, so this text must equal the one given to the alert
                                    // above.
                                    if (!self || title != QStringLiteral("确定"))
                                        return;
                                    auto param = ServiceParam::param(1521, CRMClientRequests::companyOf(self));
                                    param->put(QStringLiteral("empId"), self->m_datas->mid);
                                    CRMAdminRequests::send(
                                        param, self,
                                        [self](const QVRResponsePtr &) {
                                            if (!self)
                                                return;
                                            ProgressHUD::hideAllHUDsForView(self, true);
                                            NavigationController *nav = self->navigationController();
                                            if (!nav)
                                                return;
                                            const QList<ViewController *> stack = nav->viewControllers();
                                            const qsizetype at = stack.indexOf(self.data());
                                            // The screen below is told to reload before the pop,
                                            // while this one can still be found in the stack. With
                                            // three screens at is 2 and the one at 1 is updated; 0
                                            // means there is none below, and -1 that this screen
                                            // is not in the stack.
                                            if (at > 0)
                                                UIViewControllerPelmo::update(stack.at(at - 1));
                                            nav->popViewController(true);
                                        },
                                        [self](const QVRResponsePtr &error) {
                                            if (!self)
                                                return;
                                            ProgressHUD::hideAllHUDsForView(self, true);
                                            // After a failure the screen stays open with its
                                            // entry, so the delete can be tried again.
                                            CRMAdminRequests::toast(self, CRMAdminRequests::failureMessage(error));
                                        });
                                });
    alert->show();
}
