#include "TalkDetailViewController.h"

#include <algorithm>

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/MainTab/MainShortcutTool.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Chat/ChatRegistration.h"
#include "Profession/Chat/ChatModule.h"
#include "Profession/Message/Model/TalkData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Contact/Picker/ContactCollectionViewDataSource.h"
#include "Profession/Contact/Picker/ContactsEditTableViewCell.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "UIKit/DialogUtil.h"

#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/NavigationController.h"
#include "ui/Switch.h"

#include <QPointer>
#include <QSignalBlocker>

namespace {
enum Section { Members = 0, Entries = 1, Sound = 2, Clear = 3 };
const QString kGridIdentifier = QStringLiteral("ContactsEditTableViewCell");
}

TalkDetailViewController::TalkDetailViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
}

TalkDetailViewController::~TalkDetailViewController() = default;

void TalkDetailViewController::viewDidLoad()
{
    tableView()->setBackgroundColor(QColor(0xF8, 0xF8, 0xF8));
    BaseTableViewController::viewDidLoad();
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    if (!friendMid.isEmpty()) {
        if (auto person = ContactData::getContact(friendMid, hub->coId()))
            contacts = {person};
    }
    setTitle(QStringLiteral("聊天详情"));
    UIViewControllerPelmo::setBackButton(this);
    m_grid = std::make_shared<ContactCollectionViewDataSource>();
    m_grid->setFatherController(this);
    m_grid->addContactsDescription = QStringLiteral("添加会议人员");
    m_grid->couldEdit = true;
    m_grid->couldDelete = false;
    m_grid->scope = 0;
    m_grid->type = 4;
    // The partner and the member himself are in the discussion the picker
    // starts: both show in it as chosen and fixed.
    QList<std::shared_ptr<ContactData>> fixed = contacts;
    if (auto me = ContactData::getContact(hub->mid(), hub->coId()))
        fixed.append(me);
    m_grid->unDeSelectContacts = fixed;
    QPointer<TalkDetailViewController> self(this);
    m_grid->addContactsCallback = [self](const QList<std::shared_ptr<ContactData>> &people,
                                         const QList<std::shared_ptr<DepartmentData>> &departments,
                                         NavContactViewController *picker) {
        if (self)
            self->_addContacts(people, departments, picker);
    };
    // The grid shows the names as stored: a renamed member is read again.
    m_memberFollower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::Member}, nullptr, [self] {
            if (!self)
                return;
            const QString coId = PelmoMainModule::mainModule()->coId();
            for (auto &person : self->contacts) {
                if (person)
                    if (auto fresh = ContactData::getContact(person->mid, coId))
                        person = fresh;
            }
            self->tableView()->reloadData();
        });
    tableView()->reloadData();
    getTalkDetailInfo();
}

QVariantMap TalkDetailViewController::changes() const
{
    return {{QStringLiteral("backgroundChange"), backgroundChange},
            {QStringLiteral("talkClear"), talkClear},
            {QStringLiteral("talkRemind"), m_switchSound ? m_switchSound->isChecked() : soundRemind}};
}

void TalkDetailViewController::showText(const QString &text)
{
    DialogUtil::sharedInstance()->showDlgTextOnly(this, text);
}

void TalkDetailViewController::getTalkDetailInfo()
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(kReadRemindCode);
    param->put(QStringLiteral("fromMid"), friendMid);
    QPointer<TalkDetailViewController> self(this);
    auto request = network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            if (!self || !answer)
                return;
            const int remind = answer->object.toMap().value(QStringLiteral("remind")).toInt();
            if (remind == 1)
                self->soundRemind = true;
            else if (remind == 2)
                self->soundRemind = false;
            self->tableView()->reloadData();
        },
        [self](const QVRResponsePtr &response) {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            if (self)
                self->showText(answer ? answer->msg : QString());
        });
    UIViewControllerPelmo::setRequest(this, request);
}

void TalkDetailViewController::soundChangeAction()
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network || !m_switchSound)
        return;
    const bool on = m_switchSound->isChecked();
    auto param = ServiceParam::param(kSetRemindCode);
    param->put(QStringLiteral("fromMid"), friendMid);
    param->put(QStringLiteral("remind"), on ? QStringLiteral("1") : QStringLiteral("2"));
    QPointer<TalkDetailViewController> self(this);
    const QString me = PelmoMainModule::mainModule()->mid();
    const QString partner = friendMid;
    network->baseNetworkTask(
        param,
        [self, on, me, partner](const QVRResponsePtr &) {
            if (const auto module = ChatRegistration::chatModule())
                module->changeChatRemind(on ? 1 : 2, me, partner);
            if (self)
                self->soundRemind = on;
        },
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            self->showText(answer ? answer->msg : QString());
            // The server keeps the state it had.
            if (self->m_switchSound) {
                const QSignalBlocker quiet(self->m_switchSound);
                self->m_switchSound->setChecked(self->soundRemind);
            }
        });
}

