#include "WeiboDetailViewController.h"

#include "utils/ChosenFontScale.h"

#include "WeiboViewControlle.h"

#include "Profession/Weibo/Cells/WeiboDetailCells.h"
#include "Profession/Weibo/Model/WeiboData.h"
#include "Profession/Weibo/Model/WeiboReplyData.h"
#include "Profession/Weibo/Model/WeiboReplyStorageKeyModel.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/Picker/AtContactTool.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Profession/Share/Feed/PelmoShareFeedMetrics.h"
#include "UIKit/QVREventBlockActionSheet.h"
#include "component/text/UIExpandingTextView.h"
#include "utils/ErrorView.h"
#include "ui/ActionSheet.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <QApplication>
#include <QClipboard>
#include <QVBoxLayout>
#include <QtMath>

namespace {

constexpr qint64 kDetailPostRequest = 504;
constexpr qint64 kDetailReplyRequest = 505;
constexpr qint64 kDetailDeleteReplyRequest = 507;
constexpr qint64 kDetailPraiseRequest = 522;
constexpr qint64 kDetailWithdrawRequest = 523;

QString detailFailureText(const QVRResponsePtr &error)
{
    const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
    return answer ? answer->msg : QString();
}

std::shared_ptr<PelmoNetModule> detailNetwork()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? hub->networkModule() : nullptr;
}

}  // namespace

WeiboDetailViewController::WeiboDetailViewController(QWidget *parent) : BaseViewController(parent) {}

WeiboDetailViewController::~WeiboDetailViewController()
{
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
    if (m_toolBar)
        m_toolBar->setDelegate(nullptr);
}

QString WeiboDetailViewController::company() const
{
    const QString own = UIViewControllerPelmo::coId(this);
    if (!own.isEmpty())
        return own;
    if (m_weibo && !m_weibo->coId().isEmpty())
        return m_weibo->coId();
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? hub->coId() : QString();
}

std::shared_ptr<ServiceParam> WeiboDetailViewController::param(qint64 itype) const
{
    return ServiceParam::param(itype, company());
}

void WeiboDetailViewController::toast(const QString &text)
{
    if (!text.isEmpty())
        ProgressHUD::showToast(this, text);
}

QList<std::shared_ptr<WeiboReplyData>> WeiboDetailViewController::entries() const
{
    QList<std::shared_ptr<WeiboReplyData>> out;
    if (!m_weibo)
        return out;
    for (const auto &entry : m_weibo->replys())
        if (auto record = std::dynamic_pointer_cast<WeiboReplyData>(entry))
            out.append(record);
    return out;
}

void WeiboDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("详情"));
    m_weibo = nullptr;
    m_atContactTool = std::make_shared<AtContactTool>();
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("detailTable"));
    m_tableView->setSeparatorColor(QColor(0xE1E1E1));
    m_tableView->registerCell(WeiboHeadCell::kIdentifier, [] { return new WeiboHeadCell(); });
    m_tableView->registerCell(WeiboReplyCell::kIdentifier, [] { return new WeiboReplyCell(); });
    m_tableView->registerCell(WeiboDetailFavorTableViewCell::kIdentifier, [] { return new WeiboDetailFavorTableViewCell(); });
    m_tableView->registerCell(QStringLiteral("PelmoBaseFootTableViewCell"), [] {
        auto *cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("PelmoBaseFootTableViewCell"));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return cell;
    });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    m_emptyView = new Label(m_tableView);
    m_emptyView->setObjectName(QStringLiteral("emptyView"));
    m_emptyView->setText(QStringLiteral("暂无数据"));
    m_emptyView->setAlignment(Qt::AlignCenter);
    m_emptyView->setTextColor(QColor(0x999999));
    m_emptyView->setGeometry(0, 120, 400, 40);
    m_emptyView->hide();
    m_toolBar = WeiboToolBar::newToolBar();
    m_toolBar->setParent(this);
    m_toolBar->setDelegate(this);
    m_toolBar->hide();
    loadDataFromServer();
}

void WeiboDetailViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    if (m_toolBar)
        m_toolBar->superViewDidAppear();
}

