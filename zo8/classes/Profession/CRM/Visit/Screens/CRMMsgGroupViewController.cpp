/*
 * Shows a list of received CRM messages handed in through setDatasValue() and lets the member
 * open, delete or clear them. m_datas is the one source for row counts, cells, heights and taps,
 * so a change to it is followed by a table reload in the delete and clear actions. Deletions go to
 * storage first and then to the list. A tap leads through openMessage() to the record detail, for
 * two message types only.
 */
#include "CRMMsgGroupViewController.h"

#include "Core/Model/Message/PelmoMessageDisplayProtocol.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Message/MessageCentre/PelmoMsgCells.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"

#include "foundation/Log.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

#include <QPointer>
#include <QtMath>

CRMMsgGroupViewController::CRMMsgGroupViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
    setObjectName(QString::fromLatin1(kIdentifier));
    // Both cell kinds are registered in the constructor, ahead of any reload; cellForRow() picks
    // between them by these names.
    tableView()->registerCell(QStringLiteral("PelmoMsgWithDetailTableViewCell"),
                              [] { return new PelmoMsgWithDetailTableViewCell(); });
    tableView()->registerCell(QStringLiteral("PelmoMsgTableViewCell"), [] { return new PelmoMsgTableViewCell(); });
}

CRMMsgGroupViewController::~CRMMsgGroupViewController() = default;

QVariant CRMMsgGroupViewController::datasValue() const
{
    QVariantList out;
    for (const Message &m : m_datas)
        out.append(QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(m)));
    return out;
}

// Replaces the whole list and keeps the given order. Items that are not received messages, null
// ones included, are dropped without notice, so the result can be shorter than the input. The
// table is not reloaded here.
void CRMMsgGroupViewController::setDatasValue(const QVariant &value)
{
    m_datas.clear();
    for (const QVariant &item : value.toList()) {
        if (auto m = std::dynamic_pointer_cast<PelmoMsgReceivedModel>(item.value<QVRJsonModelPtr>()))
            m_datas.append(m);
    }
}

void CRMMsgGroupViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("客户"));
    tableView()->setTableFooterView(new QWidget());
    QPointer<CRMMsgGroupViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("清空"), Qt::white, Qt::white, [self] {
        if (self)
            self->clearAction();
    });
    tableView()->reloadData();
}

void CRMMsgGroupViewController::clearAction()
{
    // The alert can outlive the screen, so its handler holds a guarded pointer and checks it
    // first.
    QPointer<CRMMsgGroupViewController> self(this);
    auto *alert = new AlertView(QStringLiteral("清空消息列表"), QStringLiteral("清空之后历史消息将会消失，是否确定要清空?"),
                                QStringLiteral("取消"), {QStringLiteral("确定")},
                                [self](int, const QString &title) {
                                    // The buttons are told apart by title, so this text must equal
                                    // the confirm title given to the alert above.
                                    if (!self || title != QStringLiteral("确定"))
                                        return;
                                    for (const Message &m : std::as_const(self->m_datas))
                                        m->deleteToStorage();
                                    // The callback runs after the stored messages were deleted but
                                    // before the list is emptied, so datasValue() still returns
                                    // them if it is read inside.
                                    if (const auto finish = self->finishActionCallback())
                                        finish(QVariant());
                                    self->m_datas.clear();
                                    self->tableView()->reloadData();
                                });
    alert->show();
}

bool CRMMsgGroupViewController::pressHeldOnRow(TableView *, const IndexPath &indexPath)
{
    // value() gives a null message for a row outside the list: with 3 messages, row 3 ends here
    // and the press counts as not handled.
    const Message message = m_datas.value(indexPath.row);
    if (!message)
        return false;
    longPressBegan(message);
    return true;
}

void CRMMsgGroupViewController::longPressBegan(const Message &message)
{
    QPointer<CRMMsgGroupViewController> self(this);
    // The handler keeps the message itself rather than its row, because rows can shift while the
    // sheet is open.
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QStringLiteral("删除"), {},
                                  [self, message](int, const QString &title) {
                                      if (self && title == QStringLiteral("删除"))
                                          self->deleteMessage(message);
                                  });
    sheet->show();
}

