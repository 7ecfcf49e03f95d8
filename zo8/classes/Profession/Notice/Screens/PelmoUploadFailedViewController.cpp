#include "PelmoUploadFailedViewController.h"

#include "NoticeTableViewCell.h"

#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Notice/Model/NoticeData.h"
#include "Profession/Notice/NoticeModule.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRScreen.h"

#include "ui/ActionSheet.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QPointer>

namespace {

constexpr qint64 kNoticeSend = 1;

std::shared_ptr<NoticeData> pendingNotice(const std::shared_ptr<PelmoMsgSenderModel> &record)
{
    return record && record->msgType == kNoticeSend ? std::dynamic_pointer_cast<NoticeData>(record->entityObject())
                                                    : nullptr;
}

}  // namespace

PelmoUploadFailedViewController::PelmoUploadFailedViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
}

PelmoUploadFailedViewController::~PelmoUploadFailedViewController() = default;

QVariantList PelmoUploadFailedViewController::datasValue() const
{
    QVariantList out;
    for (const auto &record : m_datas)
        out.append(QVariant::fromValue(QVRJsonModelPtr(record)));
    return out;
}

void PelmoUploadFailedViewController::setDatasValue(const QVariantList &records)
{
    m_datas.clear();
    for (const QVariant &value : records) {
        if (auto record = std::dynamic_pointer_cast<PelmoMsgSenderModel>(value.value<QVRJsonModelPtr>()))
            m_datas.append(record);
    }
}

void PelmoUploadFailedViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("待发列表"));
    UIViewControllerPelmo::setBackButton(this);
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView()->registerCell(NoticeTableViewCell::kIdentifier, [] { return new NoticeTableViewCell(); });
    tableView()->reloadData();
}

int PelmoUploadFailedViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_datas.size());
}

TableViewCell *PelmoUploadFailedViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    auto *cell = static_cast<NoticeTableViewCell *>(table->dequeueReusableCell(NoticeTableViewCell::kIdentifier));
    if (const auto notice = pendingNotice(m_datas.value(indexPath.row))) {
        // The card shows the send's own files and picture.
        notice->setupFromSenderModel();
        cell->containerViewController = this;
        cell->configuration(*notice);
    }
    return cell;
}

int PelmoUploadFailedViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    const auto notice = pendingNotice(m_datas.value(indexPath.row));
    return notice ? NoticeTableViewCell::calculate(*notice, QVRScreen::width()) : 0;
}

void PelmoUploadFailedViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    const auto record = m_datas.value(indexPath.row);
    if (!record)
        return;
    QPointer<PelmoUploadFailedViewController> self(this);
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QStringLiteral("删除"), {QStringLiteral("重发")},
                                  [self, record](int, const QString &title) {
                                      if (!self)
                                          return;
                                      const int row = int(self->m_datas.indexOf(record));
                                      if (title == QStringLiteral("删除"))
                                          self->deleteAt(row);
                                      else if (title == QStringLiteral("重发"))
                                          self->resendAt(row);
                                  });
    sheet->show(this);
}

void PelmoUploadFailedViewController::deleteAt(int row)
{
    if (row < 0 || row >= m_datas.size())
        return;
    m_datas.at(row)->deleteToStorage();
    m_datas.removeAt(row);
    tableView()->deleteRows({IndexPath{0, row}});
}

void PelmoUploadFailedViewController::resendAt(int row)
{
    if (row < 0 || row >= m_datas.size())
        return;
    const auto record = m_datas.at(row);
    const QString screenCompany = UIViewControllerPelmo::coId(this);
    const QString coId = screenCompany.isEmpty() ? record->coId() : screenCompany;
    const qint64 msgType = record->msgType;
    if (const auto outbox = std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle())) {
        outbox->sendMsgRetry(record->transportId(), [msgType, coId](bool success, const QVRResponsePtr &result) {
            if (!success) {
                const QString text = result ? result->getErrorObject().toString() : QString();
                if (!text.isEmpty())
                    DialogUtil::sharedInstance()->showDlgTextOnly(Window::keyWindow(), text);
                return;
            }
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(result);
            const auto published = answer ? RecordJson::decode<NoticeData>(answer->object) : nullptr;
            const auto notices = PelmoMainModule::mainModule()->noticeModule();
            if (msgType == kNoticeSend && published && notices)
                notices->noticeHavePublishWithId(published->id, coId);
        });
    }
    // Leaves the list at once, whatever the outcome.
    m_datas.removeAt(row);
    tableView()->deleteRows({IndexPath{0, row}});
}
