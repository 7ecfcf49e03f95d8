/*
 * Shows two fixed rows, the number of people who have read a notice and the number who have not,
 * and opens the matching list when a row is tapped. The constructor builds both rows with a
 * placeholder count, viewDidLoad sends one request, and its reply overwrites the two labels. Index
 * 0 stands for readers and 1 for non-readers in the titles, the labels, cellForRow and
 * didSelectRow, so the order must change in all of them together. noId has to be set before
 * viewDidLoad, which puts it into the request.
 */
#include "NoticeReadedStatisticsViewController.h"

#include "utils/ChosenFontScale.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/DialogUtil.h"

#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"

#include <QPointer>

namespace {
constexpr qint64 kStatisticsRequest = 408;
}

NoticeReadedStatisticsViewController::NoticeReadedStatisticsViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    const QString titles[2] = {QStringLiteral("已读人数"), QStringLiteral("未读人数")};
    Label *counts[2] = {};
    for (int i = 0; i < 2; ++i) {
        // The identifiers come out as noticeStatisticsRow0 and noticeStatisticsRow1, so the two
        // rows do not share one.
        m_rows[i] = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("noticeStatisticsRow%1").arg(i));
        m_rows[i]->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        m_rows[i]->textLabel()->setText(titles[i]);
        counts[i] = new Label(m_rows[i]->contentView());
        // Stays on screen until the reply arrives, and for good if the request fails.
        counts[i]->setText(QStringLiteral("0人"));
        counts[i]->setTextFont(ChosenFontScale::font(15));
        counts[i]->setTextColor(QColor(0x99, 0x99, 0x99));
        counts[i]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_readed = counts[0];
    m_readed->setObjectName(QStringLiteral("readedMansCount"));
    m_unreaded = counts[1];
    m_unreaded->setObjectName(QStringLiteral("unreadedMansCount"));
}

// Qt deletes a row together with its parent widget, so a row is deleted here only while it has no
// parent. The body runs before the QWidget destructor deletes this screen's own children.
NoticeReadedStatisticsViewController::~NoticeReadedStatisticsViewController()
{
    for (TableViewCell *row : m_rows) {
        if (!row->parent())
            delete row;
    }
}

void NoticeReadedStatisticsViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("公告统计"));
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(kStatisticsRequest, UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("noId"), noId);
    // The reply can come after the screen is destroyed; the QPointer is null by then and both
    // callbacks do nothing.
    QPointer<NoticeReadedStatisticsViewController> self(this);
    const auto request = network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            // The cast gives null for a missing response as well as for one of another type, so
            // one test covers both.
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            if (!self || !answer)
                return;
            const QVariantMap counts = answer->object.toMap();
            // toString takes a number or a text alike: an unRead of 7 shows as "7人".
            self->m_unreaded->setText(QStringLiteral("%1人").arg(counts.value(QStringLiteral("unRead")).toString()));
            self->m_readed->setText(QStringLiteral("%1人").arg(counts.value(QStringLiteral("readed")).toString()));
        },
        [self](const QVRResponsePtr &error) {
            const QString text = error ? error->getErrorObject().toString() : QString();
            if (self && !text.isEmpty())
                DialogUtil::sharedInstance()->showDlgTextOnly(self, text);
        },
        this);
    UIViewControllerPelmo::setRequest(this, request);
}

int NoticeReadedStatisticsViewController::numberOfRowsInSection(TableView *, int)
{
    return 2;
}

TableViewCell *NoticeReadedStatisticsViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // The clamp keeps the index inside m_rows: -1 gives row 0 and 5 gives row 1.
    TableViewCell *row = m_rows[qBound(0, indexPath.row, 1)];
    // The count fills the right half less 40. At a width of 375 it starts at 187, is 147 wide and
    // ends at 334.
    const int w = table->width();
    (indexPath.row == 0 ? m_readed : m_unreaded)->setGeometry(w / 2, 0, w / 2 - 40, heightForRow(table, indexPath));
    return row;
}

int NoticeReadedStatisticsViewController::heightForRow(TableView *, const IndexPath &)
{
    return 50;
}

void NoticeReadedStatisticsViewController::didSelectRow(TableView *, const IndexPath &indexPath)
{
    NavigationController *navigation = navigationController();
    ViewController *list = ControllerManager::instantiateViewControllerWithIdentifier(
        indexPath.row == 0 ? kReadersIdentifier : kNonReadersIdentifier);
    // Without a navigation controller nobody takes over the new screen, so it is deleted here;
    // deleting null does nothing.
    if (!list || !navigation) {
        delete list;
        return;
    }
    // Passed by property name, so neither list class has to be included, and before the push, so
    // the list has its ids when it appears.
    list->setProperty("noId", noId);
    UIViewControllerPelmo::setCoId(list, UIViewControllerPelmo::coId(this));
    navigation->pushViewController(list, true);
}
