/*
 * Shows a menu panel that grows out of a point in a host view and shrinks back into it. showInView
 * moves the panel into the host, reloads the table and animates; once open, a board over the host
 * catches outside taps. hide takes the board away, animates back and returns the panel to its
 * owner. The flag m_show changes before each animation starts, so the finishing callbacks can tell
 * whether they still apply. The table reads its rows from the shared section objects, and a choice
 * is written back into them.
 */
#include "QVRTopPupopTableViewController.h"

#include "QVRTopPupopTableViewCell.h"

#include "Core/Screens/PelmoImage.h"
#include "UIKit/SettingColor.h"
#include "utils/ChosenFontScale.h"

#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr int kArrowHeight = 8;

QImage arrowImage()
{
    // 40 by 16 pixels at ratio 2 give 20 by 8 points: the height is kArrowHeight, and the fill
    // matches the panel's background so the two join.
    QImage image(40, 16, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(SettingColor::colorWithIntegerValue(0x2A3235, 1.0));
    painter.drawPolygon(QPolygonF({QPointF(0, 8), QPointF(10, 0), QPointF(20, 8)}));
    return image;
}
}  // namespace

QVRTopPupopTableViewController::QVRTopPupopTableViewController(QWidget *owner)
    : ViewController(owner)
    , m_owner(owner)
    , m_backView(new QWidget(this))
    , m_tableView(new TableView(TableView::Style::Plain, m_backView))
    , m_topView(new ImageView(arrowImage(), this))
{
    // showInView and animateTo cast graphicsEffect() to this type without a check, so it must stay
    // the widget's effect.
    setGraphicsEffect(new QGraphicsOpacityEffect(this));
    // A menu takes no focus: hiding it would hand the focus to the next
    // field of the screen (a search bar that opens a search when focused).
    setFocusPolicy(Qt::NoFocus);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    // Qualified because this class has its own hide(), which does nothing while m_show is false.
    QWidget::hide();
}

QVRTopPupopTableViewController::~QVRTopPupopTableViewController()
{
    // While the panel is open the board belongs to the host and would outlive the panel, still
    // covering the host. After hide() it is a child and goes with the panel; the QPointer is null
    // if the host has already destroyed it.
    if (m_backBoardView && m_backBoardView->parent() != this)
        delete m_backBoardView;
    // The table is a child widget, destroyed by the base destructor after this class's part is
    // gone, so it must not keep pointers to it.
    m_tableView->setDataSource(nullptr);
    m_tableView->setDelegate(nullptr);
}

void QVRTopPupopTableViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setAttribute(Qt::WA_TranslucentBackground);
    m_backView->setObjectName(QStringLiteral("backView"));
    m_backView->setStyleSheet(QStringLiteral("#backView { background-color: #2A3235; border-radius: 3px; }"));
    m_backView->setAttribute(Qt::WA_StyledBackground);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    if (m_viewDidLoadBlock)
        m_viewDidLoadBlock();
}

void QVRTopPupopTableViewController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    // Early animation frames are lower than the arrow, so heights are held at 0 or more. The
    // table's 2 point margins above and below are the 4 that contentHeight adds.
    m_backView->setGeometry(0, kArrowHeight, width(), qMax(0, height() - kArrowHeight));
    m_tableView->setGeometry(0, 2, m_backView->width(), qMax(0, m_backView->height() - 4));
    centreArrow();
}

void QVRTopPupopTableViewController::centreArrow()
{
    m_topView->setGeometry(width() / 2 - 10, 0, 20, kArrowHeight);
}

int QVRTopPupopTableViewController::rowHeight()
{
    return ChosenFontScale::grown(kRowHeight, kTitlePoints);
}

int QVRTopPupopTableViewController::headerHeight()
{
    return ChosenFontScale::grown(kHeaderHeight, kHeaderPoints);
}

int QVRTopPupopTableViewController::contentHeight() const
{
    int height = 0;
    for (const auto &section : m_sections) {
        if (!section)
            continue;
        // Must use the same test as heightForHeaderInSection, or the panel would open too high or
        // too low. At the standard size one titled section with three rows gives 25 + 3 * 35 + 4 =
        // 134.
        if (!section->title.isNull())
            height += headerHeight();
        height += int(section->items.size()) * rowHeight();
    }
    return height + 4;
}

