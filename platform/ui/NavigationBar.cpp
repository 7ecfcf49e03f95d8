/*
 * Shows a navigation item as a bar: back button, left and right items, and a title between them.
 * Setting an item, or its changed signal, runs rebuild(), which drops the old item widgets, makes
 * or borrows new ones and ends in relayout() for the geometry. A resize or a new title font needs
 * relayout() alone. Buttons made here belong to the bar, while custom views and title views are
 * borrowed and handed back without a parent.
 */
#include "NavigationBar.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "NavigationItem.h"
#include "UIStyle.h"

#include <QLabel>
#include <QPainter>

static constexpr int kSideMargin = 8;
static constexpr int kItemSpacing = 6;

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent), m_barColor(UIStyle::navigationBarColor()), m_titleFont(UIStyle::font(17, true))
{
    setFixedHeight(kHeight);
    m_backButton = new Button(this);
    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_backButton->setTitleFont(UIStyle::font(16));
    m_backButton->setContentEdgeInsets(QMargins(0, 0, 4, 0));
    m_backButton->setImageTitleSpacing(6);
    m_backButton->setContentAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The action is read at the click, so setBackAction may be called or changed at any time; an
    // empty action does nothing.
    connect(m_backButton, &Button::clicked, this, [this] {
        if (m_backAction)
            m_backAction();
    });
    m_backButton->hide();
    m_titleLabel = new QLabel(this);
    // Titles come from names and message texts: never rendered as markup.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setObjectName(QStringLiteral("navigationTitle"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    // The back button and title label must both exist by now, since these two setters use them and
    // run rebuild() and relayout().
    setTintColor(Qt::white);
    setTitleTextAttributes(m_titleFont, m_titleColor);
}

void NavigationBar::setBarTintColor(const QColor &color)
{
    m_barColor = color;
    update();
}

void NavigationBar::setBackgroundImage(const QPixmap &image)
{
    m_background = image;
    update();
}

void NavigationBar::setTintColor(const QColor &color)
{
    m_tintColor = color;
    m_backButton->setTitleColor(color);
    m_backButton->setImage(UIStyle::iconPixmap(QStringLiteral("back"), QSize(13, 21), color));
    // Item buttons take the tint, and their tinted icons, when they are made, so a new colour
    // means making them again.
    rebuild();
}

void NavigationBar::setTitleTextAttributes(const QFont &font, const QColor &color)
{
    m_titleFont = font;
    m_titleColor = color;
    m_titleLabel->setFont(font);
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, color);
    m_titleLabel->setPalette(palette);
    relayout();
}

// Setting the same item again skips the connection, which would otherwise double and rebuild the
// bar twice per change, but still takes the new back title. A null back title hides the button; an
// empty one that is not null keeps the chevron.
void NavigationBar::setItem(NavigationItem *item, const QString &backTitle)
{
    if (m_item != item) {
        if (m_item)
            disconnect(m_item, nullptr, this, nullptr);
        m_item = item;
        if (item)
            connect(item, &NavigationItem::changed, this, &NavigationBar::rebuild);
    }
    m_backTitle = backTitle;
    m_showBack = !backTitle.isNull();
    rebuild();
}

QString NavigationBar::titleText() const
{
    return m_item ? m_item->title() : QString();
}

// isVisible() also depends on the parents, so this is empty while the bar itself is not on screen.
// isBackButtonShown() reads the button's own flag and does not depend on that.
QString NavigationBar::shownTitleText() const
{
    return m_titleLabel->isVisible() ? m_titleLabel->text() : QString();
}

bool NavigationBar::isBackButtonShown() const
{
    return !m_backButton->isHidden();
}

void NavigationBar::clearItemWidgets()
{
    for (QWidget *w : std::as_const(m_leftWidgets) + m_rightWidgets) {
        bool borrowed = false;
        for (const auto &b : std::as_const(m_borrowed))
            borrowed = borrowed || b == w;
        if (borrowed) {
            // A custom view goes back to its item: clearing the parent keeps it from being
            // destroyed with the bar.
            w->hide();
            w->setParent(nullptr);
        } else {
            // A click can change the item and so rebuild the bar while this button is still
            // handling that click. Deleting it later lets the handler finish; hiding it takes it
            // off the bar at once.
            w->deleteLater();
            w->hide();
        }
    }
    m_leftWidgets.clear();
    m_rightWidgets.clear();
    m_borrowed.clear();
    // Another bar may have taken the title view in the meantime; it is then no longer ours to hide
    // or detach.
    if (m_titleView && m_titleView->parent() == this) {
        m_titleView->hide();
        m_titleView->setParent(nullptr);
    }
    m_titleView = nullptr;
}

