#include "CLAlertView.h"

#include "UIKit/SettingColor.h"
#include "foundation/Log.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <cmath>

namespace {

QColor alertRgb(quint32 value)
{
    return SettingColor::colorWithIntegerValue(value, 1.0);
}

QSize alertScreenSize()
{
    if (Window *window = Window::keyWindow())
        return window->size();
    return QSize(Window::kPhoneWidth, Window::kPhoneHeight);
}

// The header's picture: small light dots over the accent colour.
QPixmap headerPicture(int width, int height)
{
    QPixmap pixmap(qMax(1, width), height);
    pixmap.fill(alertRgb(CLAlertView::kAccentColor));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    for (int y = 4; y < height; y += 8)
        for (int x = (y / 8) % 2 ? 8 : 4; x < width; x += 8)
            p.drawEllipse(QPointF(x, y), 1.2, 1.2);
    return pixmap;
}

// Height of the changes text at a width, with the contents label's spacing
// (4 points between lines, 1 after each paragraph).
qreal measureContents(const QString &text, int width)
{
    if (text.isEmpty())
        return 0;
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(UIStyle::font(14));
    document.setPlainText(text);
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(4, QTextBlockFormat::LineDistanceHeight);
    format.setBottomMargin(1);
    cursor.mergeBlockFormat(format);
    document.setTextWidth(width);
    return std::ceil(document.size().height());
}

}  // namespace

CLAlertView::CLAlertView(const QString &title, const QString &text, const QString &defaultBtn, const QString &cancelBtn,
                         ButtonBlock defaultBtnBlock, ButtonBlock cancelBtnBlock)
    : OverlayView(nullptr),
      m_title(title),
      m_text(text),
      m_defaultBtn(defaultBtn),
      m_cancelBtn(cancelBtn),
      m_defaultBtnBlock(std::move(defaultBtnBlock)),
      m_cancelBtnBlock(std::move(cancelBtnBlock))
{
    setupUI();
}

void CLAlertView::setupUI()
{
    m_screen = alertScreenSize();
    setDimColor(QColor(0, 0, 0, 128));
    resize(m_screen);
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    m_contentView->setAttribute(Qt::WA_StyledBackground);
    m_contentView->setStyleSheet(QStringLiteral("#contentView { background: white; border-radius: 5px; }"));
    m_bgScrollView = new ScrollView(m_contentView);
    m_bgScrollView->setShowsScrollIndicators(false);
    m_bgScrollView->setFrameShape(QFrame::NoFrame);
}

void CLAlertView::setLabelWith(const QString &text, quint32 textColor, qint64 textFont, Label *label)
{
    label->setText(text);
    label->setTextColor(alertRgb(textColor));
    label->setTextFont(UIStyle::font(qreal(textFont)));
}

