#include "CRMNavSearchBar.h"

#include "CRMDropMenuView.h"
#include "CRMNavSearchBarDelegate.h"

#include "UIKit/QVRScreen.h"

#include "ui/Button.h"
#include "ui/TextField.h"
#include "ui/Window.h"

#include <QEvent>

CRMNavSearchBar::CRMNavSearchBar(QWidget *parent)
    : QWidget(parent),
      m_textField(new TextField(this)),
      m_btnDownDrop(new Button(QStringLiteral("默认条件"), this)),
      m_btnCancel(new Button(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("CRMNavSearchBar"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF7, 0xF7, 0xF7));
    setPalette(palette);
    m_textField->setObjectName(QStringLiteral("textField"));
    m_btnDownDrop->setObjectName(QStringLiteral("btnDownDrop"));
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnDownDrop->setTitleColor(QColor(0x33, 0x33, 0x33));
    m_btnCancel->setTitleColor(QColor(0x27, 0x84, 0xCD));
    m_btnDownDrop->setAction([this] { btnDropDownClick(); });
    m_btnCancel->setAction([this] { btnCancelClick(); });
    m_textField->setReturnHandler([this] { textFieldDidSearch(); });
    m_textField->setTextChangedHandler([this](const QString &text) {
        if (m_delegate)
            m_delegate->searchBarTextDidChange(this, text);
    });
    m_textField->setEditingBeganHandler([this] {
        if (m_delegate)
            m_delegate->searchBarTextDidBeginEditing(this);
    });
    m_textField->setEditingEndedHandler([this] {
        if (m_delegate)
            m_delegate->searchBarTextDidEndEditing(this);
    });
    m_textField->installEventFilter(this);
    resize(QVRScreen::width(), kHeight);
}

CRMNavSearchBar::~CRMNavSearchBar() = default;

CRMNavSearchBar *CRMNavSearchBar::newSearchBar(const QString &condition)
{
    auto *bar = new CRMNavSearchBar();
    bar->initBar(condition);
    bar->setGeometry(0, 20, QVRScreen::width(), kHeight);
    return bar;
}

void CRMNavSearchBar::initBar(const QString &condition)
{
    if (!condition.isEmpty()) {
        m_searchCondition = condition;
        m_textField->setPlaceholder(QStringLiteral("按客户/联系人"));
        m_btnDownDrop->setTitle(condition);
    } else {
        m_searchCondition = QString();
        m_btnDownDrop->setTitle(QStringLiteral("默认条件"));
    }
}

bool CRMNavSearchBar::becomeFirstResponder()
{
    if (m_delegate && !m_delegate->searchBarShouldBeginEditing(this))
        return false;
    return m_textField->becomeFirstResponder();
}

void CRMNavSearchBar::resignFirstResponder()
{
    m_textField->resignFirstResponder();
}

bool CRMNavSearchBar::eventFilter(QObject *watched, QEvent *event)
{
    // The owner may keep the field from taking or giving up the focus.
    if (watched == m_textField && m_delegate) {
        if (event->type() == QEvent::FocusIn && !m_textField->hasFocus() && !m_delegate->searchBarShouldBeginEditing(this))
            return true;
        if (event->type() == QEvent::FocusOut && !m_delegate->searchBarShouldEndEditing(this))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CRMNavSearchBar::btnCancelClick()
{
    if (m_delegate)
        m_delegate->searchBarCancelButtonClicked(this);
}

void CRMNavSearchBar::textFieldDidSearch()
{
    if (m_delegate)
        m_delegate->searchBarSearchButtonClicked(this);
}

void CRMNavSearchBar::btnDropDownClick()
{
    const QStringList titles = m_delegate ? m_delegate->searchBarDropTitles(this) : QStringList();
    if (titles.size() < 2)
        return;
    QWidget *host = Window::keyWindow() ? static_cast<QWidget *>(Window::keyWindow()) : window();
    // The arrow points at the button, the box hangs below it.
    const QRect anchor(m_btnDownDrop->mapTo(host, QPoint(0, 0)), m_btnDownDrop->size());
    QPointer<CRMNavSearchBar> self(this);
    auto *menu = new CRMDropMenuView(titles, anchor, [self](const QString &title) {
        if (self)
            self->menuItemClick(title);
    });
    menu->show(host);
}

void CRMNavSearchBar::menuItemClick(const QString &title)
{
    m_textField->setPlaceholder(QStringLiteral("按%1").arg(title));
    const QString condition = title == QStringLiteral("客户/联系人") ? QStringLiteral("客户") : title;
    m_searchCondition = condition;
    m_textField->clear();
    m_btnDownDrop->setTitle(condition);
    if (m_delegate)
        m_delegate->searchBarConditionChange(this, condition);
    if (!becomeFirstResponder())
        resignFirstResponder();
    resizeEvent(nullptr);
}

void CRMNavSearchBar::resizeEvent(QResizeEvent *)
{
    const int w = width();
    const int h = height();
    // The two keys keep their designed widths (70 and 50) until a title
    // grown at the chosen size needs more; the field takes what is left.
    const int dropWidth = qMax(70, m_btnDownDrop->sizeHint().width());
    const int cancelWidth = qMax(50, m_btnCancel->sizeHint().width());
    m_btnDownDrop->setGeometry(6, 0, dropWidth, h);
    m_btnCancel->setGeometry(w - 4 - cancelWidth, 0, cancelWidth, h);
    const int fieldLeft = 6 + dropWidth + 4;
    m_textField->setGeometry(fieldLeft, 7, qMax(0, w - 8 - cancelWidth - fieldLeft), h - 14);
}