// Gives the widget for one item, parented to the bar and sized but not yet placed. A positive item
// width replaces the natural width. Hidden items get a widget too, which relayout() skips.
QWidget *NavigationBar::widgetFor(BarButtonItem *item)
{
    if (QWidget *custom = item->customView()) {
        custom->setParent(this);
        // setParent() hides a widget, so its visibility has to be set again afterwards.
        custom->setVisible(!item->isHidden());
        custom->resize(item->width() > 0 ? QSize(item->width(), custom->sizeHint().height()) : custom->sizeHint());
        m_borrowed.append(custom);
        return custom;
    }
    auto *button = new Button(this);
    button->setTitle(item->title());
    if (!item->icon().isNull())
        button->setImage(UIStyle::tinted(item->icon().pixmap(QSize(22, 22)), m_tintColor));
    button->setTitleColor(m_tintColor);
    button->setTitleFont(UIStyle::font(16));
    button->setContentEdgeInsets(QMargins(4, 0, 4, 0));
    button->setEnabled(item->isEnabled());
    button->setVisible(!item->isHidden());
    button->setObjectName(QStringLiteral("barButton"));
    QPointer<BarButtonItem> guard(item);
    // With the item as context, the connection ends when the item is destroyed.
    connect(button, &Button::clicked, item, [guard] {
        if (guard)
            guard->trigger();
    });
    const QSize hint = button->sizeHint();
    button->resize(item->width() > 0 ? item->width() : hint.width(), kHeight);
    return button;
}

void NavigationBar::rebuild()
{
    // Comes first so that views borrowed for the previous state are released before the item's
    // current ones are taken.
    clearItemWidgets();
    if (!m_item) {
        m_backButton->hide();
        m_titleLabel->clear();
        return;
    }
    const auto leftItems = m_item->leftBarButtonItems();
    // Left items replace the back button unless the item says they supplement it. With a back
    // title and one left item, the button shows only if leftItemsSupplementBackButton() is true.
    const bool back = m_showBack && !m_item->hidesBackButton()
                      && (leftItems.isEmpty() || m_item->leftItemsSupplementBackButton());
    m_backButton->setVisible(back);
    m_backButton->setTitle(m_backTitle);
    m_backButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (BarButtonItem *item : leftItems)
        m_leftWidgets.append(widgetFor(item));
    for (BarButtonItem *item : m_item->rightBarButtonItems())
        m_rightWidgets.append(widgetFor(item));
    if (QWidget *view = m_item->titleView()) {
        view->setParent(this);
        view->show();
        m_titleView = view;
        m_titleLabel->hide();
    } else {
        m_titleLabel->setText(m_item->title());
        m_titleLabel->show();
    }
    relayout();
}

// Places the left widgets outwards from the left margin and the right ones inwards from the right
// margin, then gives the title what remains. It tests isHidden() instead of isVisible(), so the
// layout is also correct before the bar is shown.
void NavigationBar::relayout()
{
    int left = kSideMargin;
    if (!m_backButton->isHidden()) {
        // A long back title gets at most a third of the bar, 106 points of 320, so that room
        // remains for the title.
        const int w = qMin(m_backButton->sizeHint().width(), width() / 3);
        m_backButton->setGeometry(left, 0, w, kHeight);
        left += w + kItemSpacing;
    }
    for (QWidget *w : std::as_const(m_leftWidgets)) {
        if (w->isHidden())
            continue;
        const int h = qMin(w->height(), kHeight);
        w->move(left, (kHeight - h) / 2);
        left += w->width() + kItemSpacing;
    }
    int right = width() - kSideMargin;
    for (QWidget *w : std::as_const(m_rightWidgets)) {
        if (w->isHidden())
            continue;
        const int h = qMin(w->height(), kHeight);
        // Moves from the edge inwards, so the first right item is the outermost.
        right -= w->width();
        w->move(right, (kHeight - h) / 2);
        right -= kItemSpacing;
    }
    // The title stays centred on the bar while it fits between the items.
    QWidget *title = m_titleView ? m_titleView.data() : static_cast<QWidget *>(m_titleLabel);
    // The wider side is reserved on both sides to keep the title centred. On a 320-point bar with
    // left at 80 and one right button of 40, the right side takes 54, so side is 80 and the title
    // has 160 points.
    const int side = qMax(left, width() - right);
    const int available = qMax(0, width() - 2 * side);
    // Measured from the item's whole title: the label may hold a text cut
    // at an earlier, narrower layout.
    const QString fullTitle = m_item ? m_item->title() : QString();
    // The 4 extra points are slack around the text; they are taken off again when the text is
    // fitted below.
    int titleWidth = m_titleView ? qMin(m_titleView->sizeHint().width(), available)
                                 : qMin(UIStyle::textWidth(m_titleFont, fullTitle) + 4, available);
    int titleHeight = m_titleView ? qMin(m_titleView->sizeHint().height(), kHeight) : kHeight;
    if (!m_titleView)
        m_titleLabel->setText(UIStyle::fittedText(m_titleFont, fullTitle, titleWidth - 4, Qt::ElideMiddle));
    title->setGeometry((width() - titleWidth) / 2, (kHeight - titleHeight) / 2, titleWidth, titleHeight);
}

void NavigationBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void NavigationBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_barColor);
    if (!m_background.isNull())
        painter.drawPixmap(rect(), m_background);
    painter.setPen(QColor(0, 0, 0, 50));
    // A translucent dark line along the bottom edge, drawn last so that it also lies over a
    // background image.
    painter.drawLine(0, height() - 1, width(), height() - 1);
}
