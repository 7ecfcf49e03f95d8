/*
 * Stacks a translucent veil and a label over the whole widget and keeps both at its size through
 * resizeEvent.
 */
#include "QVRBaseProgressView.h"

#include <QLabel>
#include <QResizeEvent>

QVRBaseProgressView::QVRBaseProgressView(qreal width, qreal height, QWidget *parent) : QWidget(parent)
{
    setGeometry(0, 0, qRound(width), qRound(height));
    m_veil = new QWidget(this);
    m_veil->setAutoFillBackground(true);
    QPalette veil = m_veil->palette();
    // An alpha of 0.2 * 255 = 51 lets the content show through.
    veil.setColor(QPalette::Window, QColor(0, 0, 0, qRound(0.2 * 255)));
    m_veil->setPalette(veil);
    m_veil->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Created after the veil, so it is stacked above it.
    m_progressLabel = new QLabel(this);
    QFont font = m_progressLabel->font();
    font.setPixelSize(14);
    m_progressLabel->setFont(font);
    m_progressLabel->setAlignment(Qt::AlignCenter);
    m_progressLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // A hidden widget gets its resize event only when shown, so both are sized here too.
    m_veil->setGeometry(rect());
    m_progressLabel->setGeometry(rect());
}

void QVRBaseProgressView::setProgress(float progress)
{
    Q_UNUSED(progress)
}

void QVRBaseProgressView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_veil->setGeometry(rect());
    m_progressLabel->setGeometry(rect());
}
