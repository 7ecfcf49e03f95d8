/*
 * Shows a post, its replies and a footer as three table sections, and sends or deletes replies
 * from there. The table callbacks read shownPost() afresh, so changing the post and reloading is
 * enough to redraw it. A tap on a reply row runs through didSelectRow(), replySheet() and chose()
 * to an answer, a deletion or the clipboard, while the head row reports through tableViewCell().
 * Closures that touch the screen hold it by QPointer, because a sheet, the bar or a request can
 * outlast it.
 */
#include "PelmoShareDetailViewController.h"

#include "utils/ChosenFontScale.h"

#include "PelmoShareDetailCells.h"
#include "PelmoShareFeedMetrics.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/BaseData.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/PelmoBaseStorageKeyModel.h"
#include "Profession/Public/PelmoURLModel.h"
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

// The reply protocol gives no author here, so this casts across to BaseData; a null entry or a
// record of another base gives an empty id.
QString entryAuthor(const PelmoShareReplyPtr &entry)
{
    const auto *record = dynamic_cast<const BaseData *>(entry.get());
    return record ? record->mid : QString();
}

// Empty when there is no hub, no id or no such contact; replyAction() then leaves the name out of
// its prompt.
QString detailReplierName(const QString &mid)
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto person = hub && !mid.isEmpty() ? hub->contact(mid, QString()) : std::nullopt;
    return person ? person->displayName : QString();
}

}  // namespace

// Widgets wait for viewDidLoad(): registerRows() and newReplyBar() are virtual, and a constructor
// here could not reach the feature's versions.
PelmoShareDetailViewController::PelmoShareDetailViewController(Setting setting, QWidget *parent)
    : BaseViewController(parent), m_setting(std::move(setting))
{
}

PelmoShareDetailViewController::~PelmoShareDetailViewController()
{
    // The table is a child widget and is destroyed only after this class's part is gone, so it
    // must first stop pointing here. It is null if the view was never loaded.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void PelmoShareDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(m_setting.title);
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("detailTable"));
    // Cells are registered before the data source is set, so the table can dequeue them as soon as
    // it asks for rows.
    registerRows(m_tableView);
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
    // The bar is a child of the screen but not in the layout, so it floats over the table and is
    // deleted with the screen.
    m_toolBar = newReplyBar();
    m_toolBar->setParent(this);
    m_toolBar->setDelegate(this);
    m_toolBar->hide();
    // Loading comes last, so that an answer arriving at once finds the table and the bar in place.
    loadDataFromServer();
}

void PelmoShareDetailViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    if (m_toolBar)
        m_toolBar->superViewDidAppear();
}

void PelmoShareDetailViewController::toast(const QString &text)
{
    ProgressHUD::showToast(this, text);
}

int PelmoShareDetailViewController::numberOfSections(TableView *)
{
    // No post means no sections, which is why cellForRow() can use shownPost() without a check.
    return shownPost() ? 3 : 0;
}

int PelmoShareDetailViewController::numberOfRowsInSection(TableView *, int section)
{
    const auto post = shownPost();
    if (!post)
        return 0;
    if (section == 1)
        return post->replys().size();
    return 1;
}

TableViewCell *PelmoShareDetailViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    if (indexPath.section == 0)
        return headRow(table);
    if (indexPath.section == 1)
        return entryRow(table, shownPost()->replys().value(indexPath.row));
    return table->dequeueReusableCell(QStringLiteral("PelmoBaseFootTableViewCell"));
}

int PelmoShareDetailViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    const auto post = shownPost();
    if (!post)
        return 0;
    // Heights round up so that no part of a line is cut off: 40.2 becomes 41.
    if (indexPath.section == 0)
        return qCeil(headHeight());
    if (indexPath.section == 1) {
        // value() gives a null entry for a row outside the list, which then takes no height.
        const auto entry = post->replys().value(indexPath.row);
        return entry ? qCeil(entryHeight(entry)) : 0;
    }
    // At a font factor of 1.25 the footer is 37.5, rounded to 38.
    return qRound(30.0 * ChosenFontScale::factor());
}

void PelmoShareDetailViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    const auto post = shownPost();
    if (!post || indexPath.section != 1)
        return;
    if (const auto entry = post->replys().value(indexPath.row))
        replySheet(entry);
}

void PelmoShareDetailViewController::replySheet(const PelmoShareReplyPtr &entry)
{
    const QString author = entryAuthor(entry);
    // An entry without an author must not count as own, or it would match whenever the current
    // member's id is empty too. The praise line cannot be deleted at all.
    const bool own = !entry->isPraiseLine() && !author.isEmpty() && author == PelmoMainModuleProtocol::currentMid();
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), own ? QStringLiteral("删除") : QString(),
                                  {QStringLiteral("回复"), QStringLiteral("复制")});
    QPointer<PelmoShareDetailViewController> self(this);
    // The choice is told by its title, not its index, so it does not matter whether "删除" is on the
    // sheet. The closure shares ownership of the entry, which keeps it alive if the list is
    // rebuilt meanwhile.
    QVREventBlockActionSheet::showInView(sheet, this, [self, entry](int, const QString &title) {
        if (self)
            self->chose(entry, title);
    });
}

void PelmoShareDetailViewController::chose(const PelmoShareReplyPtr &entry, const QString &title)
{
    // This case must stand before the plain "回复" below, which would otherwise take the praise line
    // as well.
    if (title == QStringLiteral("回复") && m_setting.praiseLineAnswersPost && entry->isPraiseLine())
        replyAction();
    else if (title == QStringLiteral("回复"))
        replyAction(entry);
    else if (title == QStringLiteral("删除"))
        deleteReplyAction(entry);
    else if (title == QStringLiteral("复制"))
        QApplication::clipboard()->setText(entry->contentValue());
}

void PelmoShareDetailViewController::replyAction()
{
    if (!shownPost() || !m_toolBar)
        return;
    // Null marks that the post itself is being answered; answeredEntry() hands this on to the
    // feature.
    m_replyData = nullptr;
    QPointer<PelmoShareDetailViewController> self(this);
    WeiboToolBar::keepAbove(m_tableView, m_tableView->rectForRow(IndexPath{0, 0}));
    // The text is read when the closure runs, not when the bar opens. The empty reply id gives the
    // post its own draft key, the same one sendReply() builds.
    m_toolBar->showInView(this, QStringLiteral("评论:"), draftKey(QString()), [self] {
        if (self && self->m_toolBar)
            self->sendReply(QString(), self->m_toolBar->text());
    });
}

void PelmoShareDetailViewController::replyAction(const PelmoShareReplyPtr &entry)
{
    const auto post = shownPost();
    if (!post || !m_toolBar || !entry)
        return;
    m_replyData = entry;
    const QString name = detailReplierName(entryAuthor(entry));
    const QString place = name.isEmpty() ? QStringLiteral("回复:") : QStringLiteral("回复%1:").arg(name);
    // Taken now and captured, so the text goes to this entry even if m_replyData changes before it
    // is sent.
    const QString replyId = replyIdOf(entry);
    QPointer<PelmoShareDetailViewController> self(this);
    WeiboToolBar::keepAbove(m_tableView, m_tableView->rectForRow(IndexPath{1, int(post->replys().indexOf(entry))}));
    m_toolBar->showInView(this, place, draftKey(replyId), [self, replyId] {
        if (self && self->m_toolBar)
            self->sendReply(replyId, self->m_toolBar->text());
    });
}

