#include "TaskListBaseTableViewCell.h"

#include "TaskListClocks.h"
#include "TaskListRequests.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/MainTab/PelmoTabBadges.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "UIKit/QVRScreen.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"
#include "ui/ViewController.h"

#include <QDateTime>
#include <QPointer>

namespace {
const QColor kTaskRowGrey(0xAA, 0xAA, 0xAA);
constexpr int kTaskCheckSize = 28;
constexpr int kTaskRowLeft = 44;

QString taskStatusText(qint64 status)
{
    switch (status) {
    case TaskData::kToReceive: return QStringLiteral("  待接收");
    case TaskData::kToComplete: return QStringLiteral("  待完成");
    case TaskData::kToAccept: return QStringLiteral("  待验收");
    case TaskData::kAccepted: return QStringLiteral("  已验收");
    default: return QString();
    }
}

// Row pictures are drawn from their files once; the check box takes the
// same pixmap every time, so an unchanged box is not set again.
const QImage &rowImage(const QString &name)
{
    static QHash<QString, QImage> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.insert(name, PelmoImage::imageNamed(name));
    return *it;
}

const QPixmap &rowPixmap(const QString &name)
{
    static QHash<QString, QPixmap> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.insert(name, QPixmap::fromImage(rowImage(name)));
    return *it;
}

// The system font, named rather than taken from the application font: the
// row measures and draws the same whether or not a window set that yet.
QFont taskRowFont(double size)
{
    return UIStyle::font(size);
}

// The row's fonts at one font factor, made again only when it changes.
struct RowFonts {
    double factor = 0;
    QFont title, line, status;
};

const RowFonts &rowFonts(double factor)
{
    static RowFonts fonts;
    if (fonts.factor != factor) {
        fonts.factor = factor;
        fonts.title = taskRowFont(15 * factor);
        fonts.line = taskRowFont(13 * factor);
        fonts.status = taskRowFont(12 * factor);
    }
    return fonts;
}

// Measuring shapes the text; the pieces of the rows repeat (a few names,
// four statuses, the titles of urgent tasks on every reload), so their
// widths are kept per font. Bounded: emptied when full.
class RowWidths {
public:
    int width(const QFont &font, const QString &text)
    {
        if (text.isEmpty())
            return 0;
        if (font != m_font) {
            m_font = font;
            m_widths.clear();
        }
        auto it = m_widths.constFind(text);
        if (it != m_widths.constEnd())
            return *it;
        if (m_widths.size() >= kLimit)
            m_widths.clear();
        return *m_widths.insert(text, UIStyle::textWidth(font, text));
    }

private:
    static constexpr qsizetype kLimit = 2048;
    QFont m_font;
    QHash<QString, int> m_widths;
};

// The time left as the principal line shows it, after a space, and its
// width: the same few texts ("3天", "过期2小时") recur down a list, so their
// HTML is built and measured once. Keyed by the plain text; a hit with other
// colours is built again. Bounded like the widths.
class TimeLeftTexts {
public:
    struct Shown {
        QVRTimeUtil::AttributedText text;
        QString html;
        int width = 0;
    };

