/*
 * Builds a menu row whose mark lies behind the title and image. Layout fits the mark and title to
 * the row and centres the image vertically; the image's horizontal place is left to the table's
 * data source, which knows the text.
 */
#include "QVRTopPupopTableViewCell.h"

#include "QVRTopPupopTableViewController.h"

#include "UIKit/SettingColor.h"
#include "utils/ChosenFontScale.h"

#include "ui/ImageView.h"
#include "ui/Label.h"

// The identifier must match the one cellForRow dequeues with, or rows would not be reused.
QVRTopPupopTableViewCell::QVRTopPupopTableViewCell(QWidget *parent)
    : TableViewCell(CellStyle::Default, QStringLiteral("cell"), parent)
    , m_titleLabel(new Label(contentView()))
    , m_backView(new QWidget(contentView()))
    , m_image(new ImageView(contentView()))
{
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    // A palette fill loses to the program's style sheet (the chosen row came
    // out white under white text): the mark is styled itself.
    m_backView->setObjectName(QStringLiteral("popupSelectedMark"));
    m_backView->setAttribute(Qt::WA_StyledBackground);
    m_backView->setStyleSheet(QStringLiteral("#popupSelectedMark{background-color:%1;}")
                                  .arg(SettingColor::colorWithIntegerValue(0x1A1C1D, 1.0).name()));
    // Created after the title label, the mark would otherwise cover the text.
    m_backView->lower();
    m_titleLabel->setTextColor(Qt::white);
    takeChosenSize();
    m_titleLabel->setGeometry(10, 0, 100, 35);
    m_image->setGeometry(0, 10, 15, 15);
    m_image->setContentMode(ImageView::ContentMode::AspectFit);
}

void QVRTopPupopTableViewCell::takeChosenSize()
{
    QFont font;
    font.setPixelSize(ChosenFontScale::rounded(QVRTopPupopTableViewController::kTitlePoints));
    // Reused rows call this again, so an unchanged font is not set twice.
    if (font != m_titleLabel->font())
        m_titleLabel->setTextFont(font);
}

void QVRTopPupopTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    m_backView->setGeometry(contentView()->rect());
    QRect title = m_titleLabel->geometry();
    title.setHeight(contentView()->height());
    // Content 140 wide leaves 140 - 10 - 5 = 125 for the title.
    title.setWidth(qMax(0, contentView()->width() - title.x() - 5));
    m_titleLabel->setGeometry(title);
    QRect image = m_image->geometry();
    image.moveTop((contentView()->height() - image.height()) / 2);
    m_image->setGeometry(image);
}
