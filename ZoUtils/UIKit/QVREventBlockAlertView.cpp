/*
 * Keeps an alert's block in a named child object of the alert, so that the two are freed together.
 * setBlock() stores the block and installs a handler, which looks the block up when a button is
 * tapped; showWithBlock() does the same and then shows the alert.
 */
#include "QVREventBlockAlertView.h"

#include <QVariant>

namespace {

class BlockHolder : public QObject {
public:
    explicit BlockHolder(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("qvr_alert_block"));
    }
    QVREventBlockAlertView::Block block;
};

BlockHolder *alertHolderOf(AlertView *alert, bool create)
{
    // BlockHolder declares no meta object of its own, so the name is what tells it from the
    // alert's other children.
    if (auto *holder = alert->findChild<BlockHolder *>(QStringLiteral("qvr_alert_block"), Qt::FindDirectChildrenOnly))
        return holder;
    return create ? new BlockHolder(alert) : nullptr;
}

} // namespace

void QVREventBlockAlertView::setBlock(AlertView *alert, Block block)
{
    if (!alert)
        return;
    BlockHolder *holder = alertHolderOf(alert, true);
    holder->block = std::move(block);
    // The alert calls the handler after it has closed; the holder is its
    // child, so the block is copied out first.
    QPointer<AlertView> guard(alert);
    alert->setHandler([guard](int index, const QString &title) {
        if (!guard)
            return;
        // The lookup only reads, so an alert without a holder gives an empty block and the tap
        // does nothing.
        BlockHolder *h = alertHolderOf(guard, false);
        const Block block = h ? h->block : Block();
        if (block)
            block(index, title);
    });
}

QVREventBlockAlertView::Block QVREventBlockAlertView::getBlock(AlertView *alert)
{
    BlockHolder *holder = alert ? alertHolderOf(alert, false) : nullptr;
    return holder ? holder->block : Block();
}

void QVREventBlockAlertView::showWithBlock(AlertView *alert, Block block)
{
    if (!alert)
        return;
    setBlock(alert, std::move(block));
    alert->show();
}
