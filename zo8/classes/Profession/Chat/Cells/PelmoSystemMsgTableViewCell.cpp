/*
 * Draws a centred notice line with an optional time header and works out the row's height before a
 * cell exists. configuration() measures the texts and keeps the backing sizes, and
 * layoutSubviews() turns those sizes into frames. calculate() repeats the text measurement on the
 * bare record, so its constants must stay in step with the layout.
 */
#include "PelmoSystemMsgTableViewCell.h"

#include "utils/ChosenFontScale.h"

#include "ChatCellImages.h"
#include "KDTalkBubbleView.h"
#include "KDTalkTableViewCell.h"

#include "Core/Model/PelmoDisplayDataProtocol.h"
#include "UIKit/QVRScreen.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "ui/ViewController.h"

#include <QFontMetricsF>
#include <QtMath>

namespace {
// The time header takes 34 points with its spacing, the line 18 besides its
// text (the backing 10 of them); the header grows with the chosen size.
int timeBackHeight()
{
    return ChosenFontScale::rounded(24);
}

int timeShare()
{
    // At the unscaled size this is 24 + 10 = 34: the header sits at 5 to 29 and the notice line
    // starts at 4 + 34 = 38.
    return timeBackHeight() + 10;
}

QFont lineFont()
{
    return ChosenFontScale::font(12);
}

QSizeF measure(const QString &text, const QFont &font)
{
    // Shared by the row and by calculate(), so the text wraps at the same width in both and the
    // heights agree.
    return KDTalkTableViewCell::plainTextSize(text, font, QSizeF(QVRScreen::width() - 80, 1000));
}

ImageView *backing(QWidget *parent)
{
    auto *view = new ImageView(parent);
    view->setImage(ChatCellImages::image(QStringLiteral("bg_huise.png")));
    view->setCornerRadius(5);
    return view;
}
}  // namespace

PelmoSystemMsgTableViewCell::PelmoSystemMsgTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRNoneSeparatorCell(CellStyle::Default, reuseIdentifier, parent)
{
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    m_timeBackView = backing(contentView());
    m_labelBackView = backing(contentView());
    m_timeLabel = new Label(contentView());
    m_timeLabel->setTextFont(lineFont());
    m_timeLabel->setTextColor(QColor(0x66, 0x66, 0x66));
    m_timeLabel->setTextAlignment(Qt::AlignCenter);
    m_label = new Label(contentView());
    m_label->setTextFont(lineFont());
    m_label->setTextColor(QColor(0x66, 0x66, 0x66));
    m_label->setTextAlignment(Qt::AlignCenter);
    m_label->setNumberOfLines(0);
}

ViewController *PelmoSystemMsgTableViewCell::containerViewController() const
{
    return m_container;
}

void PelmoSystemMsgTableViewCell::setContainerViewController(ViewController *screen)
{
    m_container = screen;
}

void PelmoSystemMsgTableViewCell::configuration(const std::shared_ptr<PelmoDisplayDataProtocol> &record)
{
    m_model = record;
    if (!record)
        return;
    const QString text = record->displayText();
    m_label->setText(text);
    const QSizeF size = measure(text, m_label->font());
    // The 10 extra points leave 5 on either side of the centred text, and likewise above and below
    // it.
    m_width = size.width() + 10;
    m_height = size.height() + 10;
    const bool showTime = record->shouldShowTime();
    m_timeLabel->setVisible(showTime);
    m_timeBackView->setVisible(showTime);
    if (showTime) {
        const QString time = QVRTimeUtil::getTimeStrStyle2(record->displayTime());
        m_timeLabel->setText(time);
        m_timeWidth = measure(time, m_timeLabel->font()).width() + 10;
    }
    layoutSubviews();
}

void PelmoSystemMsgTableViewCell::layoutSubviews()
{
    QVRNoneSeparatorCell::layoutSubviews();
    // Before the table has given the row a width the screen's width stands in, which keeps the
    // line centred instead of pushing it to a negative position.
    const int rowWidth = contentView()->width() > 0 ? contentView()->width() : QVRScreen::width();
    int top = 4;
    if (m_model && m_model->shouldShowTime()) {
        const QRect time(qRound((rowWidth - m_timeWidth) / 2), 5, qCeil(m_timeWidth), timeBackHeight());
        m_timeBackView->setGeometry(time);
        m_timeLabel->setGeometry(time);
        m_timeLabel->raise();
        top += timeShare();
    }
    const QRect line(qRound((rowWidth - m_width) / 2), top, qCeil(m_width), qCeil(m_height));
    m_labelBackView->setGeometry(line);
    m_label->setGeometry(line);
}

float PelmoSystemMsgTableViewCell::calculate(const PelmoDisplayDataProtocol &record)
{
    // The 18 is 4 above the line, 10 of backing and 4 below. A text 15 high gives a backing from 4
    // to 29 in a row of 33; with an unscaled time header the backing runs from 38 to 63 in a row
    // of 67.
    const float height = float(measure(record.displayText(), lineFont()).height()) + 18;
    return record.shouldShowTime() ? height + timeShare() : height;
}
