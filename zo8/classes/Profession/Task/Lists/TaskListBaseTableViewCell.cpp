#include "TaskListBaseTableViewCell.h"

#include "utils/ChosenFontScale.h"

#include "TaskListClocks.h"
#include "TaskListRequests.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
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

// Found by QHash beside the piece type, so outside the unnamed namespace.
static size_t qHash(const QVRTimeUtil::TextPiece &piece, size_t seed = 0) noexcept
{
    return qHashMulti(seed, piece.text, piece.color.rgba());
}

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

// Row pictures are made once; the check box takes the same pixmap every
// time, so an unchanged box is not set again.
const QPixmap &checkBoxPixmap(bool checked)
{
    static const QPixmap box = QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("btn_uncheck_normal")));
    static const QPixmap checkedBox = QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("btn_check_normal")));
    return checked ? checkedBox : box;
}

const QImage &urgencyImage(bool accepted)
{
    static const QImage mark = PelmoImage::imageNamed(QStringLiteral("icon_jirenwu"));
    static const QImage greyMark = PelmoImage::imageNamed(QStringLiteral("icon_jirenwu_hui"));
    return accepted ? greyMark : mark;
}

// The row's fonts at one font factor, made again only when it changes. The
// system font is named rather than taken from the application font: the row
// measures and draws the same whether or not a window set that yet.
struct RowFonts {
    double factor = 0;
    QFont title, line, status;
};

const RowFonts &rowFonts(double factor)
{
    static RowFonts fonts;
    if (fonts.factor != factor) {
        fonts.factor = factor;
        fonts.title = UIStyle::font(15 * factor);
        fonts.line = UIStyle::font(13 * factor);
        fonts.status = UIStyle::font(12 * factor);
    }
    return fonts;
}

// Measuring shapes the text; the pieces of the rows repeat (a few names,
// four statuses, the same times left, the titles of urgent tasks on every
// reload), so what is drawn of each is made once per font, keyed by what it
// is made from. Bounded: emptied when full.
template <typename Key, typename Value, qsizetype Limit>
class PerFont {
public:
    template <typename Make>
    const Value &get(const QFont &font, const Key &key, Make make)
    {
        if (font != m_font) {
            m_font = font;
            m_values.clear();
        }
        auto it = m_values.constFind(key);
        if (it == m_values.constEnd()) {
            if (m_values.size() >= Limit)
                m_values.clear();
            it = m_values.insert(key, make());
        }
        return *it;
    }

private:
    QFont m_font;
    QHash<Key, Value> m_values;
};

// A piece of the principal line: its HTML and its width.
struct LinePiece {
    QString html;
    int width = 0;
};

int urgentTitleWidth(const QFont &font, const QString &title)
{
    static PerFont<QString, int, 2048> widths;
    return title.isEmpty() ? 0 : widths.get(font, title, [&] { return UIStyle::textWidth(font, title); });
}

// The principal's name, escaped. Keyed by the name itself, so a renamed
// principal is made anew.
const LinePiece &namePiece(const QFont &font, const QString &name)
{
    static PerFont<QString, LinePiece, 2048> pieces;
    return pieces.get(font, name, [&] {
        return LinePiece{name.toHtmlEscaped(), name.isEmpty() ? 0 : UIStyle::textWidth(font, name)};
    });
}

// The time left after a space. Keyed by the coloured pieces themselves,
// which are hashed without joining them.
const LinePiece &timeLeftPiece(const QFont &font, const QVRTimeUtil::AttributedText &left)
{
    static PerFont<QVRTimeUtil::AttributedText, LinePiece, 512> pieces;
    return pieces.get(font, left, [&] {
        LinePiece piece{QStringLiteral("&nbsp;"),
                        UIStyle::textWidth(font, QLatin1Char(' ') + QVRTimeUtil::attributedTextToPlain(left))};
        QVRTimeUtil::appendAttributedTextHtml(piece.html, left);
        return piece;
    });
}

