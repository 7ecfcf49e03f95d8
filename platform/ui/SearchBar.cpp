#include "SearchBar.h"

#include "TextField.h"
#include "UIStyle.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

namespace {
constexpr QColor kBarGrey(0xC9, 0xC9, 0xCE);

// The white rounded field, painted: a style sheet here would send the field
// and every child through the sheet engine each time a bar is made.
class SearchBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()), 5, 5);
    }
};
}  // namespace

SearchBar::SearchBar(QWidget *parent) : QWidget(parent)
{
    UIStyle::ensureInstalled();
    setAttribute(Qt::WA_StyledBackground);
    // The grey bar as a palette, not a sheet of its own: screens give a bar
    // their own sheet (a border), which would replace it.
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, kBarGrey);
    setPalette(grey);
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    // The field keeps 8 points above and below; "取消" takes the bar's whole
    // height, so a grown title still shows whole in it.
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(6);
    auto *boxColumn = new QVBoxLayout;
    boxColumn->setContentsMargins(0, 8, 0, 8);
    auto *box = new SearchBox(this);
    box->setObjectName(QStringLiteral("searchBox"));
    auto *boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(8, 0, 4, 0);
    boxRow->setSpacing(6);
    auto *icon = new QLabel(box);
    icon->setPixmap(UIStyle::iconPixmap(QStringLiteral("search"), QSize(14, 14)));
    boxRow->addWidget(icon);
    m_field = new TextField(box);
    m_field->setPlaceholder(QStringLiteral("搜索"));
    // The bar draws the placeholder (eventFilter); the field's own stays unseen.
    QPalette unseen = m_field->palette();
    unseen.setColor(QPalette::PlaceholderText, Qt::transparent);
    m_field->setPalette(unseen);
    m_field->installEventFilter(this);
    m_field->setClearButtonMode(TextField::ViewMode::WhileEditing);
    boxRow->addWidget(m_field, 1);
    boxColumn->addWidget(box);
    row->addLayout(boxColumn, 1);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setFocusPolicy(Qt::NoFocus);
    // A blue title without a frame, again not a sheet of its own: screens
    // recolour the button with theirs.
    m_cancel->setFlat(true);
    QPalette blue = m_cancel->palette();
    blue.setColor(QPalette::ButtonText, UIStyle::tintColor());
    m_cancel->setPalette(blue);
    m_cancel->hide();
    row->addWidget(m_cancel);
    applyTextScale();

    m_field->setTextChangedHandler([this](const QString &text) {
        if (m_changed)
            m_changed(text);
    });
    m_field->setReturnHandler([this] {
        if (m_search)
            m_search(m_field->text());
    });
    m_field->setEditingBeganHandler([this] {
        if (m_begin)
            m_begin();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_field->resignFirstResponder();
        if (m_cancelHandler)
            m_cancelHandler();
    });
}

void SearchBar::applyTextScale()
{
    const double scale = UIStyle::textScale();
    if (scale == m_textScale)
        return;
    m_textScale = scale;
    m_field->setTextFont(UIStyle::scaledFont(14));
    m_cancel->setFont(UIStyle::scaledFont(16));
}

bool SearchBar::event(QEvent *event)
{
    if (event->type() == QEvent::Show)
        applyTextScale();
    // A screen's sheet without a selector ("border: ...") meant the bar; left
    // so, it would frame the magnifier, the field and "取消" each. Scoped to
    // the bar once it is polished: before, its children have already taken
    // the rules of the sheet as set, and a new sheet would not reach them.
    const bool polished = event->type() == QEvent::Polish
                          || (event->type() == QEvent::StyleChange && testAttribute(Qt::WA_WState_Polished));
    if (polished) {
        const QString sheet = styleSheet();
        if (!sheet.trimmed().isEmpty() && !sheet.contains(QLatin1Char('{')))
            setStyleSheet(QStringLiteral("SearchBar { %1 }").arg(sheet));
    }
    return QWidget::event(event);
}

void SearchBar::paintEvent(QPaintEvent *)
{
    // The bar's colour (grey unless a screen gave another) whatever a
    // screen's sheet says (under a sheet the palette is not filled in), then
    // the sheet's own look (a border) over it.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

QString SearchBar::text() const { return m_field->text(); }
void SearchBar::setText(const QString &text) { m_field->setText(text); }
QString SearchBar::placeholder() const { return m_field->placeholder(); }
void SearchBar::setPlaceholder(const QString &placeholder)
{
    m_field->setPlaceholder(placeholder);
    m_field->update();
}

bool SearchBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_field || event->type() != QEvent::Paint)
        return QWidget::eventFilter(watched, event);
    // The field first, then its placeholder a little right of the caret: the
    // field draws it where the caret stands, over its first character.
    static_cast<QObject *>(m_field)->event(event);
    const QString placeholder = m_field->placeholderText();
    if (!m_field->text().isEmpty() || placeholder.isEmpty())
        return true;
    constexpr int kIndent = 4;
    const QRect caret = m_field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QRect room = m_field->rect().marginsRemoved(m_field->textMargins());
    room.setLeft(qMax(room.left(), caret.center().x() + kIndent));
    QPainter painter(m_field);
    painter.setFont(m_field->font());
    painter.setPen(QApplication::palette().color(QPalette::PlaceholderText));
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                     m_field->fontMetrics().elidedText(placeholder, Qt::ElideRight, room.width()));
    return true;
}

void SearchBar::setShowsCancelButton(bool shows)
{
    m_showsCancel = shows;
    m_cancel->setVisible(shows);
}

void SearchBar::setCancelButtonTitle(const QString &title)
{
    m_cancel->setText(title);
}

bool SearchBar::becomeFirstResponder() { return m_field->becomeFirstResponder(); }
void SearchBar::resignFirstResponder() { m_field->resignFirstResponder(); }
