#include "WeiboToolBar.h"

#include "Core/Storage/PelmoBaseStorageKeyModel.h"
#include "component/text/TextDraftStorage.h"

#include "UIKit/QVRTextView.h"

#include "ui/Button.h"

#include <QEvent>
#include <QPalette>

namespace {
constexpr int kButton = 44;
}  // namespace

WeiboToolBar *WeiboToolBar::newToolBar()
{
    return new WeiboToolBar();
}

WeiboToolBar::WeiboToolBar(QWidget *parent)
    : QWidget(parent), m_textView(new QVRTextView(this)), m_at(new Button(QStringLiteral("@"), this)),
      m_send(new Button(QStringLiteral("发送"), this))
{
    setObjectName(QStringLiteral("WeiboToolBar"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));
    setPalette(palette);
    m_textView->setObjectName(QStringLiteral("replyText"));
    m_at->setObjectName(QStringLiteral("atButton"));
    m_send->setObjectName(QStringLiteral("sendButton"));
    m_send->setEnabled(false);
    QPointer<WeiboToolBar> self(this);
    m_at->setAction([self] {
        if (self && self->m_delegate)
            self->m_delegate->weiboToolBarAtButtonClickBlock(self);
    });
    m_send->setAction([self] {
        if (self)
            self->send();
    });
    connect(m_textView, &QTextEdit::textChanged, this, &WeiboToolBar::textChanged);
    hide();
}

WeiboToolBar::~WeiboToolBar()
{
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
}

QString WeiboToolBar::text() const
{
    return m_textView->toPlainText();
}

void WeiboToolBar::showInView(QWidget *view, const QString &placeString,
                              const std::shared_ptr<PelmoBaseStorageKeyModel> &key, SendCallback sendCallback)
{
    if (!view)
        return;
    if (parentWidget() && parentWidget() != view)
        parentWidget()->removeEventFilter(this);
    setParent(view);
    view->installEventFilter(this);
    m_key = key;
    m_keyText = key ? TextDraftStorage::prepareKey(*key, 0) : QString();
    m_sendCallback = std::move(sendCallback);
    m_restoring = true;
    m_textView->setPlainText(m_keyText.isEmpty() ? QString() : TextDraftStorage::load(m_keyText).value_or(QString()));
    m_restoring = false;
    m_send->setEnabled(!text().isEmpty());
    m_textView->setPlaceholder(placeString);
    m_showing = true;
    place();
    show();
    raise();
    m_textView->setFocus();
    QTextCursor cursor = m_textView->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_textView->setTextCursor(cursor);
}

void WeiboToolBar::hideWithAnimation(bool animated)
{
    Q_UNUSED(animated)
    if (!m_showing)
        return;
    m_showing = false;
    m_textView->clearFocus();
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    hide();
}

void WeiboToolBar::send()
{
    if (text().isEmpty())
        return;
    // Sent text is no draft: later edits (until the bar opens again) are
    // not saved under this key.
    if (!m_keyText.isEmpty())
        TextDraftStorage::clear(m_keyText);
    m_keyText.clear();
    hideWithAnimation(true);
    const SendCallback callback = m_sendCallback;
    if (callback)
        callback();
}

void WeiboToolBar::textChanged()
{
    m_send->setEnabled(!text().isEmpty());
    if (m_restoring)
        return;
    if (!m_keyText.isEmpty())
        TextDraftStorage::save(m_keyText, text());
    if (m_delegate)
        m_delegate->weiboToolBarTextDidChange(this, text());
}

void WeiboToolBar::place()
{
    if (QWidget *host = parentWidget())
        setGeometry(0, host->height() - kHeight, host->width(), kHeight);
}

bool WeiboToolBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void WeiboToolBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    m_at->setGeometry(0, (height() - kButton) / 2, kButton, kButton);
    m_send->setGeometry(w - 60, (height() - kButton) / 2, 56, kButton);
    m_textView->setGeometry(kButton, 6, qMax(0, w - kButton - 64), height() - 12);
}
