/*
 * Draws a rounded, coloured box with a centred text, and doubles as a group header with a name and
 * an arrow at its right. The owner sets the texts, the colours and the optional tap action; the
 * cell lays out its parts on resize and paints the stored fill colour itself. Whether a tap action
 * is set decides if a mouse release is used here or passed to the base class.
 */
#include "CRMClientScreeningCollectionViewCell.h"

#include "Core/Screens/PelmoImage.h"
#include "utils/ChosenFontScale.h"

#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

CRMClientScreeningCollectionViewCell::CRMClientScreeningCollectionViewCell(QWidget *parent)
    : CollectionViewCell(kIdentifier, parent),
      m_text(new Label(contentView())),
      m_name(new Label(contentView())),
      m_image(new ImageView(PelmoImage::imageNamed(QStringLiteral("arrow_right_normal")), contentView()))
{
    m_text->setObjectName(QStringLiteral("text"));
    m_name->setObjectName(QStringLiteral("name"));
    m_image->setObjectName(QStringLiteral("image"));
    m_text->setTextFont(ChosenFontScale::font(14));
    m_text->setTextAlignment(Qt::AlignCenter);
    m_name->setTextFont(ChosenFontScale::font(13));
    m_name->setTextColor(QColor(0xAA, 0xAA, 0xAA));
    m_name->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Taps on the name pass through to what lies under it, so the band's own release handler can
    // take them.
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Name and arrow stay hidden until a header asks for them, so plain options need no extra
    // set-up.
    m_name->hide();
    m_image->hide();
}

CRMClientScreeningCollectionViewCell::~CRMClientScreeningCollectionViewCell() = default;

void CRMClientScreeningCollectionViewCell::setChosen(bool chosen)
{
    setFillColor(chosen ? QColor(0x68, 0xBC, 0xFC) : QColor(0xEB, 0xEB, 0xEB));
    m_text->setTextColor(chosen ? QColor(Qt::white) : QColor(0x80, 0x80, 0x80));
}

void CRMClientScreeningCollectionViewCell::setFillColor(const QColor &color)
{
    // paintEvent reads this colour, so a repaint has to be requested for the change to show.
    m_fill = color;
    update();
}

void CRMClientScreeningCollectionViewCell::tap()
{
    if (m_tapped)
        m_tapped();
}

void CRMClientScreeningCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    const int w = width();
    const int h = height();
    // m_band is read here only and setBand starts no new layout, so it should be set before the
    // cell gets its size.
    if (m_band)
        m_text->setGeometry(5, 0, w, h);
    else
        m_text->setGeometry(0, 0, w, h);
    // The chosen follower's name grows with its text, left of the arrow.
    const int nameWidth = ChosenFontScale::rounded(100);
    // At the standard text size in a band 320 wide, the name spans 197 to 297 and the arrow 302 to
    // 311, which leaves 5 points between them.
    m_name->setGeometry(w - 23 - nameWidth, 0, nameWidth, h);
    m_image->setGeometry(w - 18, (h - 13) / 2, 9, 13);
}

void CRMClientScreeningCollectionViewCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 3, 3);
    painter.fillPath(path, m_fill);
}

void CRMClientScreeningCollectionViewCell::mouseReleaseEvent(QMouseEvent *event)
{
    // The position is relative to the cell, so a press that is dragged off and released outside
    // does not run the action. A cell without an action leaves the release to the base class.
    if (m_tapped && rect().contains(event->position().toPoint())) {
        tap();
        return;
    }
    CollectionViewCell::mouseReleaseEvent(event);
}