    const Shown &shown(const QFont &font, const QVRTimeUtil::AttributedText &left)
    {
        if (font != m_font) {
            m_font = font;
            m_shown.clear();
        }
        const QString plain = QVRTimeUtil::attributedTextToPlain(left);
        auto it = m_shown.find(plain);
        if (it == m_shown.end() || it->text != left) {
            if (it == m_shown.end() && m_shown.size() >= kLimit)
                m_shown.clear();
            Shown shown{left, QStringLiteral("&nbsp;"), UIStyle::textWidth(font, QLatin1Char(' ') + plain)};
            QVRTimeUtil::appendAttributedTextHtml(shown.html, left);
            it = m_shown.insert(plain, shown);
        }
        return *it;
    }

private:
    static constexpr qsizetype kLimit = 512;
    QFont m_font;
    QHash<QString, Shown> m_shown;
};

// The status as the principal line shows it: grey, a smaller font.
const QString &statusHtml(qint64 status, double factor)
{
    static double cachedFactor = 0;
    static QHash<qint64, QString> cache;
    if (cachedFactor != factor) {
        cachedFactor = factor;
        cache.clear();
    }
    auto it = cache.constFind(status);
    if (it == cache.constEnd()) {
        const QString text = taskStatusText(status);
        it = cache.insert(status, text.isEmpty() ? QString()
                                                 : QStringLiteral("<span style=\"color:#AAAAAA; font-size:%1px\">%2</span>")
                                                       .arg(qRound(12 * factor))
                                                       .arg(text.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;"))));
    }
    return *it;
}
}  // namespace

TaskListBaseTableViewCell::TaskListBaseTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent),
      m_title(new Label(contentView())),
      m_principal(new Label(contentView())),
      m_btnComplete(new Button(contentView())),
      m_imageClock(new ImageView(PelmoImage::imageNamed(QStringLiteral("icon_task_clock")), contentView())),
      m_jinjiTask(new ImageView(contentView())),
      m_pjImage(new ImageView(PelmoImage::imageNamed(QStringLiteral("icon_task_project")), contentView()))
{
    m_title->setObjectName(QStringLiteral("title"));
    m_principal->setObjectName(QStringLiteral("principal"));
    m_principal->setTextColor(kTaskRowGrey);
    m_btnComplete->setObjectName(QStringLiteral("btnComplete"));
    m_imageClock->setObjectName(QStringLiteral("imageClock"));
    m_jinjiTask->setObjectName(QStringLiteral("jinjiTask"));
    m_pjImage->setObjectName(QStringLiteral("pjImage"));
    for (ImageView *image : {m_imageClock, m_jinjiTask, m_pjImage}) {
        image->setContentMode(ImageView::ContentMode::AspectFit);
        image->hide();
    }
    m_btnComplete->setAction([this] { btnCompleteAction(); });
}

TaskListBaseTableViewCell::~TaskListBaseTableViewCell() = default;

ViewController *TaskListBaseTableViewCell::containerViewController() const
{
    return m_containerViewController;
}

void TaskListBaseTableViewCell::setContainerViewController(ViewController *screen)
{
    m_containerViewController = screen;
}

double TaskListBaseTableViewCell::fontFactor()
{
    return double(PelmoTabBadges::currentFontSize()) / 16.0;
}

bool TaskListBaseTableViewCell::isMine(const TaskData &task)
{
    const QString me = PelmoMainModuleProtocol::currentMid();
    return !me.isEmpty() && (me == task.cId || me == task.prinId);
}

int TaskListBaseTableViewCell::calculate(const QVariant &)
{
    return 50;
}

void TaskListBaseTableViewCell::configuration(const TaskDataPtr &task)
{
    m_task = task;
    if (!task)
        return;
    const double factor = fontFactor();
    m_factor = factor;
    const int screenWidth = QVRScreen::width();
    const RowFonts &fonts = rowFonts(factor);
    static RowWidths titleWidths, lineWidths, statusWidths;
    static TimeLeftTexts timeLeftTexts;
    m_title->setTextFont(fonts.title);
    QString text = task->title;
    if (text.isEmpty())
        text = QStringLiteral("[语言] %1").arg(QVRTimeUtil::getMDStr(task->cDate.toLongLong()));
    if (task->tType == TaskData::kUrgent) {
        m_jinjiTask->setImage(rowImage(task->status == TaskData::kAccepted ? QStringLiteral("icon_jirenwu_hui")
                                                                           : QStringLiteral("icon_jirenwu")));
        m_jinjiTask->show();
        m_titleWidth = titleWidths.width(fonts.title, text) + 5;
    } else {
        m_jinjiTask->hide();
        m_titleWidth = screenWidth - 20;
    }
    m_buttonsStale = true;
    m_title->setTextColor(task->status == TaskData::kAccepted ? kTaskRowGrey : QColor(Qt::black));

    // The name has no colour of its own: it takes the line's grey.
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto contact = hub ? hub->contact(task->prinId, task->coId()) : std::nullopt;
    const QString name = contact ? contact->displayName : QString();
    QString html;
    html.reserve(192);
    html += name.toHtmlEscaped();
    html += statusHtml(task->status, factor);
    // Measured piece by piece in the fonts they are drawn in.
    int lineWidth = lineWidths.width(fonts.line, name) + statusWidths.width(fonts.status, taskStatusText(task->status));
    if (task->status != TaskData::kAccepted && !task->eDate.isEmpty() && task->eDate != QLatin1String("0")) {
        const auto &left =
            timeLeftTexts.shown(fonts.line, QVRTimeUtil::getTimeStrStyle3WithColor(task->eDate.toLongLong(), true));
        html += left.html;
        lineWidth += left.width;
    }
    m_principal->setTextFont(fonts.line);
    m_principal->setAttributedText(html);

    const bool inProject = !task->pjId.isEmpty() && task->pjId.toLongLong() != 0 && !task->pjTitle.isEmpty();
    m_pjImage->setVisible(inProject);
    m_pjWidth = inProject ? 13 : 0;
    m_clockLeftPj = inProject ? 7 : 0;
    m_prinWidth = qMin(lineWidth, screenWidth - 62) + 10;

    m_btnComplete->setImage(
        rowPixmap(task->status == TaskData::kToAccept ? QStringLiteral("btn_check_normal") : QStringLiteral("btn_uncheck_normal")));
    m_btnComplete->setEnabled(task->couldEdit());

    m_imageClock->setVisible(m_clocks && m_clocks->showsClockFor(task->tkId, QDateTime::currentMSecsSinceEpoch()));
    // The title is elided for its width: when the width changes, the old
    // text goes first, so that only the new one is shaped, once, at the new
    // width.
    if (m_title->text() != text && m_title->width() != titleWidthInRow())
        m_title->setText(QString());
    layoutSubviews();
    m_title->setText(text);
}

int TaskListBaseTableViewCell::titleWidthInRow() const
{
    const int room = qMax(0, contentView()->width() - kTaskRowLeft - 10);
    return qMax(0, qMin(m_titleWidth, m_jinjiTask->isVisible() ? room - 20 : room));
}

QStringList TaskListBaseTableViewCell::rightButtonTitles() const
{
    QStringList titles;
    if (!m_task)
        return titles;
    if (m_task->couldDelete())
        titles << QStringLiteral("删除");
    if (m_task->status != TaskData::kToAccept && m_task->isParticipant())
        titles << QStringLiteral("提醒");
    if (m_task->couldEdit())
        titles << QStringLiteral("编辑");
    return titles;
}

QColor TaskListBaseTableViewCell::colorForTitle(const QString &title)
{
    static const QHash<QString, QColor> colours{
        {QStringLiteral("完成"), QColor(0xFF, 0x9D, 0x00)}, {QStringLiteral("重启"), QColor(0xFF, 0x9D, 0x00)},
        {QStringLiteral("编辑"), QColor(0x18, 0x9A, 0xEC)}, {QStringLiteral("移到"), QColor(0x18, 0x9A, 0xEC)},
        {QStringLiteral("提醒"), QColor(0xC7, 0xC7, 0xCD)}, {QStringLiteral("更多"), QColor(0xC7, 0xC7, 0xCD)},
        {QStringLiteral("删除"), QColor(Qt::red)}};
    return colours.value(title);
}

QList<TableViewRowAction> TaskListBaseTableViewCell::rightUtilityButtons() const
{
    if (m_buttonsStale)
        const_cast<TaskListBaseTableViewCell *>(this)->setRightButtons();
    return m_rightButtons;
}

QString TaskListBaseTableViewCell::operationForTitle(const QString &title)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("完成"), kCompleted}, {QStringLiteral("重启"), kReStarted}, {QStringLiteral("编辑"), kEdit},
        {QStringLiteral("移到"), kMove},      {QStringLiteral("提醒"), kAlert},     {QStringLiteral("更多"), kMore},
        {QStringLiteral("删除"), kDelete},    {QStringLiteral("置顶"), kTop},       {QStringLiteral("取消置顶"), kCancelTop}};
    return names.value(title);
}

