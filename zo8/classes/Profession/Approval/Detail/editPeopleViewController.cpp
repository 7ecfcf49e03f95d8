/*
 * Edits the approver chain and the notified people of one existing approval and sends both lists
 * back in a single request. Set-up turns the opener's properties into contact lists; later changes
 * go into those lists first and the table is then reloaded, so the rows are drawn from the lists
 * and keep no state of their own. The approver row shares one grid data source, which is refilled
 * from the lists before it is measured or drawn. Saving asks first when just decided approvers
 * remain, and a successful answer refreshes the opener before this screen closes itself.
 */
#include "editPeopleViewController.h"

#include "utils/ChosenFontScale.h"

#include "Profession/Approval/ApprovalPeoplePicker.h"

#include "Profession/Contact/Picker/ContactCollectionViewDataSourceWithArrow.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Picker/ContactsEditTableViewCell.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "component/control/zhihuirenTableViewCell.h"

#include "UIKit/DialogUtil.h"
#include "UIKit/QVREventBlockAlertView.h"
#include "UIKit/QVRScreen.h"

#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

#include <QJsonDocument>

namespace {

constexpr qint64 kModifyRequest = 1829;

// Keeps the list order, so the order of the chain is what goes into the request: people with ids a
// and b give "a,b", and an empty list gives an empty string. Entries must not be null.
QString joinedMids(const QList<std::shared_ptr<ContactData>> &people)
{
    QStringList mids;
    for (const auto &person : people)
        mids.append(person->mid);
    return mids.join(QLatin1Char(','));
}

}  // namespace

editPeopleViewController::editPeopleViewController(QWidget *parent) : BaseTableViewController(TableView::Style::Plain, parent)
{
    setObjectName(kIdentifier);
}

editPeopleViewController::~editPeopleViewController() = default;

QString editPeopleViewController::screenCoId() const
{
    return UIViewControllerPelmo::coId(this);
}

void editPeopleViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    // The detail that pushed the editor is reloaded after a change.
    if (NavigationController *navigation = navigationController()) {
        const QList<ViewController *> stack = navigation->viewControllers();
        // The opener is the screen directly below in the stack. At index 0, or at -1 when this
        // screen is not in the stack, there is none and m_opener stays null.
        const int at = int(stack.indexOf(this));
        if (at > 0)
            m_opener = stack.at(at - 1);
    }
    m_aId = property("aId").toString();
    m_cId = property("cId").toString();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("修改审批人/知会人"));
    // The closures below are kept by the button and the grid, so they hold the screen weakly and
    // do nothing once it is gone.
    QPointer<editPeopleViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("完成"), [self] {
        if (self)
            self->achieveAction();
    });
    tableView()->registerCell(ContactsEditTableViewCell::kIdentifier, [] { return new ContactsEditTableViewCell(); });
    tableView()->registerCell(QStringLiteral("zhihuirenTableViewCell"), [] { return new zhihuirenTableViewCell(); });
    tableView()->setTableFooterView(new QWidget());

    const QString coId = screenCoId();
    for (const QVariant &entry : property("sprArr").toList()) {
        const QVariantMap step = entry.toMap();
        const QString mid = step.value(QStringLiteral("mid")).toString();
        if (auto person = ContactData::getContact(mid, coId))
            m_manDatas.append(person);
        // These two states mark an approver as fixed. The collected ids lock him in the grid and
        // later decide whether achieveAction() has to ask.
        const int status = step.value(QStringLiteral("dStatus")).toInt();
        if (status == 13 || status == 14)
            m_deleteMids.append(mid);
    }
    QStringList names;
    for (const QString &mid : property("zhrArr").toStringList()) {
        if (auto person = ContactData::getContact(mid, coId)) {
            m_zhihuirenArray.append(person);
            names.append(person->displayName());
        }
    }
    m_zhrText = names.join(QLatin1Char(','));

    // Created after both lists are filled: until it exists numberOfSections() answers 0, so a
    // reload during set-up cannot reach prepareGrid() with a null grid.
    m_grid = std::make_shared<ContactCollectionViewDataSourceWithArrow>();
    m_grid->setFatherController(this);
    m_grid->addContactsDescription = QStringLiteral("添加审批成员");
    m_grid->scope = 3;
    m_grid->showType = 1;
    m_grid->couldEdit = true;
    m_grid->coId = coId;
    // The picker is dismissed just when the people were taken over; after a refusal it stays open
    // and the choice can be reduced.
    m_grid->addContactsCallback = [self](const QList<Person> &people, NavContactViewController *picker) {
        if (self && self->addApprovers(people) && picker)
            picker->dismissViewController(true);
    };
    m_grid->deleteContactCallback = [self](const Person &person) {
        if (self)
            self->deleteApprover(person);
    };
    tableView()->reloadData();
}

