/*
 * Moves boards in and out with geometry animations that are children of the board, which is how a
 * later call finds and stops them.
 */
#include "PelmoViewSlide.h"

#include <QPropertyAnimation>
#include <QWidget>

void PelmoViewSlide::stop(QWidget *board)
{
    for (auto *running : board->findChildren<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly))
        running->stop();
}

void PelmoViewSlide::slideIn(QWidget *board, QWidget *view, int width, const QRect &frame)
{
    stop(board);
    if (board->parentWidget() != view)
        board->setParent(view);
    // Each slide starts from the current geometry, as no start value is set; this line therefore
    // decides where the board comes from.
    board->setGeometry(0, view->height(), width, 0);
    board->show();
    board->raise();
    auto *slide = new QPropertyAnimation(board, "geometry", board);
    slide->setDuration(kDurationMs);
    slide->setEndValue(frame);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void PelmoViewSlide::slideOut(QWidget *board, int distance, std::function<void()> completion)
{
    stop(board);
    auto *slide = new QPropertyAnimation(board, "geometry", board);
    slide->setDuration(kDurationMs);
    slide->setEndValue(board->geometry().translated(0, distance));
    QObject::connect(slide, &QPropertyAnimation::finished, board, [board, completion = std::move(completion)] {
        board->hide();
        // Without a parent the board is no longer deleted with the view, so someone else must own
        // it. The completion comes last and finds the board already hidden and detached.
        board->setParent(nullptr);
        if (completion)
            completion();
    });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}
