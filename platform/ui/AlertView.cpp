/*
 * Gathers an alert's texts, buttons and input fields first and turns them into widgets only when
 * it is shown. show() finds a host, lets build() make the box and attaches the alert;
 * layoutContent() then sizes and centres the box. A tap goes through clickButton(), which closes
 * the alert, schedules its deletion and calls the handler; dismiss() ends it without an answer.
 * Both share m_closed, so whichever comes first wins. build() reads the button list and the fields
 * as they are then, so set them up before show().
 */
#include "AlertView.h"

#include "Label.h"
#include "UIStyle.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

static constexpr int kAlertWidth = 270;

AlertView::AlertView(const QString &title, const QString &message, const QString &cancelButtonTitle,
                     const QStringList &otherButtonTitles, Handler handler)
    : m_title(title), m_message(message), m_handler(std::move(handler))
{
    // Without a cancel title m_cancelIndex stays -1 and the other buttons start at index 0. With
    // cancel and two others the indices are 0, 1 and 2.
    if (!cancelButtonTitle.isEmpty()) {
        m_cancelIndex = 0;
        m_buttonTitles.append(cancelButtonTitle);
    }
    m_buttonTitles += otherButtonTitles;
    QWidget::hide();
}

int AlertView::addButton(const QString &title)
{
    // Only the list grows here; the button itself is made when build() reads the list.
    m_buttonTitles.append(title);
    return m_buttonTitles.size() - 1;
}

void AlertView::setAlertViewStyle(Style style)
{
    m_style = style;
    // The old fields are deleted at once: pointers got from textFieldAtIndex() before a style
    // change are dead, and typed text is lost. The new ones wait hidden on the alert until build()
    // moves them into the box.
    qDeleteAll(m_fields);
    m_fields.clear();
    auto makeField = [this](const QString &placeholder, bool secure) {
        auto *field = new QLineEdit(this);
        field->setPlaceholderText(placeholder);
        field->setFont(UIStyle::scaledFont(14));
        if (secure)
            field->setEchoMode(QLineEdit::Password);
        field->hide();
        m_fields.append(field);
    };
    switch (style) {
    case Style::Default: break;
    case Style::SecureTextInput: makeField(QString(), true); break;
    case Style::PlainTextInput: makeField(QString(), false); break;
    case Style::LoginAndPasswordInput:
        makeField(QStringLiteral("登录名"), false);
        makeField(QStringLiteral("密码"), true);
        break;
    }
}

QLineEdit *AlertView::textFieldAtIndex(int index) const
{
    return m_fields.value(index);
}

static QFrame *hairline(QWidget *parent, bool vertical)
{
    auto *line = new QFrame(parent);
    // QWIDGETSIZE_MAX sets no limit, so the line is one pixel thick and the layout stretches it
    // the other way.
    line->setFixedSize(vertical ? 1 : QWIDGETSIZE_MAX, vertical ? QWIDGETSIZE_MAX : 1);
    if (vertical)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(UIStyle::separatorColor().name()));
    return line;
}