// Called before measuring as well as before drawing, because either may come first after a change;
// without it the row height could count other people than the row shows.
void editPeopleViewController::prepareGrid()
{
    m_grid->contacts = m_manDatas;
    m_grid->connotDeleteMids = m_deleteMids;
    // The applicant goes into a copy, so the grid knows about him without his becoming part of the
    // chain that is sent.
    QList<Person> fixed = m_manDatas;
    if (auto applicant = ContactData::getContact(m_cId, screenCoId()))
        fixed.append(applicant);
    m_grid->unDeSelectContacts = fixed;
}

bool editPeopleViewController::addApprovers(const QList<Person> &people)
{
    // The addition is taken whole or not at all: with 7 approvers, 2 more make 9 and pass, while 3
    // more make 10 and none is added.
    if (people.size() + m_manDatas.size() > kMaxPeople) {
        DialogUtil::sharedInstance()->showDlgTextOnly(QVRScreen::keyWindow(), QStringLiteral("审批人数不超过9人"));
        return false;
    }
    m_manDatas += people;
    tableView()->reloadData();
    return true;
}

void editPeopleViewController::deleteApprover(const Person &person)
{
    // A null person ends the loop at once and just reloads. The method itself does not look at
    // m_deleteMids; keeping decided approvers rests on the grid, which gets their ids as
    // connotDeleteMids.
    for (int i = 0; person && i < m_manDatas.size(); ++i) {
        if (m_manDatas.at(i)->mid == person->mid) {
            m_manDatas.removeAt(i);
            break;
        }
    }
    tableView()->reloadData();
}

bool editPeopleViewController::setNotified(const QList<Person> &people)
{
    // Exactly 9 people still pass. The check comes before the assignment, so a refusal leaves the
    // earlier list and its text in place; an empty choice clears both.
    if (people.size() > kMaxPeople) {
        DialogUtil::sharedInstance()->showDlgTextOnly(QVRScreen::keyWindow(), QStringLiteral("最多选择9人"));
        return false;
    }
    m_zhihuirenArray = people;
    QStringList names;
    for (const auto &person : people)
        names.append(person->mName);
    m_zhrText = names.join(QLatin1Char(','));
    tableView()->reloadData();
    return true;
}

void editPeopleViewController::openNotifiedPicker()
{
    QPointer<editPeopleViewController> self(this);
    // The result tells the picker whether the choice was taken over: false for too many people and
    // also once this screen is gone.
    ApprovalPeoplePicker::pickNotified(this, screenCoId(), m_zhihuirenArray, [self](const QList<Person> &people) {
        return self && self->setNotified(people);
    });
}

