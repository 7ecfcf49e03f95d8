/*
 * Lays a dimming layer over a window with a small panel in its middle, and passes the user's
 * choice on to a delegate. The constructor builds the panel at fixed coordinates, then shows and
 * raises the layer; later resizes only move the panel. sendClick and cancelClick leave the card
 * open, and it goes away when removeFromWindow is called. The delegate is a plain pointer, so it
 * must outlive the card or be reset through setDelegate.
 */
#include "UrlShareViewController.h"

#include "URLShareViewDelegate.h"

#include "Image/CacheImageView.h"
#include "Profession/Public/PelmoURLModel.h"
#include "UIKit/QVRScreen.h"

#include "ui/ImageView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The size is applied in pixels. An empty colour leaves the label its inherited one.
QLabel *label(QWidget *parent, const QString &text, int pointSize, const QString &color)
{
    auto *out = new QLabel(text, parent);
    QFont font = out->font();
    font.setPixelSize(pointSize);
    out->setFont(font);
    out->setWordWrap(true);
    out->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (!color.isEmpty())
        out->setStyleSheet(QStringLiteral("color:%1;").arg(color));
    return out;
}

QPushButton *flatButton(QWidget *parent, const QString &title, const QString &color)
{
    auto *out = new QPushButton(title, parent);
    out->setFlat(true);
    out->setCursor(Qt::PointingHandCursor);
    out->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:%1;font-size:17px;}").arg(color));
    return out;
}

QWidget *divider(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setAutoFillBackground(true);
    line->setStyleSheet(QStringLiteral("background:#D9D9D9;"));
    return line;
}

}  // namespace

UrlShareViewController::UrlShareViewController(const std::shared_ptr<PelmoURLModel> &link, QWidget *window)
    : QWidget(window ? window : QVRScreen::keyWindow()), m_link(link)
{
    setObjectName(QStringLiteral("UrlShareViewController"));
    m_shareView = new QWidget(this);
    m_shareView->setObjectName(QStringLiteral("shareView"));
    m_shareView->setAttribute(Qt::WA_StyledBackground);
    // The selector names the panel itself, so its labels and buttons do not pick up the background
    // and the rounded corners.
    m_shareView->setStyleSheet(QStringLiteral("#shareView{background:#FAFAFA;border-radius:4px;}"));
    // The width is settled once, here: layoutPanel moves the panel but never resizes it. Without a
    // parent, 375 is assumed, which gives 310.
    const int w = panelWidth(parentWidget() ? parentWidget()->width() : 375);
    m_shareView->resize(w, kPanelHeight);

    auto *title = label(m_shareView, link ? link->title : QString(), 17, QString());
    title->setObjectName(QStringLiteral("title"));
    title->setGeometry(20, 25, w - 40, 45);
    auto *picture = new ImageView(m_shareView);
    picture->setGeometry(20, 25 + 45 + 18, 55, 55);
    if (link && !link->image.isEmpty())
        CacheImageView::setImageWithURL(picture, link->image);
    auto *summary = label(m_shareView, link ? link->content : QString(), 14, QStringLiteral("#353535"));
    summary->setGeometry(83, 25 + 45 + 25, w - 103, 40);
    // The rows add up from the top: 25 + 45 + 18 + 55 + 10 puts the note at 153, 153 + 36 + 15
    // puts the buttons at 204, and their 55 end at 259, which is kPanelHeight. Changing one row
    // means changing that constant too.
    const int noteY = 25 + 45 + 18 + 55 + 10;
    m_textMessage = new QPlainTextEdit(m_shareView);
    m_textMessage->setObjectName(QStringLiteral("textMessage"));
    m_textMessage->setGeometry(20, noteY, w - 40, 36);
    m_textMessage->setStyleSheet(
        QStringLiteral("QPlainTextEdit{font-size:17px;border:1px solid rgba(181,181,181,128);background:white;}"));
    m_tipButton = flatButton(m_shareView, kHint, QStringLiteral("#B5B5B5"));
    m_tipButton->setStyleSheet(QStringLiteral(
        "QPushButton{border:none;background:transparent;color:#B5B5B5;font-size:14px;text-align:left;padding-left:6px;}"));
    // The hint covers the note field exactly and lies above it, being created later, so the first
    // click lands on the hint and not in the field.
    m_tipButton->setGeometry(m_textMessage->geometry());
    connect(m_tipButton, &QPushButton::clicked, this, [this] { textBtnClick(); });
    const int buttonsY = noteY + 36 + 15;
    divider(m_shareView)->setGeometry(0, buttonsY, w, 1);
    auto *cancel = flatButton(m_shareView, QStringLiteral("取消"), QStringLiteral("#353535"));
    cancel->setObjectName(QStringLiteral("cancel"));
    // Each panelWidth result is even, so the two halves fill the panel without a gap: 310 gives
    // 155 and 155.
    cancel->setGeometry(0, buttonsY, w / 2, 55);
    connect(cancel, &QPushButton::clicked, this, [this] { cancelClick(); });
    divider(m_shareView)->setGeometry(w / 2, buttonsY, 1, 55);
    auto *send = flatButton(m_shareView, QStringLiteral("发送"), QStringLiteral("#44ADFF"));
    send->setObjectName(QStringLiteral("send"));
    send->setGeometry(w / 2, buttonsY, w / 2, 55);
    connect(send, &QPushButton::clicked, this, [this] { sendClick(); });

    if (parentWidget())
        setGeometry(parentWidget()->rect());
    layoutPanel();
    // A child added to a window that is already visible stays hidden until it is shown; raise then
    // puts it above its siblings.
    show();
    raise();
}

int UrlShareViewController::panelWidth(int screenWidth)
{
    // Only exact widths match; 390, for one, gets the default 300.
    switch (screenWidth) {
    case 320:
        return 280;
    case 375:
        return 310;
    case 414:
        return 320;
    default:
        return 300;
    }
}

void UrlShareViewController::sendClick()
{
    // The note is passed on even when empty, and the delegate decides what to do with it. Without
    // a delegate the click has no effect.
    if (m_delegate)
        m_delegate->shareViewSendURL(this, m_link, m_textMessage->toPlainText());
}

void UrlShareViewController::cancelClick()
{
    if (m_delegate)
        m_delegate->shareViewCancelSend(this);
}

void UrlShareViewController::textBtnClick()
{
    // The hint goes for good, even when the note is emptied again.
    if (m_tipButton)
        m_tipButton->deleteLater();
    m_tipButton = nullptr;
    m_textMessage->setFocus();
}

void UrlShareViewController::cancelText1()
{
    m_textMessage->clearFocus();
    layoutPanel();
}

void UrlShareViewController::removeFromWindow()
{
    // The card vanishes at once but is deleted later, because the delegate may call this while
    // sendClick or cancelClick is still running.
    hide();
    deleteLater();
}

void UrlShareViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPanel();
}

void UrlShareViewController::mousePressEvent(QMouseEvent *event)
{
    cancelText1();
    // Accepting the press keeps it from reaching the window underneath.
    event->accept();
}

void UrlShareViewController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // int(255 * 0.7) is 178, so the window still shows through.
    painter.fillRect(rect(), QColor(0, 0, 0, int(255 * 0.7)));
}

void UrlShareViewController::layoutPanel()
{
    // With a width of 375 and a panel of 310, the left edge is 65 / 2 = 32.
    if (m_shareView)
        m_shareView->move((width() - m_shareView->width()) / 2, (height() - kPanelHeight) / 2);
}
