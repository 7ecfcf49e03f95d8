/*
 * Lays out the container board, a panel of captioned buttons that call back into the toolbar that
 * made it. The constructor fills it from a table of tools; showInView and hide then slide it in
 * and out and keep the flag the toolbar reads to decide what a press does. The board does no work
 * of its own: each click runs a ShareToolBarController method.
 */
#include "ShareToolContainerView.h"

#include "ShareToolBarController.h"

#include "Core/Screens/PelmoViewSlide.h"
#include "Profession/Chat/InputBar/FaceToolBoard.h"
#include "Profession/Chat/InputBar/InputBarImages.h"

#include "UIKit/QVRScreen.h"

#include <QLabel>
#include <QPushButton>

namespace {

struct ContainerTool {
    const char *caption;
    const char *name;
    const char *image;
    const char *highlighted;
    // Marks the attachment tools, which are left out when the board is made without files.
    bool file;
    // A member function pointer, so one click handler serves every row of the table.
    void (ShareToolBarController::*action)();
};

// The order here is the order of the slots on the board.
const ContainerTool kContainerTools[] = {
    {"图片", "btnImage", "pic_icon.png", "pic_icon_sel.png", true, &ShareToolBarController::btnImageAction},
    {"视频", "btnVideo", "vedio_icon.png", "vedio_icon_sel.png", true, &ShareToolBarController::btnVideoAction},
    {"文件", "btnFile", "file_icon.png", "file_icon_sel.png", true, &ShareToolBarController::addFileAction},
    {"位置", "btnPlace", "place_icon.png", "place_icon_sel.png", false, &ShareToolBarController::btnPlaceAction},
};

} // namespace

ShareToolContainerView::ShareToolContainerView(ShareToolBarController *owner, bool withFiles)
{
    setObjectName(QStringLiteral("ShareToolContainerView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("ShareToolContainerView{background:#F4F4F4;border-top:1px solid #D0D0D0;}"));
    const int width = QVRScreen::width();
    resize(width, kHeight);

    // Guards the clicks: a button pressed after the toolbar has been destroyed does nothing.
    QPointer<ShareToolBarController> target(owner);
    int index = 0;
    for (const ContainerTool &tool : kContainerTools) {
        if (tool.file && !withFiles)
            continue;
        // The index grows only for tools that are kept, so skipped ones leave no gap: without
        // files the place button takes slot 0 instead of slot 3.
        const FaceToolBoard::Slot slot = FaceToolBoard::slotFor(index++, width);
        auto *button = new QPushButton(this);
        button->setObjectName(QString::fromUtf8(tool.name));
        button->setAccessibleName(QString::fromUtf8(tool.caption));
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(slot.button);
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
        InputBarImages::setButtonImages(button, QString::fromUtf8(tool.image), QString::fromUtf8(tool.highlighted));
        // The action is copied into the handler, which therefore does not refer to the loop
        // variable.
        connect(button, &QPushButton::clicked, this, [target, action = tool.action] {
            if (target)
                (target.data()->*action)();
        });
        m_buttons.append(button);
        auto *caption = new QLabel(QString::fromUtf8(tool.caption), this);
        FaceToolBoard::placeCaption(caption, slot);
        caption->setStyleSheet(QStringLiteral("color:#737373;background:transparent;"));
    }
}

void ShareToolContainerView::showInView(QWidget *view, const QRect &frame, Animation)
{
    PelmoViewSlide::slideIn(this, view, QVRScreen::width(), frame);
    // Set as soon as the slide has been started, so the toolbar counts the board as open from here
    // on.
    m_showing = true;
}

void ShareToolContainerView::hide(Animation completion)
{
    // Ends a slide that may still be running before the opposite one starts.
    PelmoViewSlide::stop(this);
    // Cleared before the board has slid out, so a press during the slide already finds it closed.
    m_showing = false;
    // A board that was never put into a view has no parent and nothing to slide out of.
    if (parentWidget())
        PelmoViewSlide::slideOut(this, kHeight, std::move(completion));
}
