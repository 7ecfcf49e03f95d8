#include "CRMVisitDetailViewController.h"

#include "../Cells/CRMVisitDetailCells.h"
#include "../CRMVisitRequests.h"
#include "../Model/CRMBaseStorageKeyModel.h"
#include "../Model/CRMVisitData.h"
#include "../Model/CRMVisitReplyData.h"
#include "CRMRecordFeedViewController.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Profession/WorkCycle/Screens/WorkCycleReplyToolBar.h"
#include "utils/ErrorView.h"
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

CRMVisitDetailViewController::CRMVisitDetailViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(kIdentifier);
}

QString CRMVisitDetailViewController::companyId() const
{
    const QString own = UIViewControllerPelmo::coId(this);
    if (!own.isEmpty())
        return own;
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->coId() : QString();
}

void CRMVisitDetailViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    if (m_toolBar)
        m_toolBar->superViewDidAppear();
}

CRMVisitDetailViewController::~CRMVisitDetailViewController()
{
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void CRMVisitDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("拜访记录详情"));
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("detailTable"));
    m_tableView->registerCell(QStringLiteral("CRMVisitDetailHeadTableViewCell"),
                              [] { return new CRMVisitDetailHeadTableViewCell(); });
    m_tableView->registerCell(QStringLiteral("CRMVisitDetailReplyTableViewCell"),
                              [] { return new CRMVisitDetailReplyTableViewCell(); });
    m_tableView->registerCell(QStringLiteral("CRMVisitDetailFavourTableViewCell"),
                              [] { return new CRMVisitDetailFavourTableViewCell(); });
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

void CRMVisitDetailViewController::toast(const QString &text)
{
    ProgressHUD::showToast(this, text);
}

void CRMVisitDetailViewController::loadDataFromServer()
{
    if (m_msgId.isEmpty())
        return;
    QPointer<CRMVisitDetailViewController> self(this);
    CRMVisitRequests::send(
        this, companyId(), kRecordRequest, {{QStringLiteral("msgId"), m_msgId}}, this,
        [self](const std::shared_ptr<PelmoResponseModel> &answer) {
            if (!self)
                return;
            self->m_data = answer ? RecordJson::decode<CRMVisitData>(answer->object) : nullptr;
            if (self->m_data) {
                // The member's list copy is the row this screen keeps in step.
                self->m_data->setUserMid(PelmoMainModuleProtocol::currentMid());
                if (self->m_data->coId().isEmpty())
                    self->m_data->setCoId(self->companyId());
                self->m_data->temp = false;
                self->m_data->setPrimaryKey(QString());
            }
            if (self->m_tableView)
                self->m_tableView->reloadData();
        },
        [self](const QString &message) {
            if (self && !message.isEmpty())
                ErrorView::ViewError(self, message);
        });
}

int CRMVisitDetailViewController::numberOfSections(TableView *)
{
    return m_data ? 3 : 0;
}

int CRMVisitDetailViewController::numberOfRowsInSection(TableView *, int section)
{
    if (!m_data)
        return 0;
    if (section == 1)
        return m_data->replyRecords().size();
    return 1;
}

TableViewCell *CRMVisitDetailViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        auto *cell = static_cast<CRMVisitDetailHeadTableViewCell *>(
            table->dequeueReusableCell(QStringLiteral("CRMVisitDetailHeadTableViewCell")));
        cell->setDelegate(this);
        cell->setContainerViewController(this);
        cell->configurationWith(m_data);
        return cell;
    }
    if (indexPath.section == 1) {
        const auto entry = m_data->replyRecords().value(indexPath.row);
        if (entry && entry->isLikesRow()) {
            auto *cell = static_cast<CRMVisitDetailFavourTableViewCell *>(
                table->dequeueReusableCell(QStringLiteral("CRMVisitDetailFavourTableViewCell")));
            cell->configuration(entry);
            return cell;
        }
        auto *cell = static_cast<CRMVisitDetailReplyTableViewCell *>(
            table->dequeueReusableCell(QStringLiteral("CRMVisitDetailReplyTableViewCell")));
        cell->configuration(entry, this);
        return cell;
    }
    return table->dequeueReusableCell(QStringLiteral("PelmoBaseFootTableViewCell"));
}

int CRMVisitDetailViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (!m_data)
        return 0;
    if (indexPath.section == 0)
        return qCeil(CRMVisitDetailHeadTableViewCell::calculate(*m_data));
    if (indexPath.section == 1) {
        const auto entry = m_data->replyRecords().value(indexPath.row);
        if (!entry)
            return 0;
        return qCeil(entry->isLikesRow() ? CRMVisitDetailFavourTableViewCell::calculate(*entry)
                                                                    : CRMVisitDetailReplyTableViewCell::calculate(*entry));
    }
    return qRound(30.0 * PelmoShareFeedMetrics::fontSize() / 16.0);
}

void CRMVisitDetailViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    if (!m_data || indexPath.section != 1)
        return;
    if (const auto entry = m_data->replyRecords().value(indexPath.row))
        replySheet(entry);
}

void CRMVisitDetailViewController::replySheet(const std::shared_ptr<CRMVisitReplyData> &entry)
{
    const bool own = !entry->isLikesRow() && !entry->mid.isEmpty()
        && entry->mid == PelmoMainModuleProtocol::currentMid();
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), own ? QStringLiteral("删除") : QString(),
                                  {QStringLiteral("回复"), QStringLiteral("复制")});
    QPointer<CRMVisitDetailViewController> self(this);
    QVREventBlockActionSheet::showInView(sheet, this, [self, entry](int, const QString &title) {
        if (self)
            self->chose(entry, title);
    });
}

void CRMVisitDetailViewController::chose(const std::shared_ptr<CRMVisitReplyData> &entry, const QString &title)
{
    if (title == QStringLiteral("回复") && entry->isLikesRow())
        replyAction();
    else if (title == QStringLiteral("回复"))
        replyAction(entry);
    else if (title == QStringLiteral("删除"))
        deleteReplyAction(entry);
    else if (title == QStringLiteral("复制"))
        QApplication::clipboard()->setText(entry->content);
}

void CRMVisitDetailViewController::replyAction()
{
    if (!m_data || !m_toolBar)
        return;
    m_replyData = nullptr;
    QPointer<CRMVisitDetailViewController> self(this);
    WorkCycleReplyToolBar::keepAbove(m_tableView, m_tableView->rectForRow(IndexPath{0, 0}));
    m_toolBar->showInView(this, QStringLiteral("评论:"),
                          std::make_shared<CRMBaseStorageKeyModel>(m_data->msgId, QString()), [self] {
                              if (self && self->m_toolBar)
                                  self->sendReply(QString(), self->m_toolBar->text());
                          });
}

void CRMVisitDetailViewController::replyAction(const std::shared_ptr<CRMVisitReplyData> &entry)
{
    if (!m_data || !m_toolBar || !entry)
        return;
    m_replyData = entry;
    const QString name = detailReplierName(entry->mid);
    const QString place = name.isEmpty() ? QStringLiteral("回复:") : QStringLiteral("回复%1:").arg(name);
    const QString replyId = entry->replyId;
    QPointer<CRMVisitDetailViewController> self(this);
    WorkCycleReplyToolBar::keepAbove(m_tableView,
                                     m_tableView->rectForRow(IndexPath{1, int(m_data->replyRecords().indexOf(entry))}));
    m_toolBar->showInView(this, place, std::make_shared<CRMBaseStorageKeyModel>(m_data->msgId, replyId),
                          [self, replyId] {
                              if (self && self->m_toolBar)
                                  self->sendReply(replyId, self->m_toolBar->text());
                          });
}

