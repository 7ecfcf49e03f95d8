/*
 * Shows a shared place as a fixed map picture with the address as a caption over its lower part.
 * Both rows build the picture once through a common helper and on each message only refresh the
 * frame, font and caption; they differ in the left margin alone. A tap asks the screen to open the
 * place.
 */
#include "KDTalkTableViewPlaceCell.h"

#include "ChatCellImages.h"
#include "KDTalkBubbleView.h"
#include "KDTalkTableCellDelegate.h"

#include "Core/Screens/PelmoImage.h"
#include "Profession/Message/Model/PelmoIMModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "utils/ChosenFontScale.h"
#include "ui/ViewController.h"

#include <QGraphicsOpacityEffect>

namespace {

Label *buildPlace(QWidget *bubble, int left, std::function<void(QWidget *)> addTap)
{
    auto *picture = new ImageView(bubble);
    picture->setGeometry(left, 6, 100, 100);
    picture->setImage(ChatCellImages::image(QStringLiteral("Talk_Cell_Loc@2x.png")));
    PelmoImage::setImageName(picture, QStringLiteral("Talk_Cell_Loc@2x.png"));
    picture->setCornerRadius(3);
    auto *label = new Label(picture);
    label->setTextAlignment(Qt::AlignCenter);
    label->setTextColor(Qt::white);
    label->setNumberOfLines(2);
    label->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 90);"));
    // The effect fades text and background together: 90 of 255 times 0.7 leaves the background
    // about a quarter opaque.
    auto *opacity = new QGraphicsOpacityEffect(label);
    opacity->setOpacity(0.7);
    label->setGraphicsEffect(opacity);
    // The caller registers the picture as its content and adds the tap through this callback. The
    // label is the picture's child and moves with it.
    addTap(picture);
    return label;
}

void showPlace(KDTalkTableViewCell *cell, Label *label, int left)
{
    // The frame is set before cell->layout(), which takes the bubble's size from the content.
    KDTalkTableViewCell::setFrame(cell->content(), QRect(left, 6, 100, 100));
    const auto place = cell->talkData()->address();
    // The caption's two lines grow up over the picture at a larger size.
    label->setTextFont(ChosenFontScale::font(12));
    // Without growth the caption is 40 high and starts at 60; a growth of 5 makes it 50 and starts
    // it at 50. From a growth of 30 it covers the whole picture and stops there.
    const int caption = qMin(100, 40 + 2 * ChosenFontScale::grown(0, 12.0));
    label->setGeometry(0, 100 - caption, 100, caption);
    label->setText(place ? place->addrDescription() : QString());
    cell->layout();
}

void lookPlace(KDTalkTableViewCell *cell)
{
    if (auto *screen = dynamic_cast<KDTalkTableCellDelegate *>(cell->controller()))
        screen->talkTableCellLookPlaceAction(cell, cell->talkData());
}

}  // namespace

KDTalkTableViewPlaceLeftCell::KDTalkTableViewPlaceLeftCell(const QString &reuseIdentifier, qint64 talkType,
                                                           QWidget *parent)
    : KDTalkTableViewLeftCell(reuseIdentifier, talkType, parent)
{
    m_placeLabel = buildPlace(backView(), 13, [this](QWidget *picture) {
        setContent(picture);
        addTap(picture, [this] { lookPlace(this); });
    });
}

void KDTalkTableViewPlaceLeftCell::configuration(const Message &message)
{
    KDTalkTableViewLeftCell::configuration(message);
    // showPlace reads the message through talkData(), so the base configuration comes first.
    if (message)
        showPlace(this, m_placeLabel, 14);
}

KDTalkTableViewPlaceRightCell::KDTalkTableViewPlaceRightCell(const QString &reuseIdentifier, QWidget *parent)
    : KDTalkTableViewRightCell(reuseIdentifier, parent)
{
    m_placeLabel = buildPlace(backView(), 6, [this](QWidget *picture) {
        setContent(picture);
        addTap(picture, [this] { lookPlace(this); });
    });
}

void KDTalkTableViewPlaceRightCell::configuration(const Message &message)
{
    KDTalkTableViewRightCell::configuration(message);
    if (message)
        showPlace(this, m_placeLabel, 6);
}
