/*
 * Builds one table row from child widgets, places them by plain arithmetic and paints the
 * background and separator lines beneath them. Changes to the accessory or swipe buttons lay the
 * row out again, while changes of colour or state only ask for a repaint. Text changes and resizes
 * go through a guard against re-entry. The width of the shown swipe buttons is shared state: it is
 * summed when they appear, zeroed when they go, and the layout slides content and accessory left
 * by it.
 */
#include "TableViewCell.h"

#include "Button.h"
#include "ImageView.h"
#include "Label.h"
#include "UIStyle.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

static constexpr int kMargin = 15;
// Between an accessory view and the indicator after it.
static constexpr int kIndicatorGap = 10;

TableViewCell::TableViewCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent), m_style(style), m_reuseIdentifier(reuseIdentifier), m_separatorColor(UIStyle::separatorColor())
{
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    m_imageView = new ImageView(m_contentView);
    m_imageView->setContentMode(ImageView::ContentMode::AspectFit);
    // Presses on the picture go to the widget beneath it, as if the picture were not there.
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_textLabel = new Label(m_contentView);
    m_textLabel->setObjectName(QStringLiteral("textLabel"));
    // The standard texts at the member's chosen scale; a screen that gives
    // its own font replaces them.
    m_textLabel->setTextFont(UIStyle::scaledFont(17));
    UIStyle::markScaled(m_textLabel);
    if (style != CellStyle::Default) {
        m_detailLabel = new Label(m_contentView);
        m_detailLabel->setObjectName(QStringLiteral("detailTextLabel"));
        m_detailLabel->setTextColor(UIStyle::secondaryTextColor());
        m_detailLabel->setTextFont(UIStyle::scaledFont(style == CellStyle::Subtitle ? 12 : 17));
        UIStyle::markScaled(m_detailLabel);
        if (style != CellStyle::Subtitle)
            m_detailLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Whether a label shows and where the lines sit hang on the texts: a
    // recycled row of the same size gets no resize to lay it out again.
    for (Label *label : {m_textLabel, m_detailLabel}) {
        // The detail label is null for the Default style.
        if (label)
            connect(label, &Label::textChanged, this, [this] {
                // A cell still being made is laid out when it first gets its size.
                if (m_sized)
                    layOutOnce();
            });
    }
    // Qt holds back the resize event of a hidden widget until it is shown, so m_sized is still
    // false after this.
    resize(320, 44);
}

void TableViewCell::setAccessoryType(AccessoryType type)
{
    m_accessory = type;
    // Deleting null does nothing, so the first call needs no check. The pointer is cleared because
    // the None type makes no new widget and the layout would otherwise use a dead one.
    delete m_accessoryWidget;
    m_accessoryWidget = nullptr;
    if (type == AccessoryType::DisclosureIndicator || type == AccessoryType::Checkmark) {
        auto *icon = new QLabel(this);
        icon->setObjectName(type == AccessoryType::Checkmark ? QStringLiteral("checkmark") : QStringLiteral("disclosureIndicator"));
        icon->setPixmap(type == AccessoryType::Checkmark ? UIStyle::iconPixmap(QStringLiteral("checkmark"), QSize(14, 11))
                                                         : UIStyle::iconPixmap(QStringLiteral("chevron_right"), QSize(8, 13)));
        // A tap on a plain indicator counts as a tap on the row; only the detail button below
        // takes its own clicks and passes them on as accessoryButtonTapped.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_accessoryWidget = icon;
    } else if (type == AccessoryType::DetailButton) {
        auto *button = new Button(this);
        button->setObjectName(QStringLiteral("detailButton"));
        button->setImage(UIStyle::iconPixmap(QStringLiteral("info"), QSize(22, 22)));
        button->setContentEdgeInsets(QMargins(0, 0, 0, 0));
        connect(button, &Button::clicked, this, &TableViewCell::accessoryButtonTapped);
        m_accessoryWidget = button;
    }
    // A child added to a parent that is already visible stays hidden until it is shown.
    if (m_accessoryWidget)
        m_accessoryWidget->show();
    layoutSubviews();
}

void TableViewCell::setAccessoryView(QWidget *view)
{
    // Setting the same view again must not delete it. An old view goes through deleteLater(), so
    // it may be replaced from within one of its own signals.
    if (m_accessoryView && m_accessoryView != view)
        m_accessoryView->deleteLater();
    m_accessoryView = view;
    if (view) {
        // setParent() hides the widget, hence the show() after it.
        view->setParent(this);
        view->show();
    }
    layoutSubviews();
}

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    m_selectionStyle = style;
    update();
}

void TableViewCell::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

void TableViewCell::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void TableViewCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

bool TableViewCell::pressHeld(const QPoint &pos)
{
    Q_UNUSED(pos)
    return false;
}