// The status, grey in a smaller font.
const LinePiece &statusPiece(const QFont &font, qint64 status, double factor)
{
    static PerFont<qint64, LinePiece, 16> pieces;
    return pieces.get(font, status, [&] {
        const QString text = taskStatusText(status);
        if (text.isEmpty())
            return LinePiece();
        return LinePiece{QStringLiteral("<span style=\"color:#AAAAAA; font-size:%1px\">%2</span>")
                             .arg(qRound(12 * factor))
                             .arg(text.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;"))),
                         UIStyle::textWidth(font, text)};
    });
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
    return ChosenFontScale::factor();
}

int TaskListBaseTableViewCell::childRowHeight()
{
    const double factor = fontFactor();
    return qMax(44, qRound(22 * factor) + qRound(18 * factor) + 4);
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
    m_title->setTextFont(fonts.title);
    QString text = task->title;
    if (text.isEmpty())
        text = QStringLiteral("[语言] %1").arg(QVRTimeUtil::getMDStr(task->cDate.toLongLong()));
    const bool accepted = task->status == TaskData::kAccepted;
    if (task->tType == TaskData::kUrgent) {
        m_jinjiTask->setImage(urgencyImage(accepted));
        m_jinjiTask->show();
        m_titleWidth = urgentTitleWidth(fonts.title, text) + 5;
    } else {
        m_jinjiTask->hide();
        m_titleWidth = screenWidth - 20;
    }
    m_buttonsStale = true;
    m_title->setTextColor(accepted ? kTaskRowGrey : QColor(Qt::black));

    // The name has no colour of its own: it takes the line's grey.
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto contact = hub ? hub->contact(task->prinId, task->coId()) : std::nullopt;
    const LinePiece &name = namePiece(fonts.line, contact ? contact->displayName : QString());
    const LinePiece &status = statusPiece(fonts.status, task->status, factor);
    QString html;
    html.reserve(192);
    html += name.html;
    html += status.html;
    // Measured piece by piece in the fonts they are drawn in.
    int lineWidth = name.width + status.width;
    if (!accepted && !task->eDate.isEmpty() && task->eDate != QLatin1String("0")) {
        const LinePiece &left =
            timeLeftPiece(fonts.line, QVRTimeUtil::getTimeStrStyle3WithColor(task->eDate.toLongLong(), true));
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

    m_btnComplete->setImage(checkBoxPixmap(task->status == TaskData::kToAccept));
    m_btnComplete->setEnabled(task->couldEdit());

    m_imageClock->setVisible(m_clocks && m_clocks->showsClockFor(task->tkId, QDateTime::currentMSecsSinceEpoch()));
    // The title is elided for its width, and a shown label elides again when
    // resized: when the width changes, the old text goes first, so that only
    // the new one is shaped, once, at the new width. A label not on screen
    // takes its new size without eliding.
    if (m_title->isVisible() && m_title->text() != text && m_title->width() != titleWidthInRow())
        m_title->setText(QString());
    // The cell's own frame (content view, separator) follows its size and
    // parent, which a configuration leaves alone: only the row's pieces are
    // placed again, unless the cell has not been laid out as it stands.
    if (size() != m_laidOutSize || parentWidget() != m_laidOutParent)
        layoutSubviews();
    else
        layoutRow();
    m_title->setText(text);
}

int TaskListBaseTableViewCell::titleWidthInRow() const
{
    return qMax(0, qMin(m_titleWidth, !m_jinjiTask->isHidden() ? rowRoom() - 20 : rowRoom()));
}

int TaskListBaseTableViewCell::rowRoom() const
{
    // An indented row has that much less: the badge and line stay whole.
    return qMax(0, contentView()->width() - kTaskRowLeft - 10 - rowIndent());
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
    m_laidOutSize = size();
    m_laidOutParent = parentWidget();
    layoutRow();
}

void TaskListBaseTableViewCell::layoutRow()
{
    // Placing a widget where it already is still marks it for layout and
    // repaint; most pieces keep their places from row to row.
    const int indent = rowIndent();
    const auto place = [indent](QWidget *widget, const QRect &frame) {
        const QRect shifted = frame.translated(indent, 0);
        if (widget->geometry() != shifted)
            widget->setGeometry(shifted);
    };
    const int h = contentView()->height();
    place(m_btnComplete, QRect(8, (h - kTaskCheckSize) / 2, kTaskCheckSize, kTaskCheckSize));
    const int titleHeight = qRound(22 * m_factor);
    const int lineHeight = qRound(18 * m_factor);
    const int top = qMax(2, (h - titleHeight - lineHeight) / 2);
    const int room = rowRoom();
    const int titleWidth = titleWidthInRow();
    place(m_title, QRect(kTaskRowLeft, top, titleWidth, titleHeight));
    place(m_jinjiTask, QRect(kTaskRowLeft + titleWidth, top + (titleHeight - 16) / 2, 16, 16));
    const int prinWidth = qMin(m_prinWidth, qMax(0, room - 40));
    place(m_principal, QRect(kTaskRowLeft, top + titleHeight, prinWidth, lineHeight));
    int x = kTaskRowLeft + prinWidth;
    place(m_pjImage, QRect(x, top + titleHeight + (lineHeight - 13) / 2, m_pjWidth, 13));
    x += m_pjWidth + m_clockLeftPj;
    place(m_imageClock, QRect(x, top + titleHeight + (lineHeight - 13) / 2, 13, 13));
}