void WeiboDetailViewController::backAction()
{
    if (m_toolBar)
        m_toolBar->hideWithAnimation(false);
    BaseViewController::backAction();
}

void WeiboDetailViewController::loadDataFromServer()
{
    const auto net = detailNetwork();
    if (!net || m_msgId.isEmpty())
        return;
    auto request = param(kDetailPostRequest);
    request->put(QStringLiteral("msId"), m_msgId);
    QPointer<WeiboDetailViewController> self(this);
    const auto running = net->baseNetworkTask(
        request,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto post = answer ? RecordJson::decode<WeiboData>(answer->object) : nullptr;
            self->m_emptyView->setVisible(!post);
            if (post) {
                if (post->coId().isEmpty())
                    post->setCoId(self->company());
                UIViewControllerPelmo::setCoId(self, post->coId());
                post->setupFromService();
                self->m_weibo = post;
            }
            self->m_tableView->reloadData();
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            const QString message = detailFailureText(error);
            if (!message.trimmed().isEmpty() && !self->m_errorView)
                self->m_errorView = ErrorView::ViewError(self, message);
        });
    UIViewControllerPelmo::setRequest(this, running);
}

// ---- table ----

int WeiboDetailViewController::numberOfSections(TableView *)
{
    return m_weibo ? 3 : 0;
}

int WeiboDetailViewController::numberOfRowsInSection(TableView *, int section)
{
    if (!m_weibo)
        return 0;
    if (section == 1)
        return int(entries().size());
    return 1;
}

TableViewCell *WeiboDetailViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        auto *cell = static_cast<WeiboHeadCell *>(table->dequeueReusableCell(WeiboHeadCell::kIdentifier));
        cell->setDelegate(this);
        cell->setContainerViewController(this);
        cell->setToolBar(m_toolBar);
        cell->configurationWith(m_weibo);
        return cell;
    }
    if (indexPath.section == 1) {
        const auto entry = entries().value(indexPath.row);
        if (entry && entry->type == PelmoShareReplyModelProtocol::kPraiseType) {
            auto *cell = static_cast<WeiboDetailFavorTableViewCell *>(
                table->dequeueReusableCell(WeiboDetailFavorTableViewCell::kIdentifier));
            cell->configuration(entry);
            return cell;
        }
        auto *cell = static_cast<WeiboReplyCell *>(table->dequeueReusableCell(WeiboReplyCell::kIdentifier));
        cell->configuration(entry, this);
        return cell;
    }
    return table->dequeueReusableCell(QStringLiteral("PelmoBaseFootTableViewCell"));
}

int WeiboDetailViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (!m_weibo)
        return 0;
    if (indexPath.section == 0)
        return qCeil(WeiboHeadCell::calculate(*m_weibo));
    if (indexPath.section == 1) {
        const auto entry = entries().value(indexPath.row);
        if (!entry)
            return 0;
        return qCeil(entry->type == PelmoShareReplyModelProtocol::kPraiseType
                         ? WeiboDetailFavorTableViewCell::calculate(*entry)
                         : WeiboReplyCell::calculate(*entry));
    }
    return qRound(30.0 * ChosenFontScale::factor());
}

void WeiboDetailViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    if (indexPath.section != 1)
        return;
    if (const auto entry = entries().value(indexPath.row))
        replySheet(entry);
}

void WeiboDetailViewController::scrollViewDidScroll(TableView *)
{
    if (m_placing)
        return;
    if (m_toolBar && m_toolBar->isShowing())
        m_toolBar->hideWithAnimation(true);
    for (TableViewCell *cell : m_tableView->visibleCells())
        if (auto *head = qobject_cast<WeiboHeadCell *>(cell))
            head->hideReply();
}

// ---- entries ----

