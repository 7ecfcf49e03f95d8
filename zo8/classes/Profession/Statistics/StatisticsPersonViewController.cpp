/*
 * Shows task counts, project counts and a post ranking, each filled by its own network answer.
 * viewDidLoad builds the widgets with zero counts and an empty chart, and the first appearance
 * sends three requests whose answers may come in any order, since each handler writes its own
 * labels or fields. resizeEvent finds many widgets again by the object names given in viewDidLoad.
 * The ranking handler stores the chart data with the first and third counts, which the delegate
 * methods then answer from. Other screens are presented through the parent screen when there is
 * one.
 */
#include "StatisticsPersonViewController.h"

#include "StatisticsData.h"
#include "StatisticsPageSupport.h"

#include "Core/Company/PelmoWorkPlugs.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Model/Contact/ContactData.h"

#include "UIKit/QVRAnimationLabel.h"
#include "foundation/Log.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/ScrollView.h"
#include "utils/ChosenFontScale.h"

#include <QEvent>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPointer>

namespace {
// Null when there is no main module or it has another type, so callers check before use.
PelmoMainModule *hub()
{
    return dynamic_cast<PelmoMainModule *>(PelmoMainModuleProtocol::mainModule());
}

// Accepts the answer's object either as a ready map or as JSON text. A null response, another
// response type, broken JSON and JSON that is not an object all end as an empty map, so the count
// handlers need no checks of their own.
QVariantMap objectMap(const QVRResponsePtr &response)
{
    auto *answer = dynamic_cast<PelmoResponseModel *>(response.get());
    if (!answer)
        return {};
    if (answer->object.typeId() == QMetaType::QVariantMap)
        return answer->object.toMap();
    return QJsonDocument::fromJson(answer->object.toString().toUtf8()).toVariant().toMap();
}


// Pairs each key of the answer with its label: an object holding just norCnt changes just the
// process label.
void fillCounts(const QVariantMap &object, Label *past, Label *process, Label *complete)
{
    const std::pair<const char *, Label *> fields[] = {{"outCnt", past}, {"norCnt", process}, {"finCnt", complete}};
    for (const auto &[field, label] : fields) {
        // A missing field leaves the label as it was.
        const QString text = StatisticsRules::countText(object.value(QString::fromLatin1(field)));
        // The test is for a null string, not an empty one: an empty text would still be written to
        // the label.
        if (!text.isNull())
            QVRAnimationLabel::setText(label, text, true);
    }
}
}

StatisticsPersonViewController::StatisticsPersonViewController(QWidget *parent) : BaseViewController(parent) {}

StatisticsPersonViewController::~StatisticsPersonViewController() = default;

QString StatisticsPersonViewController::companyId() const
{
    return StatisticsPageSupport::companyOf(this);
}

void StatisticsPersonViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_scrollView = StatisticsPageSupport::clearScrollPage(this);
    QWidget *content = m_scrollView->contentView();
    // The filter lets eventFilter see presses and releases that reach the content background.
    content->installEventFilter(this);

    // Builds one captioned section and appends its count labels in the order of the states. The
    // object names are the caption plus the state, because both sections use the same three
    // states. resizeEvent rebuilds these strings to find the widgets, so a text changed here must
    // change there too.
    const auto section = [content](const QString &caption, const QStringList &states, QList<Label *> &counts,
                                   const std::function<void()> &tap) {
        auto *title = new Label(content);
        title->setText(caption);
        title->setStyleSheet(QStringLiteral("color: white; font-size: %1px;").arg(ChosenFontScale::rounded(15)));
        title->setObjectName(caption);
        for (const QString &state : states) {
            Label *count = StatisticsPageSupport::whiteLabel(content, ChosenFontScale::rounded(26), QStringLiteral("0"));
            Label *name = StatisticsPageSupport::whiteLabel(content, ChosenFontScale::rounded(12), state);
            name->setObjectName(caption + state);
            // Created after the two labels, the untitled button lies above them and takes the taps
            // for both number and name.
            auto *button = new Button(content);
            button->setObjectName(caption + state + QStringLiteral("按钮"));
            button->setAction(tap);
            counts.append(count);
        }
    };
    QList<Label *> tasks, projects;
    section(QStringLiteral("我的任务"), {QStringLiteral("逾期"), QStringLiteral("进行中"), QStringLiteral("已完成")}, tasks,
            [this] { turnToTask(); });
    section(QStringLiteral("我的项目"), {QStringLiteral("逾期"), QStringLiteral("进行中"), QStringLiteral("已完成")}, projects,
            [this] { turnToProject(); });
    // The indexes follow the order of the state texts above: past, in process, complete.
    m_taskPast = tasks.at(0);
    m_taskProcess = tasks.at(1);
    m_taskComplete = tasks.at(2);
    m_projectPast = projects.at(0);
    m_projectProcess = projects.at(1);
    m_projectComplete = projects.at(2);

    auto *chartTitle = new Label(content);
    chartTitle->setObjectName(QStringLiteral("chartTitle"));
    chartTitle->setText(QStringLiteral("同事圈发帖排行"));
    chartTitle->setStyleSheet(QStringLiteral("color: white; font-size: %1px;").arg(ChosenFontScale::rounded(15)));
    m_chart = new QWidget(content);
    m_chart->setAttribute(Qt::WA_TranslucentBackground);
    m_chart->installEventFilter(this);
    m_shareAlert = StatisticsPageSupport::whiteLabel(content, ChosenFontScale::rounded(15));
    // No ranking has arrived yet, so this puts in the single placeholder cell. It needs m_chart to
    // exist.
    reloadChart();
}

void StatisticsPersonViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the widgets.
    if (!m_scrollView)
        return;
    const int w = width();
    // This has to come before the content height is read at the end: it resets the height to 640,
    // so a page that once grew can shrink again.
    StatisticsPageSupport::fillWithScrollPage(this, m_scrollView);
    QWidget *content = m_scrollView->contentView();
    // Each line grows with its text and pushes what lies below it down.
    const int titleHeight = ChosenFontScale::grown(24, 15);
    // The second numbers are the font sizes the labels received in viewDidLoad (26 here, 15 and 12
    // for titles and names), so both places change together.
    const int countHeight = ChosenFontScale::grown(36, 26);
    const int nameHeight = ChosenFontScale::grown(20, 12);
    // Lays out one section from `top`; gives its bottom.
    const auto place = [&](const QString &caption, const QList<Label *> &counts, int top) {
        if (auto *title = content->findChild<Label *>(caption))
            title->setGeometry(20, top, w - 40, titleHeight);
        const int countTop = top + titleHeight + 4;
        const QStringList states{QStringLiteral("逾期"), QStringLiteral("进行中"), QStringLiteral("已完成")};
        // At a width of 375 a block is 335 / 3 = 111 wide, with the blocks starting at 20, 131 and
        // 242. The division drops 2 pixels, which stay free at the right.
        const int block = (w - 40) / 3;
        for (int i = 0; i < 3; ++i) {
            const int x = 20 + i * block;
            counts.at(i)->setGeometry(x, countTop, block, countHeight);
            if (auto *name = content->findChild<Label *>(caption + states.at(i)))
                name->setGeometry(x, countTop + countHeight, block, nameHeight);
            if (auto *button = content->findChild<Button *>(caption + states.at(i) + QStringLiteral("按钮")))
                button->setGeometry(x, countTop, block, countHeight + nameHeight);
        }
        return countTop + countHeight + nameHeight;
    };
    // With line heights of 24, 36 and 20 the tasks start at 12, their counts at 40, and they end
    // at 96. The projects then run from 110 to 194.
    const int tasksEnd = place(QStringLiteral("我的任务"), {m_taskPast, m_taskProcess, m_taskComplete}, 12);
    const int projectsEnd = place(QStringLiteral("我的项目"), {m_projectPast, m_projectProcess, m_projectComplete}, tasksEnd + 14);
    if (auto *title = content->findChild<Label *>(QStringLiteral("chartTitle")))
        title->setGeometry(20, projectsEnd + 16, w - 40, titleHeight);
    // Continuing those numbers, the chart starts at 194 + 16 + 24 + 10 = 244 and ends at 444.
    const int chartTop = projectsEnd + 16 + titleHeight + 10;
    m_chart->setGeometry((w - 300) / 2, chartTop, 300, kChartLength);
    m_shareAlert->setGeometry(20, chartTop + kChartLength + 12, w - 40, ChosenFontScale::grown(28, 15));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the margin of 20.
    // A line of height 28 at 456 needs 504, so the 640 stays; larger fonts can push the need
    // beyond it.
    m_scrollView->setContentSize(
        QSize(w, qMax(m_scrollView->contentSize().height(), m_shareAlert->geometry().bottom() + 1 + 20)));
}

void StatisticsPersonViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    if (m_loaded)
        return;
    load();
    m_loaded = true;
}

void StatisticsPersonViewController::load()
{
    PelmoMainModule *main = hub();
    const auto network = main ? main->networkModule() : nullptr;
    if (!network)
        return;
    const QString coId = companyId();
    // The page may be destroyed while a request is under way. The QPointer then turns null and the
    // handlers do nothing, where a captured this would dangle.
    QPointer<StatisticsPersonViewController> self = this;
    network->baseNetworkTask(
        ServiceParam::param(kTaskCounts, coId),
        [self](const QVRResponsePtr &response) {
            if (self)
                self->taskCountsLoaded(objectMap(response));
        },
        nullptr);
    // Of the three requests, this one alone passes a failure handler and shows a toast.
    network->baseNetworkTask(
        ServiceParam::param(kProjectCounts, coId),
        [self](const QVRResponsePtr &response) {
            if (self)
                self->projectCountsLoaded(objectMap(response));
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                ProgressHUD::showToast(self, error ? error->getErrorObject().toString() : QString());
        });
    network->baseNetworkTask(
        ServiceParam::param(kPostRanking, coId),
        [self](const QVRResponsePtr &response) {
            if (!self || !response)
                return;
            // A missing list counts as empty, and entries of another type are skipped. The
            // member's own entry may be null and is passed on as such.
            QList<std::shared_ptr<WeiboChartData>> charts;
            for (const auto &item :
                 response->getArrayObjects(&WeiboChartData::staticMetaObject).value_or(QList<QVRJsonModelPtr>()))
                if (auto entry = std::dynamic_pointer_cast<WeiboChartData>(item))
                    charts.append(entry);
            const auto own = std::dynamic_pointer_cast<WeiboChartData>(
                response->getSingleObject(&WeiboChartData::staticMetaObject));
            self->rankingLoaded(charts, own);
        },
        nullptr);
}

void StatisticsPersonViewController::taskCountsLoaded(const QVariantMap &object)
{
    fillCounts(object, m_taskPast, m_taskProcess, m_taskComplete);
}

void StatisticsPersonViewController::projectCountsLoaded(const QVariantMap &object)
{
    fillCounts(object, m_projectPast, m_projectProcess, m_projectComplete);
}

void StatisticsPersonViewController::rankingLoaded(const QList<std::shared_ptr<WeiboChartData>> &charts,
                                                   const std::shared_ptr<WeiboChartData> &own)
{
    m_charts = charts;
    QList<qint64> counts;
    for (const auto &entry : charts)
        counts.append(entry->msgCnt);
    // Both limits must be stored before reloadChart, because the delegate methods answer the new
    // cells from these fields.
    const StatisticsRules::TopCounts top = StatisticsRules::topCounts(counts);
    m_firstMsgCnt = top.first;
    m_thirdMsgCnt = top.third;
    const QString line = StatisticsRules::cheeringLine(own.get(), charts, m_firstMsgCnt);
    m_shareAlert->setText(line);
    reloadChart();
    // The parent is handed the same line the page shows, provided it speaks this protocol and has
    // a callback set.
    const auto *father = dynamic_cast<QVRViewControllerCommProtocol *>(fatherController());
    if (father && father->finishActionCallback())
        father->finishActionCallback()(line);
}

void StatisticsPersonViewController::reloadChart()
{
    // The old cells are deleted at once, so pointers taken earlier from chartCells() are dangling
    // after this call.
    qDeleteAll(m_cells);
    m_cells.clear();
    // An empty ranking still gets one cell, configured with a null chart.
    const int rows = m_charts.isEmpty() ? 1 : int(m_charts.size());
    const int rowHeight = StatisticsRules::rowHeight(int(m_charts.size()));
    for (int row = 0; row < rows; ++row) {
        auto *cell = new ContactWeeklyChartTableViewCell(m_chart);
        // Rows run from left to right: the row height serves as the cell's width, so with a height
        // of 50 row 2 starts at x = 100.
        cell->setGeometry(row * rowHeight, 0, rowHeight, kChartLength);
        cell->setRowHeight(rowHeight);
        // The delegate is set before configuration so that it is already in place if the cell asks
        // for rank or maximum there.
        cell->setDelegate(this);
        cell->configuration(m_charts.isEmpty() ? nullptr : m_charts.at(row));
        // Qt keeps a child added to an already visible parent hidden until it is shown.
        cell->show();
        m_cells.append(cell);
    }
}

