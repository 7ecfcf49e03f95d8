/*
 * Picks the tools a chat offers, builds a picture button and a caption for each, and turns a tap
 * into the matching delegate call. Position comes from the list order alone: build() stores an
 * item's index on its two widgets, and layOut() reads it back to get their frames from slotFor().
 * A new width therefore needs only layOut(), while a changed envelope switch shows only on a newly
 * built board.
 */
#include "FaceToolBoard.h"

#include "utils/ChosenFontScale.h"
#include "ui/UIStyle.h"

#include "FaceToolBar.h"
#include "FaceToolBarDelegate.h"
#include "InputBarImages.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "foundation/UserDefaults.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

// The optional tools shift those behind them: with neither, there are five items and Link has
// index 4, the first place of the second row; with both, there are seven and Link has index 6.
QList<FaceToolBoard::Item> FaceToolBoard::tools(unsigned from, bool envelopeOn)
{
    QList<Item> items;
    items.append({Image, QStringLiteral("图片"), QStringLiteral("pic_icon.png"), QStringLiteral("pic_icon_sel.png")});
    items.append({Video, QStringLiteral("视频"), QStringLiteral("vedio_icon.png"), QStringLiteral("vedio_icon_sel.png")});
    if (envelopeOn)
        items.append({Envelope, QStringLiteral("红包"), QStringLiteral("icon_hongbao.png"),
                      QStringLiteral("icon_hongbao_sel.png")});
    items.append({Place, QStringLiteral("位置"), QStringLiteral("place_icon.png"), QStringLiteral("place_icon_sel.png")});
    items.append({File, QStringLiteral("文件"), QStringLiteral("file_icon.png"), QStringLiteral("file_icon_sel.png")});
    if (from == 1)
        items.append(
            {ReadNotice, QStringLiteral("通告"), QStringLiteral("read_icon.png"), QStringLiteral("read_icon_sel.png")});
    items.append(
        {Link, QStringLiteral("链接"), QStringLiteral("pic_lianjie.png"), QStringLiteral("pic_lianjie_sel.png")});
    return items;
}

bool FaceToolBoard::envelopeSwitchOn()
{
    // The switch is kept per member id, and a value other than exactly "1" counts as off.
    const QString mid = PelmoMainModuleProtocol::currentMid();
    return UserDefaults::standardUserDefaults().stringForKey(UserDefaultsKeyManager::getShowRedevnKey(mid, QString()))
        == QLatin1String("1");
}

FaceToolBoard::Slot FaceToolBoard::slotFor(int index, int screenWidth)
{
    // Four columns share what five gaps of 15 leave: at 375 a cell is (375 - 75) / 4 = 75 and the
    // columns start at 15, 105, 195 and 285.
    const int cell = (screenWidth - 75) / 4;
    const int column = index % 4;
    const int row = index / 4;
    const bool wide = screenWidth == 414;
    const int left = 15 + column * (cell + 15);
    int top = 15;
    int captionTop = wide ? 5 + cell : 15 + cell;
    // At 375 the second row starts at 75 + 45 = 120 with its captions at 195; at 414 the cell is
    // 84, so they are at 104 and 178. An index of 8 or more would land on this row again, but
    // seven tools end at 6.
    if (row > 0) {
        top = wide ? cell + 20 : cell + 45;
        captionTop = wide ? 2 * cell + 10 : 2 * cell + 45;
    }
    return {QRect(left, top, cell, cell), QRect(left, captionTop, cell, 15)};
}

namespace {

// A tool's button and caption carry their index among the offered tools.
constexpr const char *kSlotProperty = "toolSlot";

void report(FaceToolBar *bar, FaceToolBoard::Tool tool)
{
    // Read at the tap, so a delegate set after the board was built is the one told.
    FaceToolBarDelegate *delegate = bar->delegate();
    if (!delegate)
        return;
    switch (tool) {
    case FaceToolBoard::Image:
        delegate->toolBartakeImage();
        break;
    case FaceToolBoard::Video:
        delegate->toolBartakeVedio(bar);
        break;
    case FaceToolBoard::Envelope:
        delegate->toolbarSendEnvelope(bar);
        break;
    case FaceToolBoard::Place:
        delegate->toolBartakePlace(bar);
        break;
    case FaceToolBoard::File:
        delegate->toolBartakeFile(bar);
        break;
    case FaceToolBoard::ReadNotice:
        delegate->toolbartakeRead(bar);
        break;
    case FaceToolBoard::Link:
        delegate->toolbartakeLink(bar);
        break;
    }
}

} // namespace

void FaceToolBoard::placeCaption(QWidget *caption, const Slot &slot)
{
    auto *label = qobject_cast<QLabel *>(caption);
    caption->setFont(ChosenFontScale::font(kCaptionPoints));
    // The slot's height grows by what the line grew beyond the standard size.
    const int width = qMax(slot.caption.width(), (label ? UIStyle::textWidth(caption->font(), label->text()) : 0) + 4);
    const int height = ChosenFontScale::grown(slot.caption.height(), kCaptionPoints);
    // A wide caption spreads from the tool's centre: with a slot at 15 that is 75 wide, a text of
    // 90 gives width 94 and x = 52 - 47 = 5.
    caption->setGeometry(slot.caption.center().x() - width / 2, slot.caption.top(), width, height);
    if (label)
        label->setAlignment(Qt::AlignCenter);
}

void FaceToolBoard::layOut(QWidget *board, int screenWidth)
{
    // The stored index, not the child order, decides the place; children without one keep their
    // geometry.
    for (QWidget *child : board->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QVariant index = child->property(kSlotProperty);
        if (!index.isValid())
            continue;
        const Slot slot = slotFor(index.toInt(), screenWidth);
        if (qobject_cast<QPushButton *>(child))
            child->setGeometry(slot.button);
        else
            placeCaption(child, slot);
    }
}

QWidget *FaceToolBoard::build(QWidget *parent, FaceToolBar *bar, unsigned from, int screenWidth)
{
    auto *board = new QWidget(parent);
    board->setObjectName(QStringLiteral("FaceToolBoard"));
    // Starts just below the parent's bottom edge, out of sight until it is moved up.
    board->setGeometry(0, parent->height() + 1, parent->width(), FaceToolBar::toolPanelHeight());
    board->setAutoFillBackground(true);
    QPalette palette = board->palette();
    palette.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));
    board->setPalette(palette);

    const QList<Item> items = tools(from, envelopeSwitchOn());
    // The board belongs to parent, not to the bar, so it can outlive it; a tap then finds a null
    // pointer and does nothing.
    QPointer<FaceToolBar> owner(bar);
    for (int i = 0; i < items.size(); ++i) {
        const Item &item = items.at(i);
        auto *button = new QPushButton(board);
        button->setObjectName(item.caption);
        button->setProperty(kSlotProperty, i);
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton{border:none;border-radius:3px;background:transparent;}"));
        InputBarImages::setButtonImages(button, item.image, item.highlightedImage);
        QObject::connect(button, &QPushButton::clicked, board, [owner, tool = item.tool] {
            if (owner)
                report(owner, tool);
        });
        auto *caption = new QLabel(item.caption, board);
        caption->setProperty(kSlotProperty, i);
        caption->setStyleSheet(QStringLiteral("color:#737373;background:transparent;"));
    }
    layOut(board, screenWidth);
    board->show();
    return board;
}
