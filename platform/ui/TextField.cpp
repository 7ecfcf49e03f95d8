/*
 * Extends a line edit with side views, a clear button, callbacks and an ellipsis for long text at
 * rest. Changes of text, focus, size or side views all run relayout(), which places the extras and
 * reserves their room through the text margins. The painting code subtracts those same margins, so
 * shortened text avoids the extras too. The change and focus callbacks run after the layout and
 * see finished geometry.
 */
#include "TextField.h"

#include "Button.h"
#include "UIStyle.h"

#include <QPainter>
#include <QStyleOptionFrame>

TextField::TextField(QWidget *parent) : QLineEdit(parent)
{
    UIStyle::ensureInstalled();
    // The standard text at the member's chosen scale until a font is given.
    setFont(UIStyle::scaledFont(16));
    setFrame(false);
    UIStyle::applyTextInputLook(this, Qt::transparent);
    m_clearButton = new Button(this);
    m_clearButton->setObjectName(QStringLiteral("clearButton"));
    m_clearButton->setImage(UIStyle::iconPixmap(QStringLiteral("clear"), QSize(16, 16)));
    m_clearButton->setContentEdgeInsets(QMargins(4, 0, 4, 0));
    m_clearButton->setCursor(Qt::ArrowCursor);
    m_clearButton->hide();
    connect(m_clearButton, &Button::clicked, this, [this] {
        // Clearing emits textChanged, so the button is laid out again and the change handler gets
        // the empty text before the focus returns to the field.
        clear();
        setFocus();
    });
    // textChanged also fires when code sets the text, so the handler runs for more than typing.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        relayout();
        if (m_changedHandler)
            m_changedHandler(text);
    });
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (m_returnHandler)
            m_returnHandler();
    });
}

// A side view's wish, within the limits it was given (a fixed size wins).
static QSize sideSize(const QWidget *view)
{
    // A plain widget without a layout has no valid wish; the size it was last given stands in for
    // it.
    const QSize wish = view->sizeHint().isValid() ? view->sizeHint() : view->size();
    return wish.boundedTo(view->maximumSize()).expandedTo(view->minimumSize());
}

void TextField::setSecureTextEntry(bool secure)
{
    setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::setKeyboardType(KeyboardType type)
{
    m_keyboardType = type;
    Qt::InputMethodHints hints = Qt::ImhNone;
    switch (type) {
    case KeyboardType::Default: break;
    case KeyboardType::NumberPad: hints = Qt::ImhDigitsOnly; break;
    case KeyboardType::DecimalPad: hints = Qt::ImhFormattedNumbersOnly; break;
    case KeyboardType::PhonePad: hints = Qt::ImhDialableCharactersOnly; break;
    case KeyboardType::EmailAddress: hints = Qt::ImhEmailCharactersOnly; break;
    case KeyboardType::URL: hints = Qt::ImhUrlCharactersOnly; break;
    }
    // The hints only shape the input method; they filter no text in the field.
    setInputMethodHints(hints);
}

void TextField::setClearButtonMode(ViewMode mode)
{
    m_clearMode = mode;
    relayout();
}

// The field becomes the view's parent and deletes a replaced one later, unless the same view is
// set again. Null removes the view and gives its room back to the text. Reparenting hides a view,
// and relayout() then shows it if the mode allows.
void TextField::setLeftView(QWidget *view, ViewMode mode)
{
    if (m_leftView && m_leftView != view)
        m_leftView->deleteLater();
    m_leftView = view;
    m_leftMode = mode;
    if (view)
        view->setParent(this);
    relayout();
}

void TextField::setRightView(QWidget *view, ViewMode mode)
{
    if (m_rightView && m_rightView != view)
        m_rightView->deleteLater();
    m_rightView = view;
    m_rightMode = mode;
    if (view)
        view->setParent(this);
    relayout();
}

void TextField::setTextColor(const QColor &color)
{
    // Only the text role changes, for all colour groups. paintEvent() reads the same role, so
    // shortened text keeps this colour.
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

bool TextField::becomeFirstResponder()
{
    setFocus(Qt::OtherFocusReason);
    return true;
}

void TextField::resignFirstResponder()
{
    clearFocus();
}

bool TextField::shows(ViewMode mode, bool editing)
{
    switch (mode) {
    case ViewMode::Never: return false;
    case ViewMode::WhileEditing: return editing;
    case ViewMode::UnlessEditing: return !editing;
    case ViewMode::Always: return true;
    }
    return false;
}

void TextField::relayout()
{
    // WhileEditing and UnlessEditing depend on the focus, which is why both focus events run this
    // again.
    const bool editing = hasFocus();
    int left = 0;
    int right = 0;
    if (m_leftView) {
        const bool visible = shows(m_leftMode, editing);
        m_leftView->setVisible(visible);
        if (visible) {
            const QSize s = sideSize(m_leftView);
            m_leftView->setGeometry(0, (height() - s.height()) / 2, s.width(), s.height());
            left = s.width();
        }
    }
    if (m_rightView) {
        const bool visible = shows(m_rightMode, editing);
        m_rightView->setVisible(visible);
        if (visible) {
            const QSize s = sideSize(m_rightView);
            m_rightView->setGeometry(width() - s.width(), (height() - s.height()) / 2, s.width(), s.height());
            right = s.width();
        }
    }
    // The clear button stands left of a visible right view. With a field 200 wide and a right view
    // of 30, it sits at 146 and the right margin becomes 54. Hidden extras take no room.
    const bool clearShown = !text().isEmpty() && shows(m_clearMode, editing);
    m_clearButton->setVisible(clearShown);
    if (clearShown) {
        const int w = 24;
        m_clearButton->setGeometry(width() - right - w, 0, w, height());
        right += w;
    }
    setTextMargins(left, 0, right, 0);
}

QSize TextField::sizeHint() const
{
    return QSize(200, 44);
}

void TextField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    relayout();
}

void TextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    relayout();
    if (m_beganHandler)
        m_beganHandler();
}

void TextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    relayout();
    if (m_endedHandler)
        m_endedHandler();
}

// The rectangle where the text is drawn. If the style gives the full 200 x 44 as contents, margins
// of 0 and 54 leave 142 x 42.
QRect TextField::textRoom() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    // QLineEdit keeps 2 points at each side and 1 above and below.
    return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this)
        .marginsRemoved(textMargins())
        .adjusted(2, 1, -2, -1);
}

QString TextField::shownText() const
{
    const QString all = displayText();
    // While editing, the cursor needs the whole text, and masked text is never shortened.
    if (hasFocus() || echoMode() != QLineEdit::Normal)
        return all;
    return UIStyle::fittedText(font(), all, textRoom().width());
}

void TextField::paintEvent(QPaintEvent *event)
{
    const QString shown = shownText();
    // Nothing was cut, so the base class does all the drawing; the code below handles only
    // shortened text.
    if (shown == displayText()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Too long and not being edited: the panel as the field draws it, the
    // text's start with its ellipsis over it, no glyph cut at either side.
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    // Turns leading and trailing alignment into left or right for the layout direction, so
    // right-to-left text starts at its proper side.
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    painter.drawText(textRoom(), int(horizontal | Qt::AlignVCenter), shown);
}