// Resets the flags directly, so overrides of setSelected() and setHighlighted() do not run. Texts,
// image and accessory stay as they were, and whoever reuses the cell must set them again.
void TableViewCell::prepareForReuse()
{
    hideSwipeActions();
    m_selected = false;
    m_highlighted = false;
    update();
}

void TableViewCell::setSeparator(bool visible, int leftInset, const QColor &color, bool topLine)
{
    m_separatorVisible = visible;
    m_separatorInset = leftInset;
    m_separatorColor = color;
    m_topLine = topLine;
    update();
}

// A view's own size wish, within the size it was given as its limit (a
// picture's view wishes for the picture's size).
static QSize accessorySize(const QWidget *view)
{
    // The minimum is applied last and wins over the maximum. With a fixed size of 30 a wish of 40
    // gives 30; a plain widget without layout or minimum has an invalid wish and ends at zero.
    return view->sizeHint().boundedTo(view->maximumSize()).expandedTo(view->minimumSize());
}

// Returns the width taken from the content at the right, margins included. A view 50 wide beside
// an indicator 8 wide takes 50 + 18 + 15 + 8 = 91, so a row of 320 leaves 229 for the content.
int TableViewCell::accessoryWidth() const
{
    if (m_accessoryView) {
        // An indicator set beside a view stands after it, as in other rows.
        const int indicator = m_accessoryWidget ? accessorySize(m_accessoryWidget).width() + kIndicatorGap : 0;
        return accessorySize(m_accessoryView).width() + indicator + kMargin + 8;
    }
    switch (m_accessory) {
    case AccessoryType::None: return 0;
    case AccessoryType::DisclosureIndicator: return 8 + kMargin + 10;
    case AccessoryType::Checkmark: return 14 + kMargin + 8;
    case AccessoryType::DetailButton: return 22 + kMargin + 8;
    }
    return 0;
}

void TableViewCell::layoutSubviews()
{
    const int accessory = accessoryWidth();
    // Swiped, the content and its accessory slide left by the buttons at
    // their full width; what passes the row's left edge is cut off there.
    const int shift = m_actionsWidth;
    // The width ignores the shift, so texts do not reflow during a swipe: with a disclosure
    // indicator and 74 of buttons, a row of 320 has its content at -74, still 287 wide.
    m_contentView->setGeometry(-shift, 0, qMax(0, width() - accessory), height());
    int end = width() - kMargin - shift;
    // The order matters: the indicator comes first and gets the right edge, then the view goes to
    // its left. In a row of 320, an indicator 8 wide sits at 297 and a view 50 wide at 237.
    for (QWidget *accessoryWidget : {m_accessoryWidget, m_accessoryView.data()}) {
        if (!accessoryWidget)
            continue;
        const QSize s = accessorySize(accessoryWidget);
        accessoryWidget->setGeometry(end - s.width(), (height() - s.height()) / 2, s.width(), s.height());
        end -= s.width() + kIndicatorGap;
    }

    const int cw = m_contentView->width();
    const int h = height();
    int x = kMargin;
    const bool hasImage = !m_imageView->image().isNull();
    m_imageView->setVisible(hasImage);
    if (hasImage) {
        const QSize natural = m_imageView->sizeHint();
        // The picture is never enlarged and keeps at least 4 points above and below. In a row of
        // 44, one of 100 x 50 becomes 36 high and 72 wide, unless a third of the content is less.
        const int side = qMin(h - 8, qMax(natural.height(), 1));
        const int w = natural.height() > 0 ? qMin(natural.width() * side / natural.height(), cw / 3) : side;
        m_imageView->setGeometry(x, (h - side) / 2, w, side);
        x += w + kMargin;
    }
    // Beside an accessory the content already ends short of it, so a small gap is enough.
    const int right = accessory > 0 ? cw - 4 : cw - kMargin;
    const bool hasText = !m_textLabel->text().isEmpty() || m_textLabel->isRichText();
    const bool hasDetail = m_detailLabel && (!m_detailLabel->text().isEmpty() || m_detailLabel->isRichText());
    m_textLabel->setVisible(hasText);
    if (m_detailLabel)
        m_detailLabel->setVisible(hasDetail);
    switch (m_style) {
    case CellStyle::Default:
        m_textLabel->setGeometry(x, 0, qMax(0, right - x), h);
        break;
    case CellStyle::Value1: {
        // The value takes the room the title leaves, and at least half the
        // row when both are too long: a short caption never cuts its value.
        const int room = qMax(0, right - x);
        const int gap = hasDetail ? 8 : 0;
        const int textNatural = hasText ? m_textLabel->sizeHint().width() : 0;
        // With a room of 290, a title of 100 and a value of 250, the value gets max(145, 182) =
        // 182 and the title its full 100. If both wish for 250, the value gets 145 and the title
        // 137.
        const int detailWidth =
            hasDetail ? qMin(m_detailLabel->sizeHint().width(), qMax(room / 2, room - gap - textNatural)) : 0;
        const int textWidth = qMax(0, room - detailWidth - gap);
        m_textLabel->setGeometry(x, 0, textWidth, h);
        if (hasDetail)
            m_detailLabel->setGeometry(right - detailWidth, 0, detailWidth, h);
        break;
    }
    case CellStyle::Subtitle: {
        const int th = m_textLabel->sizeHint().height();
        const int dh = hasDetail ? m_detailLabel->sizeHint().height() : 0;
        // Centres both lines as one block with 2 points between them. For heights 20 and 14 in a
        // row of 44, the title starts at 4 and the detail at 26; without a detail the title starts
        // at 12.
        const int top = (h - th - dh - (hasDetail ? 2 : 0)) / 2;
        m_textLabel->setGeometry(x, top, qMax(0, right - x), th);
        if (hasDetail)
            m_detailLabel->setGeometry(x, top + th + 2, qMax(0, right - x), dh);
        break;
    }
    }
    // Buttons are placed in the cell's own coordinates from the right edge inwards. Their widths
    // were fixed when they were made; only the height follows the row.
    int ax = width();
    for (const auto &button : std::as_const(m_actionButtons)) {
        if (!button)
            continue;
        ax -= button->width();
        button->setGeometry(ax, 0, button->width(), h);
        button->raise();
    }
}