qint64 StatisticsPersonViewController::contactWeeklyChartTableViewCellRank(ContactWeeklyChartTableViewCell *,
                                                                           const std::shared_ptr<WeiboChartData> &chart)
{
    // Gives 1 to entries at or above the third count, else 0. With a third count of 5, entries of
    // 9 and 5 get 1 and an entry of 4 gets 0; ties at 5 all get 1. The placeholder's null chart
    // gets 0.
    return chart && chart->msgCnt >= m_thirdMsgCnt ? 1 : 0;
}

qint64 StatisticsPersonViewController::contactWeeklyChartTableViewCellMaxCount(ContactWeeklyChartTableViewCell *)
{
    return m_firstMsgCnt;
}

void StatisticsPersonViewController::contactWeeklyChartTableViewCellDidSelect(
    ContactWeeklyChartTableViewCell *, const std::shared_ptr<WeiboChartData> &chart)
{
    PelmoMainModule *main = hub();
    const QString coId = companyId();
    // The null check on main stands first because PelmoWorkPlugs is built from it. The placeholder
    // cell carries no chart, so a tap on it ends here.
    if (!main || !chart || m_charts.isEmpty() || !PelmoWorkPlugs(main).isModuleActive(1, coId))
        return;
    const QString identifier = QStringLiteral("PeopleMainShareViewController");
    ViewController *page = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    if (page) {
        const QVRJsonModelPtr contact = ContactData::getContact(chart->mid, coId);
        // The contact goes on the inner page, not on the navigation controller that wraps it for
        // presentation.
        page->setProperty("contact", QVariant::fromValue(contact));
        presentFromParent(new BaseNavViewController(page), identifier);
        return;
    }
    // Without a screen for the identifier, this call just writes the log line.
    presentFromParent(nullptr, identifier);
}

void StatisticsPersonViewController::presentFromParent(ViewController *screen, const QString &identifier)
{
    if (!screen) {
        Log::info(QStringLiteral("statistics: %1 is not available").arg(identifier));
        return;
    }
    // Presenting from the parent makes the whole statistics screen the presenter; a page standing
    // alone presents by itself.
    ViewController *parent = parentViewController();
    (parent ? parent : this)->presentViewController(screen, true);
}

void StatisticsPersonViewController::btnCloseAction()
{
    // Dismissing the parent closes the statistics screen with both its pages, not just this page.
    ViewController *parent = parentViewController();
    (parent ? parent : this)->dismissViewController(true);
}

void StatisticsPersonViewController::turnToTask()
{
    // An identifier that yields no screen gives null, which presentFromParent logs.
    const QString identifier = QStringLiteral("TaskNavViewController");
    presentFromParent(ControllerManager::instantiateViewControllerWithIdentifier(identifier), identifier);
}

void StatisticsPersonViewController::turnToProject()
{
    const QString identifier = QStringLiteral("ProjectNavViewController");
    presentFromParent(ControllerManager::instantiateViewControllerWithIdentifier(identifier), identifier);
}

bool StatisticsPersonViewController::eventFilter(QObject *watched, QEvent *event)
{
    // A tap on the page's background (not a drag of the scroll view) closes.
    if (event->type() == QEvent::MouseButtonPress) {
        // Global coordinates keep the distance true even when the content moves under the finger
        // between press and release.
        m_pressAt = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const QPoint at = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        // The limit is the sum of both distances: a move of 4 and 5 pixels (9) is a tap, one of 5
        // and 5 (10) is a drag. A tap is consumed here; other events go on to the base class.
        if ((at - m_pressAt).manhattanLength() < 10) {
            btnCloseAction();
            return true;
        }
    }
    return BaseViewController::eventFilter(watched, event);
}