void WeiboDetailViewController::replySheet(const std::shared_ptr<WeiboReplyData> &entry)
{
    const bool own = !entry->mid.isEmpty() && entry->mid == PelmoMainModuleProtocol::currentMid();
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), own ? QStringLiteral("删除") : QString(),
                                  {QStringLiteral("回复"), QStringLiteral("复制")});
    QPointer<WeiboDetailViewController> self(this);
    QVREventBlockActionSheet::showInView(sheet, this, [self, entry](int, const QString &title) {
        if (self)
            self->chose(entry, title);
    });
}

void WeiboDetailViewController::chose(const std::shared_ptr<WeiboReplyData> &entry, const QString &title)
{
    if (title == QStringLiteral("回复"))
        replyAction(entry);
    else if (title == QStringLiteral("删除"))
        deleteReplyAction(entry);
    else if (title == QStringLiteral("复制"))
        QApplication::clipboard()->setText(entry->content);
}

void WeiboDetailViewController::openBar(const QString &place, const std::shared_ptr<WeiboReplyData> &entry)
{
    if (!m_weibo || !m_toolBar)
        return;
    m_replyData = entry;
    const QString replyId = entry ? entry->replyId : QString();
    QPointer<WeiboDetailViewController> self(this);
    m_toolBar->showInView(this, place, std::make_shared<WeiboReplyStorageKeyModel>(m_weibo->msgId, replyId),
                          [self, replyId] {
                              if (self)
                                  self->_reply(replyId);
                          });
}

void WeiboDetailViewController::replyAction()
{
    openBar(QStringLiteral("评论:"), nullptr);
}

void WeiboDetailViewController::replyAction(const std::shared_ptr<WeiboReplyData> &entry)
{
    if (!entry)
        return;
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto author = hub && !entry->mid.isEmpty() ? hub->contact(entry->mid, company()) : std::nullopt;
    const QString name = author ? author->displayName : QString();
    openBar(name.isEmpty() ? QStringLiteral("回复:") : QStringLiteral("回复%1:").arg(name), entry);
}

void WeiboDetailViewController::_reply(const QString &replyId)
{
    const auto net = detailNetwork();
    const auto post = m_weibo;
    if (!net || !post || !m_toolBar)
        return;
    // Refused here, the text stays in the bar and in its draft.
    if (m_toolBar->text().size() > kLongestReply) {
        toast(QStringLiteral("评论回复不可超过2000字"));
        return;
    }
    const QString content = m_atContactTool ? m_atContactTool->getAtStringWithTextView(m_toolBar->internalTextView())
                                            : m_toolBar->text();
    auto request = param(kDetailReplyRequest);
    request->put(QStringLiteral("content"), content);
    request->put(QStringLiteral("msId"), post->msgId);
    if (!replyId.isEmpty())
        request->put(QStringLiteral("upId"), replyId);
    const QString msgId = post->msgId;
    QPointer<WeiboDetailViewController> self(this);
    net->baseNetworkTask(
        request,
        [self, post, msgId, replyId](const QVRResponsePtr &response) {
            WeiboReplyStorageKeyModel sent(msgId, replyId);
            WeiboToolBar::draftSent(sent);
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto added = answer ? RecordJson::decode<WeiboReplyData>(answer->object) : nullptr;
            if (added)
                post->addReply(added);
            if (!self)
                return;
            // The feeds below show the reply without a refresh.
            if (NavigationController *navigation = self->navigationController())
                for (ViewController *screen : navigation->viewControllers())
                    if (auto *feed = qobject_cast<WeiboViewControlle *>(screen))
                        feed->replyAdded(msgId, added);
            if (self->m_toolBar) {
                self->m_toolBar->textView()->clearText();
                self->m_toolBar->hideWithAnimation(true);
            }
            self->m_tableView->reloadData();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                self->toast(detailFailureText(error));
        },
        this);
}

void WeiboDetailViewController::deleteReplyAction(const std::shared_ptr<WeiboReplyData> &entry)
{
    const auto net = detailNetwork();
    const auto post = m_weibo;
    if (!net || !post || !entry || entry->replyId.isEmpty())
        return;
    auto request = param(kDetailDeleteReplyRequest);
    request->put(QStringLiteral("reId"), entry->replyId);
    QPointer<WeiboDetailViewController> self(this);
    net->baseNetworkTask(
        request,
        [self, post, entry](const QVRResponsePtr &) {
            post->deleteReply(entry);
            if (self)
                self->m_tableView->reloadData();
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            const QString message = detailFailureText(error);
            if (message.isEmpty())
                return;
            ProgressHUD *overlay = ProgressHUD::showToast(self, message, 1000);
            Q_UNUSED(overlay)
        },
        this);
}

