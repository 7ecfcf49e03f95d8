#include "SearchBar.h"

#include "TextField.h"
#include "UIStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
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
    grey.setColor(QPalette::Window, QColor(0xC9, 0xC9, 0xCE));
    setPalette(grey);
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(6);
    auto *box = new SearchBox(this);
    box->setObjectName(QStringLiteral("searchBox"));
    auto *boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(8, 0, 4, 0);
    boxRow->setSpacing(6);
    auto *icon = new QLabel(box);
    icon->setPixmap(UIStyle::iconPixmap(QStringLiteral("search"), QSize(14, 14)));
    boxRow->addWidget(icon);
    m_field = new TextField(box);
    m_field->setTextFont(UIStyle::font(14));
    m_field->setPlaceholder(QStringLiteral("搜索"));
    m_field->setClearButtonMode(TextField::ViewMode::WhileEditing);
    boxRow->addWidget(m_field, 1);
    row->addWidget(box, 1);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->setFont(UIStyle::font(16));
    // A blue title without a frame, again not a sheet of its own: screens
    // recolour the button with theirs.
    m_cancel->setFlat(true);
    QPalette blue = m_cancel->palette();
    blue.setColor(QPalette::ButtonText, UIStyle::tintColor());
    m_cancel->setPalette(blue);
    m_cancel->hide();
    row->addWidget(m_cancel);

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

QString SearchBar::text() const { return m_field->text(); }
void SearchBar::setText(const QString &text) { m_field->setText(text); }
QString SearchBar::placeholder() const { return m_field->placeholder(); }
void SearchBar::setPlaceholder(const QString &placeholder) { m_field->setPlaceholder(placeholder); }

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
