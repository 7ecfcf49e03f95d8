/*
 * Loads the labels page by page into one list that backs the table, and turns taps, swipes and the
 * add button into requests. Request callbacks hold the screen through a QPointer, so an answer
 * that arrives after the screen is gone does nothing. Adding and renaming share one input dialog,
 * told apart by its tag, while the record to rename or delete waits in m_editData between the
 * swipe and the request. After an add or a rename the list starts over from page 1; a delete takes
 * its row out locally.
 */
#include "DiscussLabelViewController.h"

#include "DiscussLabelTableViewCell.h"
#include "DiscussListRequests.h"
#include "DiscussListStore.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "component/control/CustomAlertViewController.h"

#include "Foundation/NSStrUtil.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"

#include "ui/AlertView.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"

#include <QTimer>

DiscussLabelViewController::DiscussLabelViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

DiscussLabelViewController::~DiscussLabelViewController()
{
    // The dialog is created without a parent, so it does not go away with this screen; closing it
    // here also clears its delegate, which is this screen.
    closeInput();
}

CustomAlertViewController *DiscussLabelViewController::inputAlert() const
{
    return m_alert;
}

void DiscussLabelViewController::toast(const QString &text)
{
    DialogUtil::sharedInstance()->showDlgTextOnly(this, text);
}

void DiscussLabelViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("选择会议标签"));
    UIViewControllerPelmo::setBackButton(this);
    // An empty record, so that editData() is not null before the first swipe; swipeButton replaces
    // it with a record from the list.
    m_editData = std::make_shared<DiscussGroupLabelData>();
    QPointer<DiscussLabelViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
        if (self)
            self->addDiscussLabel();
    });
    // The empty view moves into the table's viewport and starts hidden; numberOfRowsInSection
    // decides later when it shows.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    // cellForRow dequeues by this identifier, so the factory has to be known before the table asks
    // for its first row.
    tableView()->registerCell(DiscussLabelTableViewCell::kIdentifier, [] { return new DiscussLabelTableViewCell(); });
    loadDataFromServiceWithPage(1, nullptr);
}

// Page 1 replaces the list and a later page is appended. `complete` may be null; it gets the
// labels of this page alone, or nullopt after a failure, and is not called if the screen is gone
// by then.
void DiscussLabelViewController::loadDataFromServiceWithPage(int page,
                                                             std::function<void(const std::optional<Labels> &)> complete)
{
    const int size = DiscussListStore::pageSize();
    auto param = ServiceParam::param(DiscussListRequests::kGroupsCode);
    param->put(QStringLiteral("mid"), PelmoMainModuleProtocol::currentMid());
    param->put(QStringLiteral("page"), QString::number(page));
    param->put(QStringLiteral("dcType"), QStringLiteral("1"));
    param->put(QStringLiteral("show"), QStringLiteral("1"));
    param->setSize(size);
    QPointer<DiscussLabelViewController> self(this);
    auto request = DiscussListRequests::send(
        param,
        [self, page, size, complete](const QVRResponsePtr &answer) {
            if (!self)
                return;
            // Set before the reload below, because the empty view stays hidden until the data
            // counts as the server's; an empty list before the first answer therefore shows no
            // empty view.
            UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
            const Labels labels = DiscussListRequests::groups(answer);
            // The page counts once it arrived, so a failed one is asked again.
            self->m_currentPage = page;
            // Cleared on arrival and not when asking, so the old rows stay in place if page 1
            // fails.
            if (page == 1)
                self->m_datas.clear();
            self->m_datas.append(labels);
            // A full page means more may follow: if the page size were 20, 20 labels would keep
            // the foot control going and 19 would end it. A last page that happens to be full
            // costs one more request, which comes back empty.
            if (self->footView())
                self->footView()->setHasMore(labels.size() == size);
            if (complete)
                complete(labels);
            self->tableView()->reloadData();
        },
        [self, complete](const QVRResponsePtr &error) {
            if (!self)
                return;
            self->toast(DiscussListRequests::failureMessage(error));
            if (complete)
                complete(std::nullopt);
        });
    UIViewControllerPelmo::setRequest(this, request);
}

void DiscussLabelViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<DiscussLabelViewController> self(this);
    // finished() runs after a success and after a failure alike, so the refresh control ends its
    // loading state either way; the labels themselves are already in m_datas by then.
    DiscussListRequests::loadPageFor(this, control, m_currentPage, [self](int page, std::function<void()> finished) {
        if (self)
            self->loadDataFromServiceWithPage(page, [finished](const std::optional<Labels> &) { finished(); });
    });
}

// ---------------------------------------------------------------- rows

int DiscussLabelViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    // The row count is also where the empty view is updated: it shows when the server has answered
    // and no label is left, for example after the last one was deleted.
    Q_UNUSED(tableView) Q_UNUSED(section)
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer
                          && m_datas.isEmpty());
    return int(m_datas.size());
}

TableViewCell *DiscussLabelViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<DiscussLabelTableViewCell *>(tableView->dequeueReusableCell(DiscussLabelTableViewCell::kIdentifier));
    // value() gives a null label for a row outside the list, which the cell shows as blank text.
    cell->configuration(m_datas.value(indexPath.row));
    return cell;
}

int DiscussLabelViewController::heightForRow(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView) Q_UNUSED(indexPath)
    return DiscussLabelTableViewCell::kHeight;
}

QList<TableViewRowAction> DiscussLabelViewController::trailingSwipeActions(TableView *tableView,
                                                                          const IndexPath &indexPath)
{
    Q_UNUSED(tableView)
    const QStringList titles = DiscussLabelTableViewCell::rightButtonTitles();
    QPointer<DiscussLabelViewController> self(this);
    QList<TableViewRowAction> actions;
    for (int i = 0; i < titles.size(); ++i) {
        TableViewRowAction action;
        action.title = titles.at(i);
        // QColor(QRgb) ignores the alpha byte, so kEditColor, which has none, still gives an
        // opaque colour.
        action.color = i == 0 ? QColor(QRgb(DiscussLabelTableViewCell::kEditColor)) : QColor(Qt::red);
        const int row = indexPath.row;
        // The handler keeps the row number and the button's position. swipeButton looks the label
        // up when the button is pressed and does nothing if that row no longer exists.
        action.handler = [self, row, i](const IndexPath &) {
            if (self)
                self->swipeButton(row, i);
        };
        actions.append(action);
    }
    return actions;
}

void DiscussLabelViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    chooseLabel(indexPath.row);
}

// Files the discussion m_dId under the tapped label; m_dId must be set beforehand, as it goes into
// the request as it stands. A row outside the list sends nothing. After a failure the screen stays
// open, so another label can be tapped.
void DiscussLabelViewController::chooseLabel(int row)
{
    const LabelRecord label = m_datas.value(row);
    if (!label)
        return;
    auto param = ServiceParam::param(DiscussListRequests::kFileLabelCode);
    param->put(QStringLiteral("classifyId"), label->classifyId);
    param->put(QStringLiteral("dId"), m_dId);
    QPointer<DiscussLabelViewController> self(this);
    DiscussListRequests::send(
        param,
        [self](const QVRResponsePtr &) {
            if (!self)
                return;
            // The screen is the timer's context object, so the call is dropped if the screen is
            // destroyed within the delay. The confirmation goes on the key window and does not
            // depend on this screen staying open.
            QTimer::singleShot(kCloseMs, self, [self] {
                if (self)
                    self->popViewController();
            });
            DialogUtil::sharedInstance()->showDlgWithImageWithLabel(Window::keyWindow(), QStringLiteral("zo8/images/icon_wanchengrenwu"),
                                                                    QStringLiteral("设置成功"));
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                self->toast(DiscussListRequests::serverMessage(error));
        });
    tableView()->reloadData();
}

void DiscussLabelViewController::popViewController()
{
    // The finish callback runs while this screen is still on the navigation stack, and gets an
    // empty QVariant because there is no result to hand over. Either the callback or the
    // navigation controller may be absent.
    if (const auto finish = finishActionCallback())
        finish(QVariant());
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}

// ---------------------------------------------------------------- editing

void DiscussLabelViewController::openInput(const QString &title, int tag)
{
    // Keeps at most one dialog open: the earlier one is closed before m_alert is overwritten, or
    // it would stay in the window with nothing here pointing to it.
    closeInput();
    m_alert = new CustomAlertViewController(title);
    m_alert->setTag(tag);
    m_alert->setDelegate(this);
    m_alert->showInWindow();
}