void PelmoShareDetailViewController::sendReply(const QString &replyId, const QString &content)
{
    // An empty reply is never sent; the bar keeps the draft.
    if (!shownPost() || content.trimmed().isEmpty())
        return;
    // The content goes out as typed; trimming above only tests for emptiness.
    QVariantMap fields{{QStringLiteral("status"), QStringLiteral("1")},
                       {m_setting.postKey, postId()},
                       {QStringLiteral("content"), content}};
    // Without "upId" the request answers the post rather than one of its replies.
    if (!replyId.isEmpty())
        fields.insert(QStringLiteral("upId"), replyId);
    QPointer<PelmoShareDetailViewController> self(this);
    // Made before sending, so the draft can be cleared even if the screen has closed by then.
    const std::shared_ptr<PelmoBaseStorageKeyModel> sent = draftKey(replyId);
    sendRequest(
        Request::Reply, fields, this,
        [self, sent, keep = keepSentReply()](const std::shared_ptr<PelmoResponseModel> &answer) {
            // Clearing the draft and keeping the reply come before the check of self, so both
            // happen without the screen. A failure leaves the draft as it was.
            WeiboToolBar::draftSent(*sent);
            keep(answer);
            if (self && self->m_tableView)
                self->m_tableView->reloadData();
        },
        [self](const QString &message) {
            if (self)
                self->toast(message);
        });
}

void PelmoShareDetailViewController::deleteReplyAction(const PelmoShareReplyPtr &entry)
{
    const auto post = shownPost();
    const QString replyId = replyIdOf(entry);
    // An entry without a server id cannot be named in the request, so it is left in the list.
    if (!post || !entry || replyId.isEmpty())
        return;
    // Must be taken before the removal, since indexOf() would give -1 afterwards. With the praise
    // line and two replies, the last reply is at 2 and goes back to 2.
    const int index = post->replys().indexOf(entry);
    removeEntry(entry);
    m_tableView->reloadData();
    QPointer<PelmoShareDetailViewController> self(this);
    sendRequest(
        Request::DeleteReply, {{QStringLiteral("replyId"), replyId}}, nullptr,
        [store = storePost()](const std::shared_ptr<PelmoResponseModel> &) { store(); },
        [self, restore = restoreEntry(index, entry)](const QString &message) {
            // Runs before the check of self, so the post gets its reply back even when the screen
            // is gone.
            restore();
            if (!self)
                return;
            self->m_tableView->reloadData();
            self->toast(message);
        });
}

void PelmoShareDetailViewController::tableViewCell(TableViewCell *, const QString &operation, const QVariant &object)
{
    if (operation == QStringLiteral("reply")) {
        replyAction();
        return;
    }
    if (operation == QStringLiteral("favour")) {
        favourAction();
        return;
    }
    // The branches only make and fill the next screen; pushing it, or dropping it, is done once at
    // the end.
    ViewController *next = nullptr;
    if (operation == QStringLiteral("lookURL")) {
        // A variant holding anything but a link gives null, and the report is ignored.
        const auto link = object.value<std::shared_ptr<PelmoURLModel>>();
        if (!link)
            return;
        next = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("BrowseViewController"));
        if (next)
            next->setProperty("url", link->url);
    } else if (operation == QStringLiteral("placeClickAction")) {
        // The place comes from the shown post, not from the reported object; one without a
        // description is not opened.
        const auto post = shownPost();
        const auto place = post ? post->address() : nullptr;
        if (!place || place->addrDescription().isEmpty())
            return;
        next = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ShowPlaceMapViewController"));
        if (next)
            next->setProperty("address", QVariant::fromValue(place));
    } else {
        otherOperation(operation, object);
        return;
    }
    if (!next)
        return;
    // The new screen has no owner until it is pushed, so without a navigation controller it has to
    // be deleted here.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(next, true);
    else
        delete next;
}

void PelmoShareDetailViewController::otherOperation(const QString &, const QVariant &)
{
    // Any other report is ignored.
}

void PelmoShareDetailViewController::scrollViewDidScroll(TableView *)
{
    // Scrolling puts the bar and the open panel away.
    if (m_toolBar && m_toolBar->isShowing())
        m_toolBar->hideWithAnimation(true);
    // The cast picks out the head cell and passes over reply and footer rows.
    for (TableViewCell *cell : m_tableView->visibleCells()) {
        if (auto *head = qobject_cast<PelmoShareDetailHeadTableViewCell *>(cell))
            head->hideReply();
    }
}
