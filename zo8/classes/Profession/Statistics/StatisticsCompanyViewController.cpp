/*
 * Builds a scrolling page of company figures and fills it from one network answer. The first
 * appearance starts the request; the answer goes through dataLoaded() into m_data, and
 * configuration() then writes the labels. The five tab actions share one big count, one caption
 * and one "most active" line, which selectTab() rewrites for the tapped tab. They read m_data at
 * the time of the tap, so before the answer they show zero and no name. The widgets are created in
 * viewDidLoad(), which must have run before data is handed in.
 */
#include "StatisticsCompanyViewController.h"

#include "StatisticsData.h"
#include "StatisticsPageSupport.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "UIKit/QVRAnimationLabel.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "utils/ChosenFontScale.h"
#include "utils/ViewUtil.h"

#include <QPointer>
#include <functional>

StatisticsCompanyViewController::StatisticsCompanyViewController(QWidget *parent) : BaseViewController(parent) {}

StatisticsCompanyViewController::~StatisticsCompanyViewController() = default;

QString StatisticsCompanyViewController::companyId() const
{
    return StatisticsPageSupport::companyOf(this);
}

void StatisticsCompanyViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_scrollView = StatisticsPageSupport::clearScrollPage(this);
    QWidget *content = m_scrollView->contentView();

    m_employeeCount = StatisticsPageSupport::whiteLabel(content, ChosenFontScale::rounded(26), QStringLiteral("0"));
    m_dateCount = StatisticsPageSupport::whiteLabel(content, ChosenFontScale::rounded(26), QStringLiteral("0"));
    m_activeRadio = StatisticsPageSupport::whiteLabel(content, ChosenFontScale::rounded(26), QStringLiteral("0%"));
    // The captions have no member of their own; resizeEvent() finds them by these names. Their
    // order must match its list of figures, so that "figure0" stands under the employee count, and
    // a caption with another name would never be placed.
    int i = 0;
    for (const QString &caption : {QStringLiteral("员工人数"), QStringLiteral("成立天数"), QStringLiteral("活跃度")})
        StatisticsPageSupport::whiteLabel(content, ChosenFontScale::rounded(12), caption)
            ->setObjectName(QStringLiteral("figure%1").arg(i++));
    StatisticsPageSupport::whiteLabel(content, ChosenFontScale::rounded(13), QStringLiteral("最活跃成员"))
        ->setObjectName(QStringLiteral("maxManCaption"));
    m_activeMaxMan = StatisticsPageSupport::whiteLabel(content, ChosenFontScale::rounded(16));
    m_activeCount = StatisticsPageSupport::whiteLabel(content, ChosenFontScale::rounded(40), QStringLiteral("0"));
    m_activeLabel = StatisticsPageSupport::whiteLabel(content, ChosenFontScale::rounded(14));
    m_activeMax = StatisticsPageSupport::whiteLabel(content, ChosenFontScale::rounded(14));

    m_btnWeibo = StatisticsPageSupport::choiceButton(QStringLiteral("分享"), content);
    m_btnWeibo->setAction([this] { WeiboAction(m_btnWeibo); });
    m_btnDiscuss = StatisticsPageSupport::choiceButton(QStringLiteral("微会议"), content);
    m_btnDiscuss->setAction([this] { DiscussAction(m_btnDiscuss); });
    m_btnTask = StatisticsPageSupport::choiceButton(QStringLiteral("任务"), content);
    m_btnTask->setAction([this] { TaskAction(m_btnTask); });
    m_btnProject = StatisticsPageSupport::choiceButton(QStringLiteral("项目"), content);
    m_btnProject->setAction([this] { ProjectAction(m_btnProject); });
    m_btnSign = StatisticsPageSupport::choiceButton(QStringLiteral("签到"), content);
    m_btnSign->setAction([this] { SignAction(m_btnSign); });
    // The task tab is only marked here, without TaskAction(); its caption is written when
    // configuration() runs or a tab is tapped.
    m_selectBtn = m_btnTask;
    m_btnTask->setSelected(true);
}

void StatisticsCompanyViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad() has created the widgets.
    if (!m_scrollView)
        return;
    const int w = width();
    StatisticsPageSupport::fillWithScrollPage(this, m_scrollView);
    QWidget *content = m_scrollView->contentView();
    // Each line, designed at `top` and `height` for a text of `pixels`,
    // grows with its text and moves the lines below it down by as much.
    int shift = 0;
    // The calls below must run from top to bottom, because each one adds its growth to the shift
    // for the next. If the first line grows from 36 to 44, the captions designed at 52 start at
    // 60.
    const auto line = [&shift](int top, int height, int pixels, const std::function<void(int, int)> &place) {
        const int grown = ChosenFontScale::grown(height, pixels);
        place(top + shift, grown);
        shift += grown - height;
    };
    // Three equal columns between margins of 20: a width of 400 gives blocks of 120, starting at
    // 20, 140 and 260.
    const int block = (w - 40) / 3;
    const QList<Label *> figures{m_employeeCount, m_dateCount, m_activeRadio};
    line(16, 36, 26, [&](int y, int h) {
        for (int i = 0; i < 3; ++i)
            figures.at(i)->setGeometry(20 + i * block, y, block, h);
    });
    line(52, 20, 12, [&](int y, int h) {
        for (int i = 0; i < 3; ++i)
            if (auto *caption = content->findChild<Label *>(QStringLiteral("figure%1").arg(i)))
                caption->setGeometry(20 + i * block, y, block, h);
    });
    line(90, 20, 13, [&](int y, int h) {
        if (auto *caption = content->findChild<Label *>(QStringLiteral("maxManCaption")))
            caption->setGeometry(20, y, w - 40, h);
    });
    line(112, 26, 16, [&](int y, int h) { m_activeMaxMan->setGeometry(20, y, w - 40, h); });
    line(170, 56, 40, [&](int y, int h) { m_activeCount->setGeometry(20, y, w - 40, h); });
    line(228, 22, 14, [&](int y, int h) { m_activeLabel->setGeometry(20, y, w - 40, h); });
    line(252, 22, 14, [&](int y, int h) { m_activeMax->setGeometry(20, y, w - 40, h); });
    const QList<Button *> tabs{m_btnWeibo, m_btnDiscuss, m_btnTask, m_btnProject, m_btnSign};
    // Equal shares of the row while every title fits in one, 2 points apart.
    QList<int> needed;
    // The 4 added to each title's width is the 2 left free on either side of a button when it is
    // placed below.
    for (const Button *tab : tabs)
        needed.append(tab->sizeHint().width() + 4);
    // The row passed on is five whole shares, so a remainder of the division stays free at the
    // right: a width of 403 gives shares of 72 and a row of 360.
    const int tab = (w - 40) / int(tabs.size());
    const QList<int> widths = ViewUtil::tabWidths(needed, tab * int(tabs.size()));
    // Each button starts 2 inside its share, while x advances by the full share, so unequal widths
    // still follow one another without overlapping.
    line(300, 36, 17, [&](int y, int h) {
        int x = 20;
        for (int i = 0; i < tabs.size(); ++i) {
            tabs.at(i)->setGeometry(x + 2, y, widths.at(i) - 4, h);
            x += widths.at(i);
        }
    });
}

void StatisticsCompanyViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    if (m_loaded)
        return;
    // Set before the request and not on its success, so coming back to the page does not ask
    // again, even while the answer is pending or when none came.
    m_loaded = true;
    loadData();
}

void StatisticsCompanyViewController::loadData()
{
    // dataLoaded() is public and may have delivered a record before the first appearance; then no
    // request is needed.
    if (m_data)
        return;
    auto *hub = dynamic_cast<PelmoMainModule *>(PelmoMainModuleProtocol::mainModule());
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network)
        return;
    // The answer may arrive after the page is destroyed; the QPointer is null by then and the
    // callback returns.
    QPointer<StatisticsCompanyViewController> self = this;
    network->baseNetworkTask(
        ServiceParam::param(kCompanyFigures, companyId()),
        [self](const QVRResponsePtr &response) {
            if (!self || !response)
                return;
            // No object: the page stays as it was.
            if (auto data = std::dynamic_pointer_cast<StatisticsCompnayData>(
                    response->getSingleObject(&StatisticsCompnayData::staticMetaObject)))
                self->dataLoaded(data);
        },
        nullptr);
}

void StatisticsCompanyViewController::dataLoaded(const std::shared_ptr<StatisticsCompnayData> &data)
{
    // The record must be held first, since configuration() and the tab actions read it from
    // m_data.
    m_data = data;
    configuration();
}