void QVRTopPupopTableViewController::animateTo(const QRect &frame, double opacity, std::function<void()> finished)
{
    // An animation stopped before its end does not emit finished, so the callback of the replaced
    // run is dropped.
    if (m_animation)
        m_animation->stop();
    auto *effect = static_cast<QGraphicsOpacityEffect *>(graphicsEffect());
    // Starting from the current frame and opacity lets hide() reverse a half-open panel without a
    // jump.
    const QRect from = geometry();
    const double fromOpacity = effect->opacity();
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(kAnimationMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    connect(animation, &QVariantAnimation::valueChanged, this, [this, effect, from, frame, fromOpacity, opacity](const QVariant &v) {
        const double t = v.toDouble();
        // Opening at x 187 to a target of x 117, 140 by 142: at t 0.5 the frame is x 152, 70 by
        // 71.
        setGeometry(QRect(qRound(from.x() + (frame.x() - from.x()) * t), qRound(from.y() + (frame.y() - from.y()) * t),
                          qRound(from.width() + (frame.width() - from.width()) * t),
                          qRound(from.height() + (frame.height() - from.height()) * t)));
        effect->setOpacity(fromOpacity + (opacity - fromOpacity) * t);
    });
    connect(animation, &QVariantAnimation::finished, this, std::move(finished));
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void QVRTopPupopTableViewController::showInView(QWidget *host, const QPoint &point)
{
    if (!host || m_show)
        return;
    // Loading connects the table to its data source, so it comes before reloadData.
    loadViewIfNeeded();
    setParent(host);
    m_fromPoint = point;
    m_tableView->reloadData();
    setGeometry(QRect(point, QSize(0, 0)));
    static_cast<QGraphicsOpacityEffect *>(graphicsEffect())->setOpacity(0.0);
    // Changing the parent hides a widget, so it must be shown again; show() in this class is just
    // the getter for m_show.
    QWidget::show();
    raise();
    // Set before the animation, so a second call during opening does nothing and hide() already
    // works.
    m_show = true;
    const QRect target(point.x() - kWidth / 2, point.y(), kWidth, contentHeight() + kArrowHeight);
    QPointer<QWidget> hostGuard(host);
    animateTo(target, 1.0, [this, hostGuard] {
        // The panel may have been told to hide, or the host destroyed, before this runs.
        if (!hostGuard || !m_show)
            return;
        if (!m_backBoardView) {
            m_backBoardView = new QWidget(hostGuard);
            m_backBoardView->setObjectName(QStringLiteral("backBoardView"));
            m_backBoardView->installEventFilter(this);
        }
        // stackUnder needs both widgets under one parent, so the board joins the host first. Below
        // the panel, it leaves the panel its own taps and takes those beside it.
        m_backBoardView->setParent(hostGuard);
        m_backBoardView->setGeometry(QRect(QPoint(0, 0), hostGuard->size()));
        m_backBoardView->show();
        m_backBoardView->stackUnder(this);
    });
}

void QVRTopPupopTableViewController::hide()
{
    if (!m_show)
        return;
    // The board goes before the closing animation, so the host takes input again at once.
    if (m_backBoardView) {
        m_backBoardView->QWidget::hide();
        m_backBoardView->setParent(this);
    }
    m_show = false;
    animateTo(QRect(m_fromPoint, QSize(0, 0)), 0.0, [this] {
        // If the panel was shown again meanwhile, it must stay in its host.
        if (m_show)
            return;
        QWidget::hide();
        // Back under the owner, the panel no longer depends on the host's lifetime.
        setParent(m_owner);
    });
}

void QVRTopPupopTableViewController::tapAction()
{
    hide();
}

bool QVRTopPupopTableViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_backBoardView) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // Consumed here, since a mouse event the board ignores would pass on to the host, its
            // parent.
            return true;
        case QEvent::MouseButtonRelease:
            tapAction();
            return true;
        default:
            break;
        }
    }
    return ViewController::eventFilter(watched, event);
}