void TaskListBaseTableViewCell::setRightButtons()
{
    m_buttonsStale = false;
    QStringList titles = rightButtonTitles();
    titles.removeIf([](const QString &title) { return !colorForTitle(title).isValid(); });
    // As many buttons as before: they keep their places and take the new
    // titles and colours.
    if (!titles.isEmpty() && titles.size() == m_rightButtons.size()) {
        for (qsizetype i = 0; i < titles.size(); ++i) {
            TableViewRowAction &button = m_rightButtons[i];
            button.title = titles.at(i);
            button.color = colorForTitle(button.title);
            button.destructive = button.title == QStringLiteral("删除");
        }
        return;
    }
    QPointer<TaskListBaseTableViewCell> self(this);
    m_rightButtons = TaskListRequests::swipeButtons(titles, &colorForTitle, [self](int index) {
        if (self)
            self->didTriggerRightUtilityButton(index);
    });
}

QList<TableViewRowAction> TaskListBaseTableViewCell::trailingActions(TableView *tableView, const IndexPath &indexPath)
{
    QList<TableViewRowAction> actions;
    if (auto *cell = qobject_cast<TaskListBaseTableViewCell *>(tableView->cellForRow(indexPath)))
        for (const TableViewRowAction &action : cell->rightUtilityButtons())
            actions.prepend(action);
    return actions;
}

