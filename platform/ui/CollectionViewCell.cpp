/*
 * Holds one content widget stretched over the whole cell and paints a plain background behind it.
 * The setters only store a value and schedule a repaint, so the choice between the two colours is
 * made afresh in paintEvent from the current flags.
 */
#include "CollectionViewCell.h"

#include <QPainter>

CollectionViewCell::CollectionViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent), m_reuseIdentifier(reuseIdentifier)
{
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
}

void CollectionViewCell::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

void CollectionViewCell::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

void CollectionViewCell::setSelectedBackgroundColor(const QColor &color)
{
    m_selectedBackground = color;
    update();
}

// Clears the two flags alone: colours, index path and the widgets in the content view keep their
// old values.
void CollectionViewCell::prepareForReuse()
{
    m_selected = false;
    m_highlighted = false;
    update();
}

void CollectionViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_contentView->setGeometry(rect());
}

void CollectionViewCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if ((m_selected || m_highlighted) && m_selectedBackground.isValid())
        painter.fillRect(rect(), m_selectedBackground);
    else if (m_background.isValid())
        painter.fillRect(rect(), m_background);
}