void CRMMsgGroupViewController::deleteMessage(const Message &message)
{
    // The row is looked up at the moment of deletion. A message that has already left the list,
    // for instance through a clear, gives -1, and neither storage nor the table is touched.
    const qsizetype row = m_datas.indexOf(message);
    if (row < 0)
        return;
    message->deleteToStorage();
    m_datas.removeAt(row);
    tableView()->reloadData();
}

int CRMMsgGroupViewController::numberOfRowsInSection(TableView *, int)
{
    // The row count is asked on each reload, which makes this the place where the empty picture
    // follows the list.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_datas.isEmpty());
    return int(m_datas.size());
}

TableViewCell *CRMMsgGroupViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    const Message message = m_datas.value(indexPath.row);
    // This test picks the cell kind and heightForRow() repeats it; the two must agree, or a row
    // gets the height of the other kind. The casts below rely on the identifier chosen here.
    const bool withRecord = message && message->objectRedundancy();
    const QString identifier =
        withRecord ? QStringLiteral("PelmoMsgWithDetailTableViewCell") : QStringLiteral("PelmoMsgTableViewCell");
    TableViewCell *cell = table->dequeueReusableCell(identifier);
    if (withRecord) {
        auto *detail = static_cast<PelmoMsgWithDetailTableViewCell *>(cell);
        detail->context = {this, table, this, nullptr, nullptr};
        detail->configuration(message);
    } else {
        auto *plain = static_cast<PelmoMsgTableViewCell *>(cell);
        plain->context = {this, table, this, nullptr, nullptr};
        plain->configuration(message);
    }
    return cell;
}

int CRMMsgGroupViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    const Message message = m_datas.value(indexPath.row);
    if (!message)
        return 0;
    if (message->objectRedundancy())
        return qCeil(PelmoMsgWithDetailTableViewCell::calculate(message));
    // Rounded up to whole pixels so that a fraction is not cut off: 61.2 becomes 62.
    return qCeil(PelmoMsgTableViewCell::calculate(message));
}

void CRMMsgGroupViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    // Deselected first, so the row does not stay highlighted when the tap opens nothing.
    table->deselectRow(indexPath, true);
    if (const Message message = m_datas.value(indexPath.row))
        openMessage(message);
}

void CRMMsgGroupViewController::openMessage(const Message &message)
{
    // Messages of other types have no screen to open here, so the tap ends without a toast.
    if (message->msgType != 23 && message->msgType != 24)
        return;
    const QVRJsonModelPtr entity = message->object();
    // A null entity, or one without the display interface, gives a null pointer from the cast and
    // leaves msgId empty.
    const auto *display = dynamic_cast<const PelmoMessageDisplayProtocol *>(entity.get());
    const QString msgId = display ? display->displayMainKey() : QString();
    if (!ControllerManager::contains(QString::fromLatin1(kDetailScreen))) {
        // Said on screen, so the tap is not taken for a dead one.
        Log::info(QStringLiteral("CRM messages: the record detail is not available yet; nothing opened"));
        ProgressHUD::showToast(this, QStringLiteral("拜访记录详情暂不可用"));
        return;
    }
    ViewController *next =
        ControllerManager::instantiateViewControllerWithIdentifier(QString::fromLatin1(kDetailScreen));
    if (!next)
        return;
    // The record id and the company must be in place before the push, since the detail screen is
    // shown from there on.
    next->setProperty("msgId", msgId);
    UIViewControllerPelmo::setCoId(next, entity ? entity->valueForKey(QStringLiteral("coId")).toString() : QString());
    // With a navigation controller the new screen is handed over to it. Without one nothing else
    // would own the screen, so it is deleted here.
    if (navigationController())
        navigationController()->pushViewController(next, true);
    else
        delete next;
}
