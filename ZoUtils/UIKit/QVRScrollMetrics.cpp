/*
 * Takes a snapshot of a list's scroll state; a null list gives all zeros.
 */
#include "QVRScrollMetrics.h"

#include "ui/TableView.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

QVRScrollMetrics QVRScrollMetrics::from(const QAbstractScrollArea *scrollView)
{
    QVRScrollMetrics metrics;
    if (!scrollView)
        return metrics;
    const QScrollBar *bar = scrollView->verticalScrollBar();
    metrics.contentOffsetY = bar->value();
    metrics.frameHeight = scrollView->viewport()->height();
    if (const auto *table = qobject_cast<const TableView *>(scrollView)) {
        metrics.contentOffsetY = table->contentOffsetY();
        metrics.contentHeight = table->contentHeight();
    } else {
        // A scroll bar's range ends at the content height less the visible height: a maximum of
        // 1400 with 600 visible means 2000.
        metrics.contentHeight = bar->maximum() + metrics.frameHeight;
    }
    return metrics;
}
