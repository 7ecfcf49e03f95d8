#include "QVRShortcutsPupopViewController.h"

#include "QVRShortcutsPupopTableViewCell.h"

#include "UIKit/QVRScreen.h"
#include "UIKit/SettingColor.h"
#include "ui/UIStyle.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPropertyAnimation>

QVRShortcutsPupopViewController::QVRShortcutsPupopViewController(QWidget *owner)
    : ViewController(owner)
    , m_owner(owner)
    , m_tableView(new TableView(TableView::Style::Plain, this))
    , m_opacity(new QGraphicsOpacityEffect(this))
{
    m_opacity->setOpacity(1.0);
    setGraphicsEffect(m_opacity);
    QWidget::hide();
    // While shown the menu lies on a host that outlives its screen: it goes
    // when the screen goes, wherever it lies then.
    if (owner)
        connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
}

QVRShortcutsPupopViewController::~QVRShortcutsPupopViewController()
{
    if (m_backBoardView && m_backBoardView->parent() != this)
        delete m_backBoardView;
    m_tableView->setDataSource(nullptr);
    m_tableView->setDelegate(nullptr);
}

void QVRShortcutsPupopViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    if (m_viewDidLoadBlock)
        m_viewDidLoadBlock();
    setAttribute(Qt::WA_TranslucentBackground);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setSeparatorColor(SettingColor::colorWithIntegerValue(0x1A1C1D, 1.0));
    m_tableView->setSeparatorInset(0);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

void QVRShortcutsPupopViewController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    m_tableView->setGeometry(rect());
}

int QVRShortcutsPupopViewController::menuWidth(const QList<QVRBasePupopItemPtr> &items, int screenWidth)
{
    // The entries' texts grow with the chosen size, and the menu with them.
    const int base = qRound((screenWidth == 414 ? 170 : (screenWidth == 375 ? 155 : 140)) * UIStyle::textScale());
    int width = 150;
    for (const auto &item : items) {
        if (!item)
            continue;
        int own = base;
        if (!item->image.isNull())
            own += 44;
        if (!item->imageBehind.isNull())
            own += 25;
        width = qMax(width, own);
    }
    return width;
}

void QVRShortcutsPupopViewController::fade(double to, std::function<void()> finished)
{
    if (m_animation)
        m_animation->stop();
    auto *animation = new QPropertyAnimation(m_opacity, "opacity", this);
    animation->setDuration(kAnimationMs);
    animation->setEndValue(to);
    connect(animation, &QPropertyAnimation::finished, this, std::move(finished));
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void QVRShortcutsPupopViewController::showInView(QWidget *host)
{
    if (!host || m_show)
        return;
    loadViewIfNeeded();
    const int screenWidth = QVRScreen::width();
    const int width = menuWidth(m_items, screenWidth);
    m_fromPoint = QPoint(screenWidth - width - 5, 64);
    setParent(host);
    // The rows first: a new separator style lays out the rows the table
    // holds, which may be those of the items shown before.
    m_tableView->reloadData();
    m_tableView->setSeparatorStyle(m_items.size() >= 2 ? TableView::SeparatorStyle::SingleLine
                                                       : TableView::SeparatorStyle::None);
    setGeometry(QRect(m_fromPoint, QSize(width, int(m_items.size()) * kRowHeight + 1)));
    m_opacity->setOpacity(0.0);
    QWidget::show();
    raise();
    m_show = true;
    QPointer<QWidget> target(host);
    fade(1.0, [this, target] {
        if (!target || !m_show)
            return;
        if (!m_backBoardView) {
            m_backBoardView = new QWidget(target);
            m_backBoardView->setObjectName(QStringLiteral("backBoardView"));
            m_backBoardView->installEventFilter(this);
        }
        m_backBoardView->setParent(target);
        m_backBoardView->setGeometry(QRect(QPoint(0, 0), target->size()));
        m_backBoardView->show();
        m_backBoardView->stackUnder(this);
    });
}

void QVRShortcutsPupopViewController::hide()
{
    if (!m_show)
        return;
    if (m_backBoardView) {
        m_backBoardView->QWidget::hide();
        m_backBoardView->setParent(this);
    }
    m_show = false;
    fade(0.0, [this] {
        if (m_show)
            return;
        QWidget::hide();
        if (!m_owner) {
            deleteLater();
            return;
        }
        setParent(m_owner);
    });
}

void QVRShortcutsPupopViewController::tapAction()
{
    hide();
}

bool QVRShortcutsPupopViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_backBoardView) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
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

int QVRShortcutsPupopViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView) Q_UNUSED(section)
    return int(m_items.size());
}

int QVRShortcutsPupopViewController::heightForRow(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView) Q_UNUSED(indexPath)
    return kRowHeight;
}

TableViewCell *QVRShortcutsPupopViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    const QVRBasePupopItemPtr item = m_items.value(indexPath.row);
    const bool withImage = item && !item->image.isNull();
    const QString identifier = withImage ? QVRShortcutsPupopTableViewCell::withImageIdentifier()
                                         : QVRShortcutsPupopTableViewCell::textOnlyIdentifier();
    auto *cell = static_cast<QVRShortcutsPupopTableViewCell *>(tableView->dequeueReusableCell(identifier));
    if (!cell)
        cell = new QVRShortcutsPupopTableViewCell(withImage);
    if (item)
        cell->configuration(*item);
    return cell;
}

void QVRShortcutsPupopViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView)
    // Fading out after a choice: a second tap would run a second entry.
    if (!m_show)
        return;
    const QVRBasePupopItemPtr item = m_items.value(indexPath.row);
    hide();
    if (item && item->selectAction)
        item->selectAction();
}