void TalkDetailViewController::_addContacts(const QList<std::shared_ptr<ContactData>> &people,
                                            const QList<std::shared_ptr<DepartmentData>> &departments,
                                            NavigationController *picker)
{
    Q_UNUSED(departments)
    // A person picked again (a refused start tried once more) is listed once.
    for (const auto &person : people) {
        const bool listed = person && std::any_of(contacts.cbegin(), contacts.cend(), [&](const auto &known) {
                                return known && known->mid == person->mid;
                            });
        if (person && !listed)
            contacts.append(person);
    }
    if (m_grid)
        m_grid->contacts = contacts;
    tableView()->reloadData();
    QStringList mids;
    for (const auto &person : std::as_const(contacts)) {
        if (person)
            mids.append(person->mid);
    }
    const auto creator = MainShortcutTool::discussCreator();
    if (!creator) {
        if (picker)
            picker->dismissViewController(true);
        showText(QStringLiteral("暂不支持发起群聊"));
        return;
    }
    QPointer<NavigationController> nav(picker);
    creator(mids, PelmoMainModule::mainModule()->coId(), picker, [nav] {
        if (nav)
            nav->dismissViewController(true);
    });
}

void TalkDetailViewController::alertViewClickedButtonAtIndex(int index)
{
    if (index != 1)
        return;
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    QVRDBHelper *db = hub->dbModule();
    if (!db)
        return;
    // The conversation entry, the mute record, drafts, attachments and the
    // server's history stay.
    db->deleteWithClass(QVRRecordClass::of<TalkData>(),
                        QVRDBWhere(QStringLiteral("userMid=? and friendId=?"), {hub->mid(), friendMid}));
    talkClear = true;
}

void TalkDetailViewController::backAction()
{
    const QVariantMap report = changes();
    const Callback callback = backActionCallback();
    BaseTableViewController::backAction();
    if (callback)
        callback(report);
}

void TalkDetailViewController::pushScreen(const QString &identifier, const QVariantMap &values)
{
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    if (!screen || !navigationController()) {
        delete screen;
        return;
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        screen->setProperty(it.key().toUtf8().constData(), it.value());
    navigationController()->pushViewController(screen, true);
}

int TalkDetailViewController::numberOfSections(TableView *)
{
    return 4;
}

int TalkDetailViewController::numberOfRowsInSection(TableView *, int section)
{
    return section == Entries ? 2 : 1;
}

int TalkDetailViewController::heightForHeaderInSection(TableView *, int section)
{
    return section == Members ? 0 : 15;
}

int TalkDetailViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == Members) {
        if (m_grid)
            m_grid->contacts = contacts;
        return m_grid ? ContactsEditTableViewCell::calculate(m_grid.get()) : kRowHeight;
    }
    return kRowHeight;
}

TableViewCell *TalkDetailViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == Members) {
        auto *grid = qobject_cast<ContactsEditTableViewCell *>(
            tableView->dequeueReusableCell(kGridIdentifier));
        if (!grid)
            grid = new ContactsEditTableViewCell(kGridIdentifier);
        grid->setContainerViewController(this);
        if (m_grid)
            m_grid->contacts = contacts;
        grid->configuration(m_grid);
        return grid;
    }
    auto *cell = new TableViewCell(TableViewCell::CellStyle::Default);
    if (indexPath.section == Entries) {
        cell->textLabel()->setText(indexPath.row == 0 ? QStringLiteral("聊天背景") : QStringLiteral("查找聊天记录"));
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    } else if (indexPath.section == Sound) {
        cell->textLabel()->setText(QStringLiteral("新消息提醒"));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        // The row owns its switch; the screen follows the one shown.
        auto *toggle = new Switch;
        toggle->setAccessibleName(QStringLiteral("新消息提醒"));
        toggle->setChecked(soundRemind);
        connect(toggle, &Switch::clicked, this, [this] { soundChangeAction(); });
        cell->setAccessoryView(toggle);
        m_switchSound = toggle;
    } else {
        cell->textLabel()->setText(QStringLiteral("清空聊天记录"));
        cell->textLabel()->setTextColor(QColor(0xE5, 0x41, 0x41));
    }
    return cell;
}

void TalkDetailViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (indexPath.section == Entries && indexPath.row == 0) {
        pushScreen(QStringLiteral("TalkBackgroundModeViewController"), {{QStringLiteral("friendMid"), friendMid}});
        backgroundChange = true;
    } else if (indexPath.section == Entries && indexPath.row == 1) {
        pushScreen(QStringLiteral("TalkRemoteHistoryViewController"),
                   {{QStringLiteral("friendMid"), friendMid}, {QStringLiteral("couldSearch"), true}});
    } else if (indexPath.section == Clear) {
        QPointer<TalkDetailViewController> self(this);
        auto *alert = new AlertView(QStringLiteral("清空本地聊天记录"), QString(), QStringLiteral("取消"),
                                    {QStringLiteral("确定")}, [self](int index, const QString &) {
                                        if (self)
                                            self->alertViewClickedButtonAtIndex(index);
                                    });
        alert->show(window());
    }
}