void WeiboDetailViewController::favourAction()
{
    const auto net = detailNetwork();
    const auto post = m_weibo;
    if (!net || !post)
        return;
    const bool withdraw = post->isFavourAlready();
    if (withdraw)
        post->cancelFavour();
    else
        post->favour();
    m_tableView->reloadData();
    auto request = param(withdraw ? kDetailWithdrawRequest : kDetailPraiseRequest);
    request->put(QStringLiteral("msId"), post->msgId);
    QPointer<WeiboDetailViewController> self(this);
    net->baseNetworkTask(request, nullptr, [self, post, withdraw](const QVRResponsePtr &error) {
        // Shown before the answer; a refusal takes it back.
        if (withdraw)
            post->favour();
        else
            post->cancelFavour();
        if (!self)
            return;
        self->toast(detailFailureText(error));
        self->m_tableView->reloadData();
    });
}

void WeiboDetailViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    if (operationType == QLatin1String("reply")) {
        replyAction();
        return;
    }
    if (operationType == QLatin1String("favour")) {
        favourAction();
        return;
    }
    ViewController *next = nullptr;
    if (operationType == QLatin1String("lookURL")) {
        const auto link = object.value<std::shared_ptr<PelmoURLModel>>();
        if (!link)
            return;
        next = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("BrowseViewController"));
        if (next)
            next->setProperty("url", link->url);
    } else if (operationType == QLatin1String("placeClickAction")) {
        const auto place = m_weibo ? m_weibo->address() : nullptr;
        if (!place)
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

// ---- reply bar ----

void WeiboDetailViewController::weiboToolBarAtButtonClickBlock(WeiboToolBar *bar)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto info = hub ? hub->getCoInfoByCoId(company()) : nullptr;
    if (!bar || !m_atContactTool || !info)
        return;
    m_atContactTool->atContact(this, bar->internalTextView(), {}, 3, info);
}

void WeiboDetailViewController::weiboToolBarTextDidChange(WeiboToolBar *bar, const QString &)
{
    if (bar && m_atContactTool)
        m_atContactTool->textViewDidChange(bar->internalTextView());
}

void WeiboDetailViewController::weiboToolBarWillShow(WeiboToolBar *, float height)
{
    if (!m_weibo)
        return;
    // The lower edge of the head row, or of the answered entry.
    QRect rect = m_tableView->rectForRow(IndexPath{0, 0});
    if (m_replyData) {
        const qint64 answered = m_replyData->replyNumber();
        const auto list = entries();
        for (int row = 0; row < list.size(); ++row) {
            if (list.at(row)->type != PelmoShareReplyModelProtocol::kPraiseType && list.at(row)->replyNumber() == answered) {
                rect = m_tableView->rectForRow(IndexPath{1, row});
                break;
            }
        }
    }
    m_placing = true;
    const int visible = m_tableView->height() - int(height);
    int bottom = rect.bottom() + 1 - m_tableView->contentOffsetY();
    if (bottom > visible)
        m_tableView->setContentOffsetY(m_tableView->contentOffsetY() + bottom - visible);
    // At the end of the list the table itself is lifted onto the bar.
    bottom = rect.bottom() + 1 - m_tableView->contentOffsetY();
    const int lift = qMax(0, bottom - visible);
    if (lift != m_lift) {
        m_tableView->move(m_tableView->x(), m_tableView->y() + m_lift - lift);
        m_lift = lift;
    }
    m_placing = false;
}

void WeiboDetailViewController::weiboToolBarWillHide(WeiboToolBar *)
{
    if (!m_lift)
        return;
    m_tableView->move(m_tableView->x(), m_tableView->y() + m_lift);
    m_lift = 0;
}