void StatisticsCompanyViewController::configuration()
{
    if (!m_data)
        return;
    // Fills the tab area and goes back to the task tab, even if another tab was tapped while the
    // request was running.
    TaskAction(m_btnTask);
    QVRAnimationLabel::setText(m_employeeCount, m_data->employeeCount(), true);
    // Both dates come as text; one that is empty or not a whole number counts as 0 in the
    // conversion.
    const qint64 days = QVRTimeUtil::differenceDaysBetweenTime(m_data->reg_date.toLongLong(), m_data->report_date.toLongLong());
    QVRAnimationLabel::setText(m_dateCount, QString::number(days), true);
    m_activeMaxMan->setText(memberName(m_data->active_employee_mid));
    // A ratio of "0.856" gives 85 and ends as "85%". The label is handed the bare number and the
    // function appends the sign to the text shown. A missing ratio gives -1 and is written as a
    // plain "0%" without animation.
    const int percent = StatisticsRules::percent(m_data->active_radio);
    if (percent < 0)
        m_activeRadio->setText(QStringLiteral("0%"));
    else
        QVRAnimationLabel::setText(m_activeRadio, QString::number(percent), true,
                                   [](const QString &shown) { return shown + QStringLiteral("%"); });
}

// A blank id gives an empty name without a lookup; any other id is resolved within the parent
// screen's company.
QString StatisticsCompanyViewController::memberName(const QString &mid) const
{
    return mid.trimmed().isEmpty() ? QString() : StatisticsPageSupport::displayName(mid, companyId());
}

// The test is on the source and not on the text shown: for members the source is the id and the
// text the resolved name, for meetings both are the title. An id without a known name therefore
// still gets the prefix.
QString StatisticsCompanyViewController::mostActive(const QString &source, const QString &shown) const
{
    return source.trimmed().isEmpty() ? QString() : QStringLiteral("最活跃:%1").arg(shown);
}

void StatisticsCompanyViewController::selectTab(Button *sender, const QString &total, const QString &caption,
                                                const QString &mostActiveText)
{
    QVRAnimationLabel::setText(m_activeCount, total, true);
    m_activeLabel->setText(caption);
    m_activeMax->setText(mostActiveText);
    // The old tab is cleared before the new one is marked. When the selected tab is tapped again
    // both are the same button, and the reverse order would leave it unmarked.
    if (m_selectBtn)
        m_selectBtn->setSelected(false);
    if (sender)
        sender->setSelected(true);
    m_selectBtn = sender;
}

void StatisticsCompanyViewController::WeiboAction(Button *sender)
{
    const QString total = m_data ? m_data->weiboCount() : QStringLiteral("0");
    selectTab(sender, total, QStringLiteral("分享总数"), m_data ? mostActive(m_data->active_weibo_mid, memberName(m_data->active_weibo_mid)) : QString());
}

// The most active meeting is named by its title, so no member lookup takes place here.
void StatisticsCompanyViewController::DiscussAction(Button *sender)
{
    const QString total = m_data ? m_data->discussCount() : QStringLiteral("0");
    selectTab(sender, total, QStringLiteral("微会议总数"), m_data ? mostActive(m_data->active_discuss_title, m_data->active_discuss_title) : QString());
}

void StatisticsCompanyViewController::TaskAction(Button *sender)
{
    const QString total = m_data ? m_data->finishTaskCount() : QStringLiteral("0");
    selectTab(sender, total, QStringLiteral("完成任务总数"), m_data ? mostActive(m_data->active_task_mid, memberName(m_data->active_task_mid)) : QString());
}

void StatisticsCompanyViewController::ProjectAction(Button *sender)
{
    const QString total = m_data ? m_data->finishProjectCount() : QStringLiteral("0");
    selectTab(sender, total, QStringLiteral("完成项目总数"),
              m_data ? mostActive(m_data->active_project_mid, memberName(m_data->active_project_mid)) : QString());
}

// Sign-ins have no most active member in the record, so the line is emptied; otherwise the
// previous tab's name would stay.
void StatisticsCompanyViewController::SignAction(Button *sender)
{
    selectTab(sender, m_data ? m_data->signCount() : QStringLiteral("0"), QStringLiteral("签到总数"), QString());
}
