#include "CRMLinkMansInfoViewController.h"

#include "CRMClientFormCells.h"

#include "Profession/CRM/Model/CRMLinkData.h"
#include "Profession/CRM/Screens/CRMClientRequests.h"
#include "Profession/Contact/Model/LocalPhoneContactData.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Message/Sender/PelmoOutboxFailures.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRJSONSerializingDictionary.h"

#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/Window.h"
#include "utils/ChosenFontScale.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

const QStringList &captions()
{
    static const QStringList texts{QStringLiteral("姓名"), QStringLiteral("电话"), QStringLiteral("手机"),
                                   QStringLiteral("职位"), QStringLiteral("QQ"),   QStringLiteral("邮箱"),
                                   QStringLiteral("传真"), QStringLiteral("备注")};
    return texts;
}

}  // namespace

CRMLinkMansInfoViewController::CRMLinkMansInfoViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent), m_draft(std::make_shared<CRMLinkData>())
{
}

CRMLinkMansInfoViewController::~CRMLinkMansInfoViewController() = default;

QVariant CRMLinkMansInfoViewController::linkDataValue() const
{
    return QVariant::fromValue(m_linkData);
}

void CRMLinkMansInfoViewController::setLinkDataValue(const QVariant &value)
{
    m_linkData = value.value<CRMLinkDataPtr>();
    if (m_linkData)
        *m_draft = *m_linkData;
}

void CRMLinkMansInfoViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    QPointer<CRMLinkMansInfoViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("完成"), [self] {
        if (self)
            self->rightBtnAccomplishAction();
    });
    navigationItem()->setTitle(isEdit() ? QStringLiteral("编辑联系人") : QStringLiteral("添加联系人"));
    auto *header = new QWidget();
    header->setFixedHeight(44);
    auto *phone = new QPushButton(QStringLiteral("从通讯录导入"), header);
    phone->setObjectName(QStringLiteral("phoneLeadButton"));
    phone->setFlat(true);
    phone->setStyleSheet(QStringLiteral("color:#44ADFF;border:none;font-size:%1px;").arg(ChosenFontScale::rounded(15)));
    phone->setGeometry(0, 0, 375, 44);
    connect(phone, &QPushButton::clicked, this, [self] {
        if (self)
            self->phoneLeadAction();
    });
    tableView()->setTableHeaderView(header);
    tableView()->setTableFooterView(new QWidget());
    tableView()->reloadData();
}

int CRMLinkMansInfoViewController::numberOfRowsInSection(TableView *, int)
{
    return CRMCreateClientLinkManGroupTableViewCell::kFields;
}

TableViewCell *CRMLinkMansInfoViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    const QString name = CRMCreateClientLinkManGroupTableViewCell::fieldNames().value(indexPath.row);
    auto *cell = static_cast<CRMCreateTableViewCell *>(tableView->dequeueReusableCell(name));
    if (!cell)
        cell = new CRMCreateTableViewCell(name);
    cell->setMaxLength(0);
    cell->configuration(m_draft.get(), &CRMLinkData::staticMetaObject, name, captions().value(indexPath.row), false);
    return cell;
}

void CRMLinkMansInfoViewController::takeEntry(const LocalPhoneContactData &entry)
{
    if (NSStrUtil::notEmptyOrNull(entry.name))
        m_draft->linkName = entry.name;
    if (NSStrUtil::notEmptyOrNull(entry.mobile))
        m_draft->linkMobile = entry.mobile;
    if (NSStrUtil::notEmptyOrNull(entry.email))
        m_draft->linkEmail = entry.email;
    tableView()->reloadData();
}

void CRMLinkMansInfoViewController::phoneLeadAction()
{
    ViewController *phone = CRMClientRequests::make(QStringLiteral("CRMPhoneViewController"));
    if (!phone)
        return;
    phone->setProperty("type", 0);
    QPointer<CRMLinkMansInfoViewController> self(this);
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(phone))
        comm->setFinishActionCallback([self](const QVariant &value) {
            const auto entry = value.value<std::shared_ptr<LocalPhoneContactData>>();
            if (self && entry)
                self->takeEntry(*entry);
        });
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(phone, true);
    else
        delete phone;
}

void CRMLinkMansInfoViewController::rightBtnAccomplishAction()
{
    setFocus();
    if (m_sending)
        return;
    const auto outbox = std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle());
    if (!outbox)
        return;
    QVariantMap person;
    for (const QString &name : CRMCreateClientLinkManGroupTableViewCell::fieldNames())
        person.insert(name, CRMLinkData::staticMetaObject.property(CRMLinkData::staticMetaObject.indexOfProperty(
                                                                       name.toUtf8().constData()))
                                .readOnGadget(m_draft.get())
                                .toString());
    auto param = ServiceParam::param(isEdit() ? 1504 : 1507, CRMClientRequests::companyOf(this));
    if (isEdit() && !m_linkData->linkManId.isEmpty())
        param->put(QStringLiteral("linkManId"), m_linkData->linkManId);
    if (!m_customerId.isEmpty())
        param->put(QStringLiteral("customerId"), m_customerId);
    param->put(QStringLiteral("linkMans"), QVRJSONSerializingDictionary::QVRJSONString(person));
    m_sending = true;
    ProgressHUD::showHUDAddedTo(this, true);
    QPointer<CRMLinkMansInfoViewController> self(this);
    const auto done = [self](bool success, const QVRResponsePtr &result) {
        if (!self)
            return;
        self->m_sending = false;
        ProgressHUD::hideAllHUDsForView(self, true);
        if (success) {
            self->m_transportId = 0;
            if (NavigationController *navigation = self->navigationController())
                navigation->popViewController(true);
            return;
        }
        // The server's reason, else that it could not be reached.
        CRMClientRequests::toast(Window::keyWindow(), PelmoOutboxFailures::failureText(result));
    };
    // Saving again after a failure resends that entry with the current text:
    // the person is never added twice.
    if (m_transportId && CRMClientRequests::resend(*outbox, m_transportId, param, done))
        return;
    const auto entry = outbox->sendMsg(
        param, nullptr, [](const std::shared_ptr<PelmoMsgSenderModel> &e) { e->msgType = kOutboxKind; }, nullptr, done);
    if (entry && m_sending)
        m_transportId = entry->transportId();
}