void DiscussLabelViewController::closeInput()
{
    if (!m_alert)
        return;
    // The delegate is cleared first so that hiding cannot call back into this screen. The deletion
    // is deferred because this also runs inside the dialog's own delegate calls, where deleting at
    // once would destroy an object still in use.
    m_alert->setDelegate(nullptr);
    m_alert->hide();
    m_alert->deleteLater();
    m_alert = nullptr;
}

void DiscussLabelViewController::addDiscussLabel()
{
    openInput(QStringLiteral("添加会议标签"), kAddTag);
}

// Returns the alert only when a delete has to be confirmed; an edit, an immediate delete, an
// unknown index and a missing row all give null.
AlertView *DiscussLabelViewController::swipeButton(int row, int index)
{
    const LabelRecord label = m_datas.value(row);
    if (!label)
        return nullptr;
    // Set before either branch, since both the rename and the delete request take their classifyId
    // from m_editData.
    m_editData = label;
    if (index == 0) {
        openInput(QStringLiteral("编辑会议标签"), kEditTag);
        return nullptr;
    }
    if (index != 1)
        return nullptr;
    // A total of "0", or one that is not a number and so converts to 0, is deleted at once; a
    // total of "3" asks first, because discussions are still filed under the label.
    if (label->total.toLongLong() < 1) {
        deleteLab(label);
        return nullptr;
    }
    QPointer<DiscussLabelViewController> self(this);
    auto *alert = new AlertView(QStringLiteral("提示"), QStringLiteral("该标签下还有微会议存在，删除后微会议将默认未分组"),
                                QStringLiteral("取消"), {QStringLiteral("确定")}, [self, label](int button, const QString &) {
                                    if (self && button == 1)
                                        self->deleteLab(label);
                                });
    alert->show();
    return alert;
}

void DiscussLabelViewController::AlertViewConfirmWithMsssage(CustomAlertViewController *controller, const QString &text)
{
    // Read before closeInput(), which clears m_alert and schedules the dialog for deletion. A null
    // controller gives tag 0, which is neither kAddTag nor kEditTag, so no request is sent.
    const int tag = controller ? int(controller->tag()) : 0;
    closeInput();
    if (NSStrUtil::isEmptyOrNull(text)) {
        toast(QStringLiteral("会议标签不能为空～"));
        return;
    }
    std::shared_ptr<ServiceParam> param;
    if (tag == kAddTag) {
        param = ServiceParam::param(DiscussListRequests::kAddLabelCode);
    } else if (tag == kEditTag) {
        param = ServiceParam::param(DiscussListRequests::kRenameLabelCode);
        param->put(QStringLiteral("classifyId"), m_editData ? m_editData->classifyId : QString());
    } else {
        return;
    }
    param->put(QStringLiteral("classifyName"), text);
    QPointer<DiscussLabelViewController> self(this);
    DiscussListRequests::send(
        param,
        [self](const QVRResponsePtr &) {
            // The answer's content is not used. Reading page 1 again replaces the whole list and
            // sets m_currentPage back to 1, so the later pages are loaded anew through the foot
            // control.
            if (self)
                self->loadDataFromServiceWithPage(1, nullptr);
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                self->toast(DiscussListRequests::serverMessage(error));
        });
}

void DiscussLabelViewController::AlertViewcancelSend(CustomAlertViewController *controller)
{
    Q_UNUSED(controller)
    closeInput();
}

// The request takes its id from m_editData, so that must be the same label as `label`; swipeButton
// sets it before coming here.
void DiscussLabelViewController::deleteLab(const LabelRecord &label)
{
    auto param = ServiceParam::param(DiscussListRequests::kDeleteLabelCode);
    param->put(QStringLiteral("classifyId"), m_editData ? m_editData->classifyId : QString());
    QPointer<DiscussLabelViewController> self(this);
    DiscussListRequests::send(
        param,
        [self, label](const QVRResponsePtr &) {
            if (!self)
                return;
            // Compared by shared pointer and not by classifyId: what leaves the list is the very
            // record the swipe picked.
            self->m_datas.removeAll(label);
            self->tableView()->reloadData();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                self->toast(DiscussListRequests::serverMessage(error));
        });
}
