/*
 * Covers the progress view with a centred label and writes each reported fraction into it as a
 * percentage.
 */
#include "QVRPercentProgressView.h"

#include <QLabel>
#include <cmath>

QVRPercentProgressView::QVRPercentProgressView(qreal width, qreal height, QWidget *parent)
    : QVRBaseProgressView(width, height, parent)
{
    m_percentLabel = new QLabel(this);
    QFont font = m_percentLabel->font();
    font.setPixelSize(15);
    m_percentLabel->setFont(font);
    m_percentLabel->setAlignment(Qt::AlignCenter);
    m_percentLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_percentLabel->setGeometry(rect());
    m_percentLabel->raise();
}

void QVRPercentProgressView::setProgress(float progress)
{
    // 0.379 shows 37%, as the cast drops the rest. The cap comes before the cast because
    // converting a float beyond int's range is undefined; it does not stop at 100, so 1.5 shows
    // 150%.
    int percent = 0;
    // A fraction without a known total (NaN or infinite) shows 0%.
    if (progress > 0 && std::isfinite(progress))
        percent = static_cast<int>(std::min(progress * 100.0f, 1.0e6f));
    m_percentLabel->setText(QStringLiteral("%1%").arg(percent));
}

void QVRPercentProgressView::resizeEvent(QResizeEvent *event)
{
    QVRBaseProgressView::resizeEvent(event);
    m_percentLabel->setGeometry(rect());
}