void TaskListBaseTableViewCell::didTriggerRightUtilityButton(int index)
{
    if (m_buttonsStale)
        setRightButtons();
    if (index < 0 || index >= m_rightButtons.size())
        return;
    const QString operation = operationForTitle(m_rightButtons.at(index).title);
    if (!operation.isEmpty())
        report(operation);
}

void TaskListBaseTableViewCell::report(const QString &operation)
{
    if (m_delegate && m_task)
        m_delegate->tableViewCell(this, operation, QVariant::fromValue(m_task));
}

void TaskListBaseTableViewCell::btnCompleteAction()
{
    const TaskDataPtr task = m_task;
    if (!task)
        return;
    const bool restart = task->status == TaskData::kToAccept;
    auto param = ServiceParam::param(restart ? kRestartRequest : kCompleteRequest, task->coId());
    param->put(QStringLiteral("tkId"), task->tkId);
    QPointer<TaskListBaseTableViewCell> self(this);
    QPointer<ViewController> screen(m_containerViewController);
    TaskListRequests::send(
        param, screen.data(),
        [self, screen, task, restart](const QVRResponsePtr &) {
            task->status = restart ? TaskData::kToComplete : TaskData::kToAccept;
            // The row may show another task by now; only its own task's row
            // reports and redraws.
            if (self && self->m_task == task) {
                self->m_checkBoxReport = true;
                self->report(restart ? kReStarted : kCompleted);
                if (self)
                    self->m_checkBoxReport = false;
                if (self && self->m_task == task)
                    self->configuration(task);
            }
            TaskListRequests::toast(screen, restart ? QStringLiteral("重启了任务") : QStringLiteral("完成了任务"));
        },
        [screen](const QVRResponsePtr &error) { TaskListRequests::toast(screen, TaskListRequests::failureMessage(error)); });
}

void TaskListBaseTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_btnComplete->setGeometry(8, (h - kTaskCheckSize) / 2, kTaskCheckSize, kTaskCheckSize);
    const int titleHeight = qRound(22 * m_factor);
    const int lineHeight = qRound(18 * m_factor);
    const int top = qMax(2, (h - titleHeight - lineHeight) / 2);
    const int room = qMax(0, w - kTaskRowLeft - 10);
    const int titleWidth = titleWidthInRow();
    m_title->setGeometry(kTaskRowLeft, top, titleWidth, titleHeight);
    m_jinjiTask->setGeometry(kTaskRowLeft + titleWidth, top + (titleHeight - 16) / 2, 16, 16);
    const int prinWidth = qMin(m_prinWidth, qMax(0, room - 40));
    m_principal->setGeometry(kTaskRowLeft, top + titleHeight, prinWidth, lineHeight);
    int x = kTaskRowLeft + prinWidth;
    m_pjImage->setGeometry(x, top + titleHeight + (lineHeight - 13) / 2, m_pjWidth, 13);
    x += m_pjWidth + m_clockLeftPj;
    m_imageClock->setGeometry(x, top + titleHeight + (lineHeight - 13) / 2, 13, 13);
}
