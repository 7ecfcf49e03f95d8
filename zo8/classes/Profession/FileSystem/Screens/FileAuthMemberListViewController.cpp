#include "FileAuthMemberListViewController.h"

#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Screens/FileAuthMemberListCell.h"
#include "Profession/FileSystem/Model/FileSystemAuthData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/ImageView.h"

#include <QPointer>

FileAuthMemberListViewController::FileAuthMemberListViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent),
      m_memberArray(std::make_shared<QList<std::shared_ptr<BaseData>>>())
{
    setHidesBottomBarWhenPushed(true);
}

FileAuthMemberListViewController::~FileAuthMemberListViewController() = default;

void FileAuthMemberListViewController::setMemberArrayValue(const QVariant &value)
{
    if (const auto list = value.value<Members>())
        m_memberArray = list;
}

QVariant FileAuthMemberListViewController::memberArrayValue() const
{
    return QVariant::fromValue(m_memberArray);
}

void FileAuthMemberListViewController::setAuthValue(const QVariant &value)
{
    m_auth = value.value<std::shared_ptr<FileSystemAuthData>>();
}

QVariant FileAuthMemberListViewController::authValue() const
{
    return QVariant::fromValue(m_auth);
}

QString FileAuthMemberListViewController::rightTitle() const
{
    return m_authType == 0 ? QStringLiteral("下载权限") : QStringLiteral("查看权限");
}

void FileAuthMemberListViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(rightTitle());
    m_selectDeparts.clear();
    m_selectMans.clear();
    sortMemberArr(*m_memberArray);
    UIViewControllerPelmo::setBackButton(this);
    UIViewControllerPelmo::setRightBtnType(this, 1);
    QPointer<FileAuthMemberListViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
        if (self)
            self->addMembers();
    });
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    tableView()->registerCell(FileAuthMemberListCell::kIdentifier, [] { return new FileAuthMemberListCell(); });
    tableView()->setTableFooterView(new QWidget());
}

void FileAuthMemberListViewController::sortMemberArr(const QList<std::shared_ptr<BaseData>> &list)
{
    // `list` may be the member array itself: walk a copy.
    const QList<std::shared_ptr<BaseData>> walk = list;
    m_selectMans.clear();
    m_selectDeparts.clear();
    for (const auto &entry : walk) {
        if (auto person = std::dynamic_pointer_cast<ContactData>(entry))
            m_selectMans.append(person);
        else if (auto department = std::dynamic_pointer_cast<DepartmentData>(entry))
            m_selectDeparts.append(department);
        else
            m_selectAll = true;
    }
    m_memberArray->clear();
    for (const auto &department : std::as_const(m_selectDeparts))
        m_memberArray->append(department);
    for (const auto &person : std::as_const(m_selectMans))
        m_memberArray->append(person);
}

void FileAuthMemberListViewController::setAllFlag(const QString &flag)
{
    if (!m_auth)
        return;
    if (m_authType == 0)
        m_auth->downAll = flag;
    else
        m_auth->viewAll = flag;
}

void FileAuthMemberListViewController::addMembers()
{
    auto tool = std::make_shared<SelectMutiContactsTool>();
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto company = hub ? hub->getCoInfoByCoId(UIViewControllerPelmo::coId(this)) : nullptr;
    const QString pickerTitle = rightTitle();
    const bool all = m_selectAll;
    const QList<Person> people = m_selectMans;
    const QList<Department> departments = m_selectDeparts;
    QPointer<FileAuthMemberListViewController> self(this);
    tool->operate(
        this,
        [=](SelectMutiContactsInitObject &options) {
            options.title = pickerTitle;
            options.currentCoinfo = company;
            if (!all) {
                options.currentSelectContacts = people;
                options.currentSelectDeparts = departments;
            }
            options.scope = 6;
            options.type = 12;
        },
        [self](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            if (picker)
                picker->dismissViewController(true);
            if (!self)
                return;
            self->pickerAnswered(bool(result), result && result->all, result ? result->contacts.value_or(QList<Person>()) : QList<Person>(),
                                 result ? result->departs.value_or(QList<Department>()) : QList<Department>());
        });
}

void FileAuthMemberListViewController::pickerAnswered(bool answered, bool all, const QList<Person> &people,
                                                      const QList<Department> &departments)
{
    m_changed = true;
    if (answered) {
        if (all) {
            m_selectMans.clear();
            m_selectDeparts.clear();
            m_memberArray->clear();
            setAllFlag(FileSystemAuthData::kYes);
        } else if (people.isEmpty() && departments.isEmpty()) {
            m_selectMans.clear();
            m_selectDeparts.clear();
            m_memberArray->clear();
            setAllFlag(FileSystemAuthData::kNo);
        } else {
            setAllFlag(FileSystemAuthData::kNo);
            m_selectMans = people;
            m_selectDeparts = departments;
            m_memberArray->clear();
            for (const auto &department : departments)
                m_memberArray->append(department);
            for (const auto &person : people)
                m_memberArray->append(person);
        }
    }
    sortMemberArr(*m_memberArray);
    tableView()->reloadData();
}

void FileAuthMemberListViewController::deleteRow(int row)
{
    if (row < 0 || row >= m_memberArray->size())
        return;
    m_changed = true;
    m_memberArray->removeAt(row);
    tableView()->reloadData();
}

void FileAuthMemberListViewController::backAction()
{
    if (const auto callback = backActionCallback())
        callback(m_changed ? QVariant(QStringLiteral("changed")) : QVariant());
    BaseTableViewController::backAction();
}

int FileAuthMemberListViewController::numberOfRowsInSection(TableView *, int)
{
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_memberArray->isEmpty());
    return int(m_memberArray->size());
}

TableViewCell *FileAuthMemberListViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    auto *cell = static_cast<FileAuthMemberListCell *>(table->dequeueReusableCell(FileAuthMemberListCell::kIdentifier));
    cell->setContainerViewController(this);
    cell->configuration(m_memberArray->value(indexPath.row));
    return cell;
}

int FileAuthMemberListViewController::heightForRow(TableView *, const IndexPath &)
{
    return FileAuthMemberListCell::calculate();
}

QList<TableViewRowAction> FileAuthMemberListViewController::trailingSwipeActions(TableView *, const IndexPath &)
{
    QPointer<FileAuthMemberListViewController> self(this);
    QList<TableViewRowAction> buttons;
    for (const QString &title : FileAuthMemberListCell::rightButtonTitles()) {
        TableViewRowAction button;
        button.title = title;
        button.color = FileAuthMemberListCell::kButtonColor;
        buttons.append(button);
    }
    // Only the first button ("删除") does anything.
    if (!buttons.isEmpty()) {
        buttons.first().handler = [self](const IndexPath &path) {
            if (self)
                self->deleteRow(path.row);
        };
    }
    return buttons;
}