void CRMVisitDetailViewController::sendReply(const QString &replyId, const QString &content)
{
    const auto post = m_data;
    // An empty reply is never sent; the bar keeps the draft.
    if (!post || content.trimmed().isEmpty())
        return;
    QVariantMap fields{{QStringLiteral("status"), QStringLiteral("1")},
                       {QStringLiteral("msgId"), post->msgId},
                       {QStringLiteral("content"), content}};
    if (!replyId.isEmpty())
        fields.insert(QStringLiteral("upId"), replyId);
    QPointer<CRMVisitDetailViewController> self(this);
    CRMVisitRequests::send(
        this, companyId(), CRMRecordFeedViewController::kReplyRequest, fields, this,
        [self, post, replyId](const std::shared_ptr<PelmoResponseModel> &answer) {
            CRMBaseStorageKeyModel sent(post->msgId, replyId);
            WorkCycleReplyToolBar::draftSent(sent);
            if (const auto added = answer ? RecordJson::decode<CRMVisitReplyData>(answer->object) : nullptr)
                post->addReply(added);
            post->updateToStorage();
            if (self && self->m_tableView)
                self->m_tableView->reloadData();
        },
        [self](const QString &message) {
            if (self)
                self->toast(message);
        });
}

void CRMVisitDetailViewController::deleteReplyAction(const std::shared_ptr<CRMVisitReplyData> &entry)
{
    const auto post = m_data;
    if (!post || !entry || entry->replyId.isEmpty())
        return;
    const int index = post->replyRecords().indexOf(entry);
    post->deleteReplyRecord(entry);
    m_tableView->reloadData();
    QPointer<CRMVisitDetailViewController> self(this);
    CRMVisitRequests::send(
        this, companyId(), CRMRecordFeedViewController::kDeleteReplyRequest, {{QStringLiteral("replyId"), entry->replyId}},
        nullptr,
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

void CRMVisitDetailViewController::favourAction()
{
    const auto post = m_data;
    if (!post)
        return;
    const bool withdraw = post->isFavourAlready();
    if (withdraw)
        post->cancelFavour();
    else
        post->favour();
    m_tableView->reloadData();
    QPointer<CRMVisitDetailViewController> self(this);
    CRMVisitRequests::send(
        this, companyId(), withdraw ? CRMRecordFeedViewController::kUnlikeRequest : CRMRecordFeedViewController::kLikeRequest,
        {{QStringLiteral("msgId"), post->msgId}}, nullptr, nullptr, [self, post, withdraw](const QString &message) {
            // Refused: the like goes back to what it was.
            if (withdraw)
                post->favour();
            else
                post->cancelFavour();
            if (!self)
                return;
            self->m_tableView->reloadData();
            self->toast(message);
        });
}

void CRMVisitDetailViewController::tableViewCell(TableViewCell *, const QString &operation, const QVariant &object)
{
    if (operation == QStringLiteral("reply")) {
        replyAction();
    } else if (operation == QStringLiteral("favour")) {
        favourAction();
    } else if (operation == QStringLiteral("companyClickAction")) {
        const auto record = std::dynamic_pointer_cast<CRMVisitData>(object.value<PelmoShareDisplayPtr>());
        if (!record)
            return;
        if (ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(
                QStringLiteral("CRMFollowRecordViewController"))) {
            next->setProperty("customerId", record->customerId);
            next->setProperty("customerName", record->customerName);
            UIViewControllerPelmo::setCoId(next, record->coId().isEmpty() ? companyId() : record->coId());
            if (NavigationController *navigation = navigationController())
                navigation->pushViewController(next, true);
            else
                delete next;
        }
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

void CRMVisitDetailViewController::scrollViewDidScroll(TableView *)
{
    // Scrolling puts the bar and the open panel away.
    if (m_toolBar && m_toolBar->isShowing())
        m_toolBar->hideWithAnimation(true);
    for (TableViewCell *cell : m_tableView->visibleCells()) {
        if (auto *head = qobject_cast<CRMVisitDetailHeadTableViewCell *>(cell))
            head->hideReply();
    }
}

WorkCycleReplyToolBar *CRMVisitDetailViewController::toolBar() const
{
    return m_toolBar;
}
