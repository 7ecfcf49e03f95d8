/*
 * Draws a button from tables of values keyed by state and turns presses on it, or on its captions,
 * into clicks. currentState() derives the state from the enabled, down and selected flags, and
 * lookup() finds that state's value or a fallback. Painting and titleInkRect() both take positions
 * from contentLayout(), so a mark placed by the title matches what is drawn. Captions are separate
 * widgets watched through eventFilter(); a tap there ends in click(), and so reaches the action
 * the same way as a direct tap.
 */
#include "Button.h"

#include "NineSlice.h"
#include "UIStyle.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

Button::Button(QWidget *parent) : QAbstractButton(parent)
{
    // The standard title at the member's chosen scale until a font is given.
    setFont(UIStyle::scaledFont(17));
    UIStyle::markScaled(this);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // Gives Normal a colour from the start, as lookup() falls back to that entry.
    m_titleColors.insert(Normal, UIStyle::tintColor());
    // The action is read at the time of the tap, so setAction() may come later or replace an
    // earlier one.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

Button::Button(const QString &title, QWidget *parent) : Button(parent)
{
    setTitle(title);
}

void Button::addCaption(QWidget *caption)
{
    if (!caption || caption == this)
        return;
    // A caption counts once. The list holds QPointers, so one that has been destroyed turns null
    // and no longer matches in eventFilter().
    for (const auto &known : std::as_const(m_captions))
        if (known == caption)
            return;
    m_captions.append(caption);
    caption->installEventFilter(this);
}

bool Button::eventFilter(QObject *watched, QEvent *event)
{
    auto *caption = qobject_cast<QWidget *>(watched);
    if (!caption || caption == this || !m_captions.contains(caption))
        return QAbstractButton::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends this in place of the second press of a quick pair, so it has to count as a press or
    // the second tap would be lost.
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool inside = caption->rect().contains(mouse->position().toPoint());
        // Visibility is part of this, so a release that arrives after the button was hidden is no
        // tap.
        const bool enabled = isEnabled() && isVisible();
        // Sliding off the caption lifts the button and sliding back presses it again. Moves
        // without a press that began here are passed on.
        if (event->type() == QEvent::MouseMove) {
            if (m_captionPressed && (mouse->buttons() & Qt::LeftButton))
                setDown(inside && enabled);
            return m_captionPressed;
        }
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (event->type() == QEvent::MouseButtonRelease) {
            // A tap needs its press and its release on the same caption. A release outside it only
            // lifts the button.
            const bool tapped = m_captionPressed && inside && enabled;
            // Cleared before click(), so that an action which opens another screen finds the press
            // already over.
            m_captionPressed = false;
            setDown(false);
            if (tapped)
                click();
            return true;
        }
        // Taken even when disabled: the row under the caption is not the
        // entry that was meant.
        m_captionPressed = enabled;
        if (enabled)
            setDown(true);
        return true;
    }
    default:
        return QAbstractButton::eventFilter(watched, event);
    }
}

// Tries the state's own value, then Selected's for a pressed button that is selected, then
// Normal's. A selected tab with no Highlighted picture thus keeps its Selected picture while
// pressed. With no Normal entry either, the result is an empty value such as a null pixmap.
template <typename T>
T Button::lookup(const QHash<int, T> &values, State state) const
{
    auto it = values.constFind(state);
    if (it != values.constEnd())
        return *it;
    if (state == Highlighted && m_selected) {
        it = values.constFind(Selected);
        if (it != values.constEnd())
            return *it;
    }
    return values.value(Normal);
}

void Button::setTitle(const QString &title, State state)
{
    m_titles.insert(state, title);
    // The base class gets the Normal title as its text too; painting reads m_titles instead.
    if (state == Normal)
        setText(title);
    updateGeometry();
    update();
}

QString Button::titleForState(State state) const { return lookup(m_titles, state); }

void Button::setTitleColor(const QColor &color, State state)
{
    m_titleColors.insert(state, color);
    update();
}

QColor Button::titleColorForState(State state) const
{
    QColor color = lookup(m_titleColors, state);
    // Only a borrowed colour is faded; one set for the state is used as given. The factor
    // multiplies the alpha already there: a half transparent title drops from 0.5 to 0.2 when
    // pressed.
    if (!m_titleColors.contains(state)) {
        // Without an own colour the states still look different.
        if (state == Highlighted)
            color.setAlphaF(color.alphaF() * 0.4);
        else if (state == Disabled)
            color.setAlphaF(color.alphaF() * 0.35);
    }
    return color;
}