int QVRTopPupopTableViewController::numberOfSections(TableView *tableView)
{
    Q_UNUSED(tableView)
    return int(m_sections.size());
}

int QVRTopPupopTableViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView)
    const auto s = m_sections.value(section);
    // QList::value gives a null pointer for an index out of range, so that case and a null section
    // both count as no rows.
    return s ? int(s->items.size()) : 0;
}

int QVRTopPupopTableViewController::heightForRow(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView) Q_UNUSED(indexPath)
    return rowHeight();
}

int QVRTopPupopTableViewController::heightForHeaderInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView)
    const auto s = m_sections.value(section);
    return s && !s->title.isNull() ? headerHeight() : 0;
}

int QVRTopPupopTableViewController::heightForFooterInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView) Q_UNUSED(section)
    return 0;
}

QWidget *QVRTopPupopTableViewController::viewForHeaderInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView)
    const auto s = m_sections.value(section);
    if (!s || s->title.isNull())
        return nullptr;
    const int menuWidth = kWidth;
    auto *header = new QWidget();
    const int height = headerHeight();
    header->setFixedSize(menuWidth, height);
    QFont font;
    font.setPixelSize(ChosenFontScale::rounded(kHeaderPoints));
    const int titleWidth = QFontMetrics(font).horizontalAdvance(s->title);
    const QImage rule = PelmoImage::imageNamed(QStringLiteral("dv_status"));
    auto *left = new ImageView(rule, header);
    // At the standard height of 25 the rules lie at y 10, the middle of the 20 point high title
    // label.
    left->setGeometry(1, height / 2 - 2, 6, 1);
    auto *title = new Label(s->title, header);
    title->setTextFont(font);
    title->setTextColor(Qt::gray);
    title->setGeometry(10, 0, titleWidth, height - 5);
    auto *right = new ImageView(rule, header);
    // A title 48 wide puts this rule at 63 with width 72, ending at 135, 5 short of the menu's
    // edge.
    right->setGeometry(titleWidth + 15, height / 2 - 2, qMax(0, menuWidth - titleWidth - 20), 1);
    return header;
}

TableViewCell *QVRTopPupopTableViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // The cast relies on this table holding QVRTopPupopTableViewCell rows under "cell".
    auto *cell = static_cast<QVRTopPupopTableViewCell *>(tableView->dequeueReusableCell(QStringLiteral("cell")));
    if (!cell)
        cell = new QVRTopPupopTableViewCell();
    // A reused row may still have an earlier text size; it is updated before the text is measured
    // below.
    cell->takeChosenSize();
    const auto section = m_sections.value(indexPath.section);
    const QVRTopPupopItemPtr item = section ? section->items.value(indexPath.row) : nullptr;
    if (!item)
        return cell;
    cell->backView()->setVisible(section->selectItem == item);
    cell->titleLabel()->setText(item->title);
    if (!item->image.isNull()) {
        const int textWidth = cell->titleLabel()->fontMetrics().horizontalAdvance(item->title);
        QRect frame = cell->image()->geometry();
        // Text 42 wide puts the image at 10 + 42 + 15 = 67.
        frame.moveLeft(cell->titleLabel()->x() + textWidth + 15);
        cell->image()->setGeometry(frame);
        cell->image()->setImage(item->image);
        cell->image()->setVisible(true);
    } else {
        // A reused row may still show the image of another entry.
        cell->image()->setVisible(false);
    }
    return cell;
}

void QVRTopPupopTableViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath);
    const auto section = m_sections.value(indexPath.section);
    const QVRTopPupopItemPtr item = section ? section->items.value(indexPath.row) : nullptr;
    // Tapping the entry already chosen leaves the panel open and runs nothing.
    if (!item || section->selectItem == item)
        return;
    // Stored before the action runs, so the action sees the new choice; the marks follow at the
    // reload in showInView.
    section->selectItem = item;
    hide();
    // Runs while the panel is still closing. The local pointer keeps the entry alive even if the
    // action replaces the sections.
    if (item->selectAction)
        item->selectAction();
}