void AlertView::build()
{
    // The alert's own look, kept on the alert so that no other widget
    // matches these rules. The box is opaque: an alert over another shows
    // none of the one below through it.
    // Texts at their designed sizes times the member's chosen scale.
    const double scale = UIStyle::textScale();
    setStyleSheet(QStringLiteral(
        "AlertView #alertBox { background: #F8F8F8; border-radius: 12px; }"
        "AlertView #alertTitle { font-size: %1px; font-weight: bold; color: #000000; }"
        "AlertView #alertMessage { font-size: %2px; color: #000000; }"
        "AlertView QLineEdit { background: #FFFFFF; border: 1px solid #C8C7CC; border-radius: 4px; padding: 4px 6px; "
        "font-size: %3px; }")
                      .arg(qRound(17 * scale))
                      .arg(qRound(13 * scale))
                      .arg(qRound(14 * scale)) +
                  UIStyle::dialogButtonRules(QStringLiteral("AlertView"), qRound(17 * scale)));
    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("alertBox"));
    m_box->setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(m_box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *texts = new QVBoxLayout();
    texts->setContentsMargins(16, 20, 16, 18);
    texts->setSpacing(6);
    if (!m_title.isEmpty()) {
        auto *title = new Label(m_title, m_box);
        title->setObjectName(QStringLiteral("alertTitle"));
        title->setTextFont(UIStyle::scaledFont(17, true));
        title->setNumberOfLines(0);
        title->setAlignment(Qt::AlignCenter);
        texts->addWidget(title);
    }
    if (!m_message.isEmpty()) {
        auto *message = new Label(m_message, m_box);
        message->setObjectName(QStringLiteral("alertMessage"));
        message->setTextFont(UIStyle::scaledFont(13));
        message->setNumberOfLines(0);
        message->setAlignment(Qt::AlignCenter);
        texts->addWidget(message);
    }
    for (QLineEdit *field : std::as_const(m_fields)) {
        // setParent() hides a widget, so show() has to follow it.
        field->setParent(m_box);
        // At least 28 high, more for a grown font: a line height of 24 gives 34.
        field->setFixedHeight(qMax(28, QFontMetrics(field->font()).height() + 10));
        field->show();
        texts->addWidget(field);
    }
    column->addLayout(texts);

    // Holds the indices in the order drawn, while each button keeps its own index for the handler.
    // Three titles with cancel at 0 give 1, 2, 0: the bottom button still reports 0.
    QList<int> order;
    for (int i = 0; i < m_buttonTitles.size(); ++i)
        if (i != m_cancelIndex)
            order.append(i);
    const bool sideBySide = m_buttonTitles.size() == 2;
    if (m_cancelIndex >= 0) {
        // Two buttons: cancel at the left; more: cancel at the bottom.
        if (sideBySide)
            order.prepend(m_cancelIndex);
        else
            order.append(m_cancelIndex);
    }
    QBoxLayout *buttons = sideBySide ? static_cast<QBoxLayout *>(new QHBoxLayout()) : new QVBoxLayout();
    buttons->setSpacing(0);
    for (int n = 0; n < order.size(); ++n) {
        const int index = order.at(n);
        // Side by side, one line runs above the whole row; stacked, each button has its own line
        // above it.
        if (!sideBySide || n == 0)
            column->addWidget(hairline(m_box, false));
        if (sideBySide && n > 0)
            buttons->addWidget(hairline(m_box, true));
        auto *button = new QPushButton(m_buttonTitles.at(index), m_box);
        button->setObjectName(QStringLiteral("alertButton"));
        button->setProperty("role", index == m_cancelIndex ? QStringLiteral("cancel") : QStringLiteral("default"));
        button->setProperty("buttonIndex", index);
        button->setFixedHeight(44);
        // A tap leaves the keyboard focus in the input field.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, index] { clickButton(index); });
        if (sideBySide) {
            buttons->addWidget(button, 1);
        } else {
            column->addWidget(button);
        }
    }
    // Stacked buttons went straight into the column, so their own layout is empty and has no
    // owner.
    if (sideBySide)
        column->addLayout(buttons);
    else
        delete buttons;
}

void AlertView::show(QWidget *host)
{
    if (!host)
        host = defaultHost();
    if (!host) {
        // Nowhere to show it: nothing may wait for an answer that never comes.
        deleteLater();
        return;
    }
    // The box comes before attaching, since layoutContent() does nothing without it.
    build();
    attach(host);
    QWidget::show();
    raise();
    if (!m_fields.isEmpty())
        m_fields.first()->setFocus();
}

void AlertView::layoutContent()
{
    if (!m_box)
        return;
    // Keeps at least 20 free on each side: a host 375 wide gives the full 270, one 300 wide gives
    // 260.
    const int w = qMin(kAlertWidth, width() - 40);
    // Wrapped texts need more height in a narrower box, so the height is asked for this width. The
    // size hint serves when the layout has no height that depends on width.
    const int h = m_box->layout()->heightForWidth(w) > 0 ? m_box->layout()->heightForWidth(w) : m_box->sizeHint().height();
    m_box->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

void AlertView::clickButton(int index)
{
    if (m_closed || index < 0 || index >= m_buttonTitles.size())
        return;
    // Set before the handler runs, so a second tap or a dismiss() from inside the handler does
    // nothing.
    m_closed = true;
    QWidget::hide();
    // Handler and title are copied so that the call below needs nothing from the alert, even if
    // the handler destroys it. deleteLater() waits for the event loop, which keeps the tapped
    // button alive while its signal is still running.
    const Handler handler = m_handler;
    const QString title = m_buttonTitles.at(index);
    deleteLater();
    if (handler)
        handler(index, title);
}

void AlertView::dismiss()
{
    if (m_closed)
        return;
    m_closed = true;
    QWidget::hide();
    deleteLater();
}
