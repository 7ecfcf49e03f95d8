/*
 * Draws an unread mark as a picture with a centred label on top. setBadgeValue chooses visibility,
 * picture, size and text from the value and the badge's type, then fixes the geometry. Showing and
 * hiding both pass through the setVisible override, which keeps a parentless badge hidden.
 */
#include "BadgeView.h"

#include "Core/Screens/PelmoImage.h"

#include "ui/Label.h"

#include <QResizeEvent>

namespace {
QFont systemFont(int size, bool bold)
{
    QFont font;
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}
}  // namespace

BadgeView *BadgeView::initWithPosition(const QPoint &position, QWidget *parent)
{
    return new BadgeView(position, AtPosition, parent);
}

BadgeView *BadgeView::initWithLayoutOrigin(const QPoint &origin, QWidget *parent)
{
    return new BadgeView(origin, FromLayout, parent);
}

BadgeView::BadgeView(const QPoint &origin, int type, QWidget *parent)
    : ImageView(parent), m_badgeLabel(new Label(this)), m_type(type)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Clicks go through to the tab or row beneath the badge.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setContentMode(ContentMode::ScaleToFill);
    setGeometry(QRect(origin, QSize(22, 22)));
    m_badgeLabel->setGeometry(0, 0, 22, 22);
    m_badgeLabel->setTextAlignment(Qt::AlignCenter);
    m_badgeLabel->setTextColor(Qt::white);
    m_badgeLabel->setTextFont(systemFont(12, true));
    m_badgeLabel->setAttribute(Qt::WA_TranslucentBackground);
}

QString BadgeView::backgroundImageName() const
{
    return PelmoImage::imageName(this);
}

void BadgeView::showImage(const QString &name)
{
    setImage(PelmoImage::imageNamed(name));
    PelmoImage::setImageName(this, name);
}

void BadgeView::setVisible(bool visible)
{
    ImageView::setVisible(visible && parentWidget());
}

void BadgeView::setBadgeValue(int value)
{
    m_badgeValue = value;
    // The top-left corner stays fixed while the size changes, so a dot of 11 sits in the corner of
    // the former 22 box.
    const QPoint origin = geometry().topLeft();
    QSize size = geometry().size();
    // Set on every call because the "99+" branch shrinks the font to 11, which would otherwise
    // stay for the next number.
    m_badgeLabel->setTextFont(systemFont(12, false));

    if (value == 0) {
        hide();
    } else if (value == -1) {
        show();
        showImage(QStringLiteral("tab_unread_small_bg.png"));
        size = QSize(11, 11);
        m_badgeLabel->setText(QString());
    } else if (m_type != FromLayout && m_type != AtPosition) {
        // A type outside the enum keeps its present picture, size and text for anything but 0 and
        // -1.
        show();
    } else if (value >= 1 && value <= 99) {
        show();
        showImage(QStringLiteral("tab_unread_bg.png"));
        size = QSize(22, 22);
        m_badgeLabel->setText(QString::number(value));
        m_badgeLabel->resize(22, 22);
    } else if (m_type == FromLayout) {
        // Reached by 100 and above and by -2 and below, so both read "99+".
        show();
        showImage(QStringLiteral("tab_unread_bg.png"));
        size = QSize(22, 22);
        m_badgeLabel->setText(QStringLiteral("99+"));
        m_badgeLabel->setTextFont(systemFont(11, false));
        m_badgeLabel->resize(22, 22);
    } else {
        show();
        showImage(QStringLiteral("icontishi5.png"));
        size = QSize(22, 22);
        m_badgeLabel->setText(QString());
    }
    setGeometry(QRect(origin, size));
    // Has to follow the branches, as it replaces the picture they chose; the text stays.
    if (m_badgeType == 1 && value > 0)
        showImage(QStringLiteral("f_attach_count"));
    // Called directly because setGeometry brings no immediate resize event when the size is
    // unchanged or the badge is hidden.
    centreLabel();
}

void BadgeView::resizeEvent(QResizeEvent *event)
{
    ImageView::resizeEvent(event);
    centreLabel();
}

// Moves the label without resizing it. In a dot of 11 the centre is 5, so the 22-wide label starts
// at -5; its text is empty then.
void BadgeView::centreLabel()
{
    QRect frame = m_badgeLabel->geometry();
    // Same rounding on both sides: QRect's centre of a 22-point box is 10.
    frame.moveCenter(rect().center());
    m_badgeLabel->setGeometry(frame);
}
