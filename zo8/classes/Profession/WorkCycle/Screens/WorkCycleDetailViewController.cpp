#include "WorkCycleDetailViewController.h"

#include "WorkCycleReplyToolBar.h"
#include "../Cells/WorkCycleDetailCells.h"
#include "../Model/WorkCycleData.h"
#include "../Model/WorkCycleReplyData.h"
#include "../Model/WorkCycleReplyStorageKeyModel.h"
#include "../WorkCycleRequests.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Profession/Share/Feed/PelmoShareFeedMetrics.h"
#include "UIKit/QVREventBlockActionSheet.h"
#include "ui/ActionSheet.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <QApplication>
#include <QClipboard>
#include <QVBoxLayout>
#include <QtMath>

namespace {

QString detailReplierName(const QString &mid)
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto person = hub && !mid.isEmpty() ? hub->contact(mid, QString()) : std::nullopt;
    return person ? person->displayName : QString();
}

}  // namespace

WorkCycleDetailViewController::WorkCycleDetailViewController(QWidget *parent) : BaseViewController(parent) {}

WorkCycleDetailViewController::~WorkCycleDetailViewController()
{
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void WorkCycleDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("工作圈详情"));
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("detailTable"));
    m_tableView->registerCell(QStringLiteral("WorkCycleDetailHeadTableViewCell"),
                              [] { return new WorkCycleDetailHeadTableViewCell(); });
    m_tableView->registerCell(QStringLiteral("WorkCycleDetailReplyTableViewCell"),
                              [] { return new WorkCycleDetailReplyTableViewCell(); });
    m_tableView->registerCell(QStringLiteral("WorkCycleDetailFavourTableViewCell"),
                              [] { return new WorkCycleDetailFavourTableViewCell(); });
    m_tableView->registerCell(QStringLiteral("PelmoBaseFootTableViewCell"), [] {
        auto *cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("PelmoBaseFootTableViewCell"));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return cell;
    });
    m_tableView->setBackgroundColor(QColor(0xF8F8F8));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    m_toolBar = WorkCycleReplyToolBar::newToolBar();
    m_toolBar->setParent(this);
    m_toolBar->setDelegate(this);
    m_toolBar->hide();
    loadDataFromServer();
}

void WorkCycleDetailViewController::toast(const QString &text)
{
    ProgressHUD::showToast(this, text);
}

void WorkCycleDetailViewController::loadDataFromServer()
{
    if (m_msgId.isEmpty())
        return;
    QPointer<WorkCycleDetailViewController> self(this);
    WorkCycleRequests::send(
        this, WorkCycleRequests::kPost, {{QStringLiteral("msId"), m_msgId}}, this,
        [self](const std::shared_ptr<PelmoResponseModel> &answer) {
            if (!self)
                return;
            self->m_data = answer ? RecordJson::decode<WorkCycleData>(answer->object) : nullptr;
            if (self->m_data) {
                // The member's feed copy is the row this screen keeps in step.
                self->m_data->temp = false;
                self->m_data->setPrimaryKey(QString());
            }
            if (self->m_tableView)
                self->m_tableView->reloadData();
        },
        [self](const QString &message) {
            if (self)
                self->toast(message);
        });
}

int WorkCycleDetailViewController::numberOfSections(TableView *)
{
    return m_data ? 3 : 0;
}

int WorkCycleDetailViewController::numberOfRowsInSection(TableView *, int section)
{
    if (!m_data)
        return 0;
    if (section == 1)
        return m_data->replyRecords().size();
    return 1;
}