void CLAlertView::alertViewWithTitle(const QString &title, const QString &text, const QString &defaultBtn,
                                     const QString &cancelBtn)
{
    const int W = m_screen.width();
    const int H = m_screen.height();
    const qreal pw = 0.85625 * W;
    const qreal sw = pw - 30;

    auto *header = new Label(m_contentView);
    header->setGeometry(0, 0, int(pw), 49);
    header->setPixmap(headerPicture(int(pw), 49));
    auto *titleLabel = new Label(m_contentView);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setGeometry(15, 15, int(pw - 30), 20);
    setLabelWith(title, 0xFFFFFF, 16, titleLabel);
    titleLabel->setTextFont(UIStyle::font(16, true));
    titleLabel->setTextAlignment(Qt::AlignCenter);

    m_bgScrollView->setGeometry(15, 49, int(sw), 100);
    QWidget *body = m_bgScrollView->contentView();
    auto addBodyLabel = [&](const QString &labelText, quint32 color, int y) {
        auto *label = new Label(body);
        label->setGeometry(0, y, int(sw), 15);
        setLabelWith(labelText, color, 14, label);
        label->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    };
    addBodyLabel(QStringLiteral("最新版本号：%1").arg(m_upDataVersion), 0x808080, 12)->setObjectName(QStringLiteral("versionLabel"));
    addBodyLabel(QStringLiteral("新版本大小：%1MB").arg(m_upDataSize), 0x808080, 33)->setObjectName(QStringLiteral("sizeLabel"));
    addBodyLabel(QStringLiteral("更新内容:"), 0x404040, 60);

    const qreal h = measureContents(text, int(sw));
    m_contentsLabel = new Label(body);
    m_contentsLabel->setObjectName(QStringLiteral("contentsLabel"));
    m_contentsLabel->setNumberOfLines(0);
    m_contentsLabel->setWordWrap(true);
    m_contentsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setLabelWith(text, 0x808080, 14, m_contentsLabel);
    m_contentsLabel->setGeometry(0, 81, int(sw), int(h));
    m_bgScrollView->setContentSize(QSize(int(sw), int(h + 110)));
    const qreal bodyHeight = h < H - 320 ? h + 110 : H - 250;
    m_bgScrollView->setGeometry(15, 49, int(sw), int(bodyHeight));

    const qreal t = 49 + bodyHeight + 15;
    auto makeButton = [&](const QString &buttonTitle, bool filled) {
        auto *button = new Button(buttonTitle, m_contentView);
        button->setTitleFont(UIStyle::font(15));
        button->setTitleColor(filled ? QColor(Qt::white) : alertRgb(kAccentColor));
        button->setBorder(alertRgb(kAccentColor), 1);
        button->setCornerRadius(3);
        if (filled)
            button->setBackgroundColor(alertRgb(kAccentColor));
        return button;
    };
    if (!cancelBtn.isEmpty()) {
        m_coercivenessUpgrade = false;
        const qreal bw = (pw - 45) / 2;
        m_cancelButton = makeButton(cancelBtn, false);
        m_cancelButton->setGeometry(15, int(t), int(bw), 40);
        m_cancelButton->setAction([this] { cancelButtonClicked(m_cancelButton); });
        m_defaultButton = makeButton(defaultBtn, true);
        m_defaultButton->setGeometry(int(15 + bw + 15), int(t), int(bw), 40);
    } else {
        m_coercivenessUpgrade = true;
        m_defaultButton = makeButton(defaultBtn, true);
        m_defaultButton->setGeometry(15, int(t), int(pw - 30), 40);
    }
    m_defaultButton->setAction([this] { defaultBtnClicked(m_defaultButton); });

    m_contentView->resize(int(pw), int(t + 40 + 17));
    layoutContent();
    Log::debug(QStringLiteral("contentView === %1x%2").arg(m_contentView->width()).arg(m_contentView->height()));
}

void CLAlertView::layoutContent()
{
    if (!m_contentView || !m_laidOut)
        return;
    // Centred on the prompt (the panel is 0.85625 of the screen wide).
    const int x = int(width() / 2.0 - 0.428125 * m_screen.width());
    const int y = int(height() / 2.0 - (m_contentView->height() - 17) / 2.0);
    m_contentView->move(x, y);
}

void CLAlertView::show(QWidget *host)
{
    if (!m_laidOut) {
        m_laidOut = true;
        alertViewWithTitle(m_title, m_text, m_defaultBtn, m_cancelBtn);
    }
    // Until the timer fires the pending call holds the prompt.
    QPointer<QWidget> target = host;
    QTimer::singleShot(kShowMilliseconds, this, [this, target, explicitHost = host != nullptr] {
        QWidget *window = explicitHost ? target.data() : OverlayView::defaultHost();
        if (!window) {
            Log::warning(QStringLiteral("CLAlertView: no window to show the prompt in"));
            deleteLater();
            return;
        }
        attach(window);
        QWidget::show();
        raise();
    });
}

void CLAlertView::remove()
{
    if (m_removing)
        return;
    m_removing = true;
    QTimer::singleShot(kRemoveMilliseconds, this, [this] {
        hide();
        deleteLater();
    });
}

void CLAlertView::cancelButtonClicked(Button *button)
{
    if (m_removing)
        return;
    if (m_cancelBtnBlock)
        m_cancelBtnBlock(button);
    remove();
}

void CLAlertView::defaultBtnClicked(Button *button)
{
    if (m_removing)
        return;
    if (m_defaultBtnBlock)
        m_defaultBtnBlock(button);
    if (!m_coercivenessUpgrade)
        remove();
}