void Button::setImage(const QPixmap &image, State state)
{
    const auto it = m_images.constFind(state);
    // Copies of one pixmap share a cache key, so setting the same picture again costs no layout or
    // repaint. A picture drawn anew has another key even when it looks the same.
    if (it != m_images.constEnd() && it->cacheKey() == image.cacheKey())
        return;
    m_images.insert(state, image);
    updateGeometry();
    update();
}

QPixmap Button::imageForState(State state) const { return lookup(m_images, state); }

void Button::setBackgroundImage(const QPixmap &image, State state, const QMargins &capInsets)
{
    m_backgrounds.insert(state, image);
    m_backgroundCaps.insert(state, capInsets);
    update();
}

QPixmap Button::backgroundImageForState(State state) const { return lookup(m_backgrounds, state); }

QMargins Button::backgroundCapInsetsForState(State state) const
{
    // Set together with the pictures, so this finds the insets of the picture drawn.
    return lookup(m_backgroundCaps, state);
}

void Button::setBackgroundColor(const QColor &color, State state)
{
    m_backgroundColors.insert(state, color);
    update();
}

void Button::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void Button::setBorder(const QColor &color, qreal width)
{
    m_borderColor = color;
    m_borderWidth = width;
    update();
}

void Button::setTitleFont(const QFont &font)
{
    setFont(font);
    updateGeometry();
}

void Button::setContentEdgeInsets(const QMargins &insets)
{
    m_insets = insets;
    updateGeometry();
    update();
}

void Button::setGeometryFittingTitle(const QRect &geometry, int side, int leastSide)
{
    // For width 100, side 20 and leastSide 4: a title 40 wide leaves 60, half of it is over the
    // limit, so the insets are 20. A title 70 wide gets 15, and one 96 wide gets 4. leastSide must
    // not exceed side, as qBound() requires.
    const int spare = geometry.width() - UIStyle::textWidth(font(), currentTitle());
    const int fitted = qBound(leastSide, spare / 2, side);
    setContentEdgeInsets(QMargins(fitted, m_insets.top(), fitted, m_insets.bottom()));
    setGeometry(geometry);
}

void Button::setContentAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void Button::setImageTitleSpacing(int spacing)
{
    m_spacing = spacing;
    updateGeometry();
}

void Button::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

// Disabled wins over pressed and pressed over selected, so a selected button reports Highlighted
// while held down.
Button::State Button::currentState() const
{
    if (!isEnabled())
        return Disabled;
    if (isDown())
        return Highlighted;
    if (m_selected)
        return Selected;
    return Normal;
}

int Button::titleRoom(State state) const
{
    // Sizes are in points, not pixels: a 48 pixel image at ratio 2 takes 24. In a button 120 wide
    // with insets of 8 and spacing 4, the title then has 104 - 28 = 76.
    const QPixmap image = imageForState(state);
    const int room = rect().marginsRemoved(m_insets).width()
                     - (image.isNull() ? 0 : image.deviceIndependentSize().toSize().width() + m_spacing);
    return qMax(0, room);
}

QString Button::shownTitle() const
{
    return UIStyle::fittedText(font(), currentTitle(), titleRoom(currentState()));
}

int Button::fittingWidth(int designed) const
{
    const State state = currentState();
    const QString title = currentTitle();
    const QPixmap image = imageForState(state);
    int w = title.isEmpty() ? 0 : UIStyle::textWidth(font(), title);
    if (!image.isNull())
        w += image.deviceIndependentSize().toSize().width() + (title.isEmpty() ? 0 : m_spacing);
    // The reverse of titleRoom(): a title of 60, an image of 24, spacing 4 and insets of 8 give
    // 104, at which titleRoom() is 60 again. A designed width of 120 would stay 120.
    return qMax(designed, w + m_insets.left() + m_insets.right());
}

QSize Button::sizeHint() const
{
    // Measured from the Normal values alone, so a layout does not shift when the button is pressed
    // or selected.
    const QString title = titleForState(Normal);
    const QPixmap image = imageForState(Normal);
    const QFontMetrics fm(font());
    const QSize imageSize = image.isNull() ? QSize() : image.deviceIndependentSize().toSize();
    int w = title.isEmpty() ? 0 : UIStyle::textWidth(font(), title);
    int h = title.isEmpty() ? 0 : fm.height();
    if (!image.isNull()) {
        w += imageSize.width() + (title.isEmpty() ? 0 : m_spacing);
        h = qMax(h, imageSize.height());
    }
    return QSize(w + m_insets.left() + m_insets.right(), qMax(h + m_insets.top() + m_insets.bottom(), 30));
}

// A finger down on a button whose screen goes away (popped, covered) is no
// tap: its release would act on a screen no longer shown.
void Button::hideEvent(QHideEvent *event)
{
    if (isDown())
        setDown(false);
    QAbstractButton::hideEvent(event);
}