TableViewCell *WorkCycleDetailViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        auto *cell = static_cast<WorkCycleDetailHeadTableViewCell *>(
            table->dequeueReusableCell(QStringLiteral("WorkCycleDetailHeadTableViewCell")));
        cell->setDelegate(this);
        cell->setContainerViewController(this);
        cell->configurationWith(m_data);
        return cell;
    }
    if (indexPath.section == 1) {
        const auto entry = m_data->replyRecords().value(indexPath.row);
        if (entry && entry->type == WorkCycleReplyData::kPraiseType) {
            auto *cell = static_cast<WorkCycleDetailFavourTableViewCell *>(
                table->dequeueReusableCell(QStringLiteral("WorkCycleDetailFavourTableViewCell")));
            cell->configuration(entry);
            return cell;
        }
        auto *cell = static_cast<WorkCycleDetailReplyTableViewCell *>(
            table->dequeueReusableCell(QStringLiteral("WorkCycleDetailReplyTableViewCell")));
        cell->configuration(entry, this);
        return cell;
    }
    return table->dequeueReusableCell(QStringLiteral("PelmoBaseFootTableViewCell"));
}

int WorkCycleDetailViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (!m_data)
        return 0;
    if (indexPath.section == 0)
        return qCeil(WorkCycleDetailHeadTableViewCell::calculate(*m_data));
    if (indexPath.section == 1) {
        const auto entry = m_data->replyRecords().value(indexPath.row);
        if (!entry)
            return 0;
        return qCeil(entry->type == WorkCycleReplyData::kPraiseType ? WorkCycleDetailFavourTableViewCell::calculate(*entry)
                                                                    : WorkCycleDetailReplyTableViewCell::calculate(*entry));
    }
    return qRound(30.0 * PelmoShareFeedMetrics::fontSize() / 16.0);
}

void WorkCycleDetailViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    if (!m_data || indexPath.section != 1)
        return;
    if (const auto entry = m_data->replyRecords().value(indexPath.row))
        replySheet(entry);
}

void WorkCycleDetailViewController::replySheet(const std::shared_ptr<WorkCycleReplyData> &entry)
{
    const bool own = entry->type != WorkCycleReplyData::kPraiseType && !entry->mid.isEmpty()
        && entry->mid == PelmoMainModuleProtocol::currentMid();
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), own ? QStringLiteral("删除") : QString(),
                                  {QStringLiteral("回复"), QStringLiteral("复制")});
    QPointer<WorkCycleDetailViewController> self(this);
    QVREventBlockActionSheet::showInView(sheet, this, [self, entry](int, const QString &title) {
        if (self)
            self->chose(entry, title);
    });
}

void WorkCycleDetailViewController::chose(const std::shared_ptr<WorkCycleReplyData> &entry, const QString &title)
{
    if (title == QStringLiteral("回复"))
        replyAction(entry);
    else if (title == QStringLiteral("删除"))
        deleteReplyAction(entry);
    else if (title == QStringLiteral("复制"))
        QApplication::clipboard()->setText(entry->content);
}

void WorkCycleDetailViewController::replyAction()
{
    if (!m_data || !m_toolBar)
        return;
    m_replyData = nullptr;
    QPointer<WorkCycleDetailViewController> self(this);
    WorkCycleReplyToolBar::keepAbove(m_tableView, m_tableView->rectForRow(IndexPath{0, 0}));
    m_toolBar->showInView(this, QStringLiteral("评论:"),
                          std::make_shared<WorkCycleReplyStorageKeyModel>(m_data->msgId, QString()), [self] {
                              if (self && self->m_toolBar)
                                  self->sendReply(QString(), self->m_toolBar->text());
                          });
}

void WorkCycleDetailViewController::replyAction(const std::shared_ptr<WorkCycleReplyData> &entry)
{
    if (!m_data || !m_toolBar || !entry)
        return;
    m_replyData = entry;
    const QString name = detailReplierName(entry->mid);
    const QString place = name.isEmpty() ? QStringLiteral("回复:") : QStringLiteral("回复%1:").arg(name);
    const QString replyId = entry->replyId;
    QPointer<WorkCycleDetailViewController> self(this);
    WorkCycleReplyToolBar::keepAbove(m_tableView,
                                     m_tableView->rectForRow(IndexPath{1, int(m_data->replyRecords().indexOf(entry))}));
    m_toolBar->showInView(this, place, std::make_shared<WorkCycleReplyStorageKeyModel>(m_data->msgId, replyId),
                          [self, replyId] {
                              if (self && self->m_toolBar)
                                  self->sendReply(replyId, self->m_toolBar->text());
                          });
}