void editPeopleViewController::achieveAction()
{
    // Stays true while each remaining approver is a decided one. With A decided and B open, B
    // makes it false and the change is sent at once; after B is deleted A alone is left and the
    // question appears. With no decided approver it starts false.
    bool onlyDecided = !m_deleteMids.isEmpty();
    for (const auto &person : std::as_const(m_manDatas))
        onlyDecided = onlyDecided && m_deleteMids.contains(person->mid);
    if (!onlyDecided) {
        achieveActionMake();
        return;
    }
    auto *alert = new AlertView(QStringLiteral("所有审批人已同意,此项审批将会通过,确定修改?"), QString(),
                                QStringLiteral("取消"), {QStringLiteral("确定")});
    QPointer<editPeopleViewController> self(this);
    QVREventBlockAlertView::showWithBlock(alert, [self](int, const QString &title) {
        if (self && title == QStringLiteral("确定"))
            self->achieveActionMake();
    });
}

void editPeopleViewController::achieveActionMake()
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(kModifyRequest, screenCoId());
    // The member who makes the change is the current user; the applicant in m_cId serves just the
    // grid.
    param->put(QStringLiteral("mid"), PelmoMainModuleProtocol::currentMid());
    param->put(QStringLiteral("aId"), m_aId);
    param->put(QStringLiteral("lMans"), joinedMids(m_manDatas));
    param->put(QStringLiteral("lNMans"), joinedMids(m_zhihuirenArray));
    QPointer<editPeopleViewController> self(this);
    network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &) {
            if (!self)
                return;
            // m_opener belongs to this screen, so it is used before the pop, which may end the
            // screen's life.
            if (self->m_opener)
                UIViewControllerPelmo::update(self->m_opener);
            if (self->navigationController())
                self->navigationController()->popViewController(true);
        },
        [self](const QVRResponsePtr &error) {
            // The error object can be null. After a failure the screen stays open with its lists
            // unchanged, so the user can press the button again.
            const QString text = error ? error->getErrorObject().toString() : QString();
            if (self && !text.isEmpty())
                DialogUtil::sharedInstance()->showDlgTextOnly(self, text);
        });
}

int editPeopleViewController::numberOfRowsInSection(TableView *, int section)
{
    // The condition binds tighter than the choice: (section is 0 or 1) gives one row, anything
    // else none.
    return section == 0 || section == 1 ? 1 : 0;
}

TableViewCell *editPeopleViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        // The cast relies on viewDidLoad() having registered this identifier with exactly this
        // cell type.
        auto *cell = static_cast<ContactsEditTableViewCell *>(table->dequeueReusableCell(ContactsEditTableViewCell::kIdentifier));
        prepareGrid();
        cell->setContainerViewController(this);
        cell->configuration(m_grid);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return cell;
    }
    auto *cell = static_cast<zhihuirenTableViewCell *>(table->dequeueReusableCell(QStringLiteral("zhihuirenTableViewCell")));
    cell->zhrLab()->setText(m_zhrText);
    return cell;
}

int editPeopleViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        prepareGrid();
        return int(ContactsEditTableViewCell::calculate(m_grid));
    }
    return 44;
}

int editPeopleViewController::heightForHeaderInSection(TableView *, int)
{
    return 30;
}

QWidget *editPeopleViewController::viewForHeaderInSection(TableView *, int section)
{
    // Made anew for each request and returned without a parent; the label is its child and is
    // destroyed with it.
    auto *header = new QWidget();
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(0xE6, 0xE6, 0xE7));
    header->setPalette(palette);
    header->setStyleSheet(QStringLiteral("background-color: #E6E6E7;"));
    auto *label = new Label(section == 0 ? QStringLiteral("修改审批人") : QStringLiteral("已通过的审批人不能删除"), header);
    QFont font = label->font();
    font.setPixelSize(ChosenFontScale::rounded(12));
    label->setTextFont(font);
    label->setTextColor(QColor(0x90, 0x90, 0x95));
    label->setNumberOfLines(0);
    // 10 points stay free on either side: on a 375-point screen the label is 355 wide.
    label->setGeometry(10, 0, QVRScreen::width() - 20, 30);
    header->resize(QVRScreen::width(), 30);
    return header;
}

void editPeopleViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    if (indexPath.section == 1)
        openNotifiedPicker();
}