void TableViewCell::layOutOnce()
{
    // A cell laying itself out may set its own texts: once is enough.
    if (m_layingOut)
        return;
    // A text set during layout emits textChanged, which leads back here; without the flag that
    // would recurse.
    m_layingOut = true;
    layoutSubviews();
    m_layingOut = false;
}

void TableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_sized = true;
    layOutOnce();
}

void TableViewCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A selection style of None hides both states, though the flags are still kept.
    const bool lit = m_selectionStyle != SelectionStyle::None && (m_selected || m_highlighted);
    painter.fillRect(rect(), lit ? UIStyle::cellHighlightColor() : m_background);
    // Width 0 is a cosmetic pen: one device pixel at any scale. Only the bottom line honours the
    // inset, and the top line does not depend on m_separatorVisible.
    painter.setPen(QPen(m_separatorColor, 0));
    if (m_separatorVisible)
        painter.drawLine(QPointF(m_separatorInset, height() - 0.5), QPointF(width(), height() - 0.5));
    if (m_topLine)
        painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
}

void TableViewCell::showSwipeActions(const QList<TableViewRowAction> &actions)
{
    // Old buttons go first, so calling this twice does not stack them, and an empty list simply
    // closes the row.
    hideSwipeActions();
    if (actions.isEmpty())
        return;
    int total = 0;
    // The first action sits at the far right, as on the phone.
    for (const TableViewRowAction &action : actions) {
        auto *button = new Button(action.title, this);
        button->setObjectName(QStringLiteral("swipeAction"));
        QColor color = action.color;
        if (!color.isValid())
            color = action.destructive ? UIStyle::destructiveColor() : QColor(0xC7, 0xC7, 0xCC);
        button->setBackgroundColor(color);
        button->setTitleColor(Qt::white);
        button->setTitleFont(UIStyle::scaledFont(15));
        button->setContentEdgeInsets(QMargins(15, 0, 15, 0));
        const int w = qMax(74, button->sizeHint().width());
        // The layout reads the button's width, so it must be set before layoutSubviews() runs
        // below.
        button->resize(w, height());
        const auto handler = action.handler;
        QPointer<TableViewCell> self(this);
        connect(button, &Button::clicked, this, [self, handler] {
            if (!self)
                return;
            // The path is read at the click, not when the button was made, and copied before
            // anything changes. The handler runs last, since it may delete the cell or reload the
            // table.
            const IndexPath path = self->indexPath();
            self->hideSwipeActions();
            if (handler)
                handler(path);
        });
        button->show();
        m_actionButtons.append(button);
        total += w;
    }
    m_actionsWidth = total;
    layoutSubviews();
}

void TableViewCell::hideSwipeActions()
{
    if (m_actionButtons.isEmpty())
        return;
    for (const auto &button : std::as_const(m_actionButtons)) {
        if (button) {
            // Hidden at once because deletion waits for the event loop. It has to wait: this may
            // be running inside the button's own clicked signal.
            button->hide();
            button->deleteLater();
        }
    }
    m_actionButtons.clear();
    m_actionsWidth = 0;
    layoutSubviews();
}

// Lists the living buttons in action order, which is right to left on screen.
QList<Button *> TableViewCell::swipeActionButtons() const
{
    QList<Button *> out;
    for (const auto &button : m_actionButtons)
        if (button)
            out.append(button);
    return out;
}