void WorkCycleDetailViewController::sendReply(const QString &replyId, const QString &content)
{
    const auto post = m_data;
    if (!post)
        return;
    QVariantMap fields{{QStringLiteral("status"), QStringLiteral("1")},
                       {QStringLiteral("msId"), post->msgId},
                       {QStringLiteral("content"), content}};
    if (!replyId.isEmpty())
        fields.insert(QStringLiteral("upId"), replyId);
    QPointer<WorkCycleDetailViewController> self(this);
    WorkCycleRequests::send(
        this, WorkCycleRequests::kReply, fields, this,
        [self, post, replyId](const std::shared_ptr<PelmoResponseModel> &answer) {
            WorkCycleReplyStorageKeyModel sent(post->msgId, replyId);
            WorkCycleReplyToolBar::draftSent(sent);
            if (const auto added = answer ? RecordJson::decode<WorkCycleReplyData>(answer->object) : nullptr)
                post->addReply(added);
            if (self && self->m_tableView)
                self->m_tableView->reloadData();
        },
        [self](const QString &message) {
            if (self)
                self->toast(message);
        });
}

void WorkCycleDetailViewController::deleteReplyAction(const std::shared_ptr<WorkCycleReplyData> &entry)
{
    const auto post = m_data;
    if (!post || !entry || entry->replyId.isEmpty())
        return;
    const int index = post->replyRecords().indexOf(entry);
    post->deleteReplyRecord(entry);
    m_tableView->reloadData();
    QPointer<WorkCycleDetailViewController> self(this);
    WorkCycleRequests::send(
        this, WorkCycleRequests::kDeleteReply, {{QStringLiteral("replyId"), entry->replyId}}, nullptr,
        [post](const std::shared_ptr<PelmoResponseModel> &) { post->updateToStorage(); },
        [self, post, entry, index](const QString &message) {
            // Back at its place, not at the end.
            post->insertReplyRecord(index, entry);
            if (!self)
                return;
            self->m_tableView->reloadData();
            self->toast(message);
        });
}

void WorkCycleDetailViewController::favourAction()
{
    if (!m_data)
        return;
    QPointer<WorkCycleDetailViewController> self(this);
    WorkCycleRequests::togglePraise(
        this, m_data,
        [self] {
            if (self && self->m_tableView)
                self->m_tableView->reloadData();
        },
        [self](const QString &message) {
            if (self)
                self->toast(message);
        });
}

void WorkCycleDetailViewController::tableViewCell(TableViewCell *, const QString &operation, const QVariant &object)
{
    if (operation == QStringLiteral("reply")) {
        replyAction();
    } else if (operation == QStringLiteral("favour")) {
        favourAction();
    } else if (operation == QStringLiteral("lookURL") || operation == QStringLiteral("placeClickAction")) {
        ViewController *next = nullptr;
        if (operation == QStringLiteral("lookURL")) {
            const auto link = object.value<std::shared_ptr<PelmoURLModel>>();
            if (!link)
                return;
            next = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("BrowseViewController"));
            if (next)
                next->setProperty("url", link->url);
        } else {
            const auto place = m_data ? m_data->address() : nullptr;
            if (!place || place->addrDescription().isEmpty())
                return;
            next = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ShowPlaceMapViewController"));
            if (next)
                next->setProperty("address", QVariant::fromValue(place));
        }
        if (!next)
            return;
        if (NavigationController *navigation = navigationController())
            navigation->pushViewController(next, true);
        else
            delete next;
    }
}

void WorkCycleDetailViewController::scrollViewDidScroll(TableView *)
{
    // Scrolling puts the bar and the open panel away.
    if (m_toolBar && m_toolBar->isShowing())
        m_toolBar->hideWithAnimation(true);
    for (TableViewCell *cell : m_tableView->visibleCells()) {
        if (auto *head = qobject_cast<WorkCycleDetailHeadTableViewCell *>(cell))
            head->hideReply();
    }
}
