/*
 * Shows one caption and value pair, and predicts the height the value needs before a cell exists.
 * calculate() and layoutSubviews() both rely on valueWidth(), and the labels use the same
 * valueFont() that is measured, so text wraps on screen as it was measured. Change width, font or
 * padding for both sides together, or values get clipped.
 */
#include "WalletColumnCell.h"

#include "UIKit/QVRScreen.h"

#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QFontMetricsF>
#include <QHash>
#include <QtMath>

#include <utility>

namespace {
constexpr qsizetype kHeightCacheSize = 4096;
}

WalletColumnCell::WalletColumnCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRNoneSeparatorCell(CellStyle::Default, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::white);
    m_leftL = new Label(contentView());
    m_leftL->setTextFont(valueFont());
    m_leftL->setTextColor(QColor(0x99, 0x99, 0x99));
    m_leftL->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_rightL = new Label(contentView());
    m_rightL->setTextFont(valueFont());
    m_rightL->setTextColor(QColor(0x33, 0x33, 0x33));
    m_rightL->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_rightL->setNumberOfLines(0);
}

QFont WalletColumnCell::valueFont()
{
    static const QFont font = UIStyle::font(16);
    return font;
}

int WalletColumnCell::valueWidth(int leftWidth)
{
    // The value's right edge stays put whatever the caption width: on a 375-point screen a caption
    // of 83 leaves 227 and one of 115 leaves 195, and both end at 325.
    return QVRScreen::width() - 30 - 118 - (leftWidth - kNarrowCaption);
}

float WalletColumnCell::calculate(const QString &text, int leftWidth)
{
    if (text.isEmpty())
        return 8;
    // Notices repeat most of their values (banks, reasons, dates): heights
    // are kept per width and text. Main thread only, like the list.
    static QHash<std::pair<int, QString>, float> cache;
    const int width = valueWidth(leftWidth);
    // Keyed by the resulting width rather than the caption width, so a changed screen width cannot
    // return an old height.
    const std::pair<int, QString> key(width, text);
    if (const auto it = cache.constFind(key); it != cache.cend())
        return it.value();
    static const QFontMetricsF metrics(valueFont());
    // Heights are whole points: a text height of 18.4 gives 4 + 19 + 4 = 27.
    float height = 0;
    // Most values fit one line: measuring the advance is far cheaper than
    // laying out a wrapped box.
    if (!text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) <= width)
        height = float(4 + qCeil(metrics.height()) + 4);
    else
        height = float(4 + qCeil(metrics.boundingRect(QRectF(0, 0, width, 100000), Qt::TextWordWrap, text).height()) + 4);
    // Dropping everything at the limit costs only time, since each height can be measured again.
    if (cache.size() >= kHeightCacheSize)
        cache.clear();
    cache.insert(key, height);
    return height;
}

void WalletColumnCell::setLeftWidth(int width)
{
    m_leftWidth = width;
    layoutSubviews();
}

void WalletColumnCell::configuration(const QString &caption, const QString &value, int leftWidth)
{
    m_leftL->setText(caption);
    m_rightL->setText(value);
    setLeftWidth(leftWidth);
}

void WalletColumnCell::layoutSubviews()
{
    QVRNoneSeparatorCell::layoutSubviews();
    const int height = contentView()->height();
    // The 4-point top and the 8 taken off mirror the padding in calculate(): a 27-point row leaves
    // 19 for text.
    m_leftL->setGeometry(15, 4, m_leftWidth, qMax(0, height - 8));
    m_rightL->setGeometry(15 + m_leftWidth, 4, valueWidth(m_leftWidth), qMax(0, height - 8));
}
