/*
 * Shows one work-circle post as a shared album row and adds the long press. rowOf turns a post
 * into the base's row values, and measuring, cache clearing and showing all go through it, so the
 * three work from the same input. Mouse events of the cell and its children pass through one
 * filter that starts and stops the press timer.
 */
#include "WorkCycleAlbumTableViewCell.h"

#include "../Model/WorkCycleData.h"

#include "Core/Model/Place/PelmoAddressModel.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "ui/PressHold.h"

#include <QEvent>
#include <QMouseEvent>

WorkCycleAlbumTableViewCell::WorkCycleAlbumTableViewCell(QWidget *parent)
    : PelmoShareAlbumTableViewCell(kIdentifier, Look::WorkCircle, parent)
{
    // The flag is set before the handler runs and stays set until takeLongPress reads it or a new
    // press begins.
    m_pressTimer = new PressHold(kLongPressMs, [this] {
        m_longPressed = true;
        longPressAction();
    }, this);
    installEventFilter(this);
    // Only children that exist by now are watched; one created later needs the filter installed on
    // it as well.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

WorkCycleAlbumTableViewCell::~WorkCycleAlbumTableViewCell() = default;

PelmoShareAlbumTableViewCell::Row WorkCycleAlbumTableViewCell::rowOf(const WorkCycleData &post)
{
    Row row = PelmoShareAlbumTableViewCell::rowOf(post);
    // A msgId that is not a number gives id 0.
    row.id = post.msgNumber();
    const auto place = post.address();
    row.hasPlace = place && !place->addrDescription().isEmpty();
    return row;
}

float WorkCycleAlbumTableViewCell::calculate(const WorkCycleData &post, int rowWidth)
{
    return PelmoShareAlbumTableViewCell::calculate(rowOf(post), Look::WorkCircle, rowWidth);
}

void WorkCycleAlbumTableViewCell::clearup(const QList<std::shared_ptr<WorkCycleData>> &posts)
{
    for (const auto &post : posts) {
        if (post)
            PelmoShareAlbumTableViewCell::clearup(rowOf(*post), Look::WorkCircle);
    }
}

void WorkCycleAlbumTableViewCell::configuration(const std::shared_ptr<WorkCycleData> &post)
{
    // A null post leaves the row and m_data as they were.
    if (!post)
        return;
    m_data = post;
    if (showRow(post, rowOf(*post)))
        post->willDisplay = true;
}

bool WorkCycleAlbumTableViewCell::eventFilter(QObject *watched, QEvent *event)
{
    // Put back in the list's pool (hidden itself, not with the screen): its
    // thumbnails stop loading, and the next post it shows is laid out anew.
    if (watched == this && event->type() == QEvent::Hide && isHidden())
        cancelAllImageLoad();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (m_longPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_longPressed = false;
            m_pressTimer->start(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        }
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::Leave:
    case QEvent::Hide:
        // Release, leaving a watched widget or hiding it ends the hold, so the timer fires only
        // while the press rests there.
        m_pressTimer->stop();
        break;
    default:
        break;
    }
    return PelmoShareAlbumTableViewCell::eventFilter(watched, event);
}

void WorkCycleAlbumTableViewCell::watchPressesFirst()
{
    // Installing again moves the filter to the front.
    installEventFilter(this);
}

bool WorkCycleAlbumTableViewCell::takeLongPress()
{
    const bool held = m_longPressed;
    m_longPressed = false;
    return held;
}

void WorkCycleAlbumTableViewCell::longPressAction()
{
    if (m_longPress && m_data)
        m_longPress(m_data);
}

void WorkCycleAlbumTableViewCell::cancelAllImageLoad()
{
    imageControl()->cancelAllImageLoad();
    forgetLayout();
}