void Button::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const State state = currentState();
    QPainterPath shape;
    // A pen draws half its width on each side of the path, so the path moves in by that half and
    // the border is not clipped at the edge.
    const QRectF bounds = QRectF(rect()).adjusted(m_borderWidth / 2, m_borderWidth / 2, -m_borderWidth / 2, -m_borderWidth / 2);
    shape.addRoundedRect(bounds, m_cornerRadius, m_cornerRadius);

    const QPixmap background = backgroundImageForState(state);
    if (!background.isNull()) {
        // The clip rounds the picture's corners; restoring it keeps the border and title below
        // from being cut by it.
        painter.save();
        painter.setClipPath(shape);
        NineSlice::draw(painter, QRectF(rect()), background, backgroundCapInsetsForState(state));
        if (state == Highlighted && !m_backgrounds.contains(Highlighted))
            painter.fillRect(rect(), QColor(0, 0, 0, 40));
        painter.restore();
    } else if (m_backgroundColors.contains(Normal) || m_backgroundColors.contains(state)) {
        // A pressed or disabled button without a colour of its own shows a darker or half as
        // opaque version of the one found, and a selected one starts from Selected's colour.
        QColor color = lookup(m_backgroundColors, state);
        if (state == Highlighted && !m_backgroundColors.contains(Highlighted))
            color = color.darker(115);
        if (state == Disabled && !m_backgroundColors.contains(Disabled))
            color.setAlphaF(color.alphaF() * 0.5);
        painter.fillPath(shape, color);
    }
    if (m_borderWidth > 0) {
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.drawPath(shape);
    }

    const QString title = titleForState(state);
    QPixmap image = imageForState(state);
    if (state == Highlighted && !m_images.contains(Highlighted) && !image.isNull()) {
        QPixmap faded(image.size());
        // The copy needs the same ratio as the original, or a picture at ratio 2 would come out
        // twice as large while pressed.
        faded.setDevicePixelRatio(image.devicePixelRatio());
        faded.fill(Qt::transparent);
        QPainter fp(&faded);
        fp.setOpacity(0.4);
        fp.drawPixmap(0, 0, image);
        // Painting on the copy must end before it is used as the image.
        fp.end();
        image = faded;
    }
    const ContentLayout layout = contentLayout(state, image);
    if (!image.isNull())
        painter.drawPixmap(layout.image, image);
    if (!title.isEmpty()) {
        painter.setPen(titleColorForState(state));
        painter.setFont(font());
        painter.drawText(layout.title, Qt::AlignVCenter | Qt::AlignLeft, layout.shown);
    }
}

Button::ContentLayout Button::contentLayout(State state, const QPixmap &image) const
{
    ContentLayout layout;
    const QString title = titleForState(state);
    const QRect content = rect().marginsRemoved(m_insets);
    const QSize imageSize = image.isNull() ? QSize() : image.deviceIndependentSize().toSize();
    layout.shown = UIStyle::fittedText(font(), title, titleRoom(state));
    const int titleWidth = title.isEmpty() ? 0 : qMin(UIStyle::textWidth(font(), layout.shown), titleRoom(state));
    const int total = imageSize.width() + titleWidth + (image.isNull() || title.isEmpty() ? 0 : m_spacing);
    // Image, gap and title move as one block. With content from 8 to 111 and a block of 68,
    // centring starts it at 26 and right alignment at 44. QRect::right() is the last column
    // inside, hence the + 1. Other alignments start at the left inset.
    int x = content.left();
    if (m_alignment & Qt::AlignHCenter)
        x = content.left() + (content.width() - total) / 2;
    else if (m_alignment & Qt::AlignRight)
        x = content.right() - total + 1;
    if (!image.isNull()) {
        layout.image = QRect(QPoint(x, content.top() + (content.height() - imageSize.height()) / 2), imageSize);
        x += imageSize.width() + m_spacing;
    }
    layout.title = QRect(x, content.top(), titleWidth, content.height());
    return layout;
}

QRect Button::titleInkRect() const
{
    const State state = currentState();
    if (currentTitle().isEmpty())
        return QRect();
    const ContentLayout layout = contentLayout(state, imageForState(state));
    // Drawn centred on the line box, as the painter places a line.
    const QFontMetrics metrics(font());
    // tightBoundingRect() measures from the baseline, with glyph tops negative, so the baseline is
    // worked out first. A title area from 4, 36 high, with a line height of 20 and an ascent of 16
    // puts it at 4 + 8 + 16 = 28; glyphs 12 tall then start at 16.
    const int baseline = layout.title.top() + (layout.title.height() - metrics.height()) / 2 + metrics.ascent();
    return metrics.tightBoundingRect(layout.shown).translated(layout.title.left(), baseline);
}
