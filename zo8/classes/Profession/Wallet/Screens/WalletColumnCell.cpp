#include "WalletColumnCell.h"

#include "UIKit/QVRScreen.h"

#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QFontMetricsF>
#include <QtMath>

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
    return QVRScreen::width() - 30 - 118 - (leftWidth - kNarrowCaption);
}

float WalletColumnCell::calculate(const QString &text, int leftWidth)
{
    if (text.isEmpty())
        return 8;
    static const QFontMetricsF metrics(valueFont());
    const int width = valueWidth(leftWidth);
    // Most values fit one line: measuring the advance is far cheaper than
    // laying out a wrapped box.
    if (!text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) <= width)
        return float(4 + qCeil(metrics.height()) + 4);
    const QRectF used = metrics.boundingRect(QRectF(0, 0, width, 100000), Qt::TextWordWrap, text);
    return float(4 + qCeil(used.height()) + 4);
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
    m_leftL->setGeometry(15, 4, m_leftWidth, qMax(0, height - 8));
    m_rightL->setGeometry(15 + m_leftWidth, 4, valueWidth(m_leftWidth), qMax(0, height - 8));
}
