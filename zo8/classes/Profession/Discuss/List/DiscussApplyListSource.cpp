#include "DiscussApplyListSource.h"

#include <QMutex>

namespace {
QMutex g_applyMakerLock;
DiscussApplyListSource::Maker g_applyMaker;
}  // namespace

void DiscussApplyListSource::setMaker(Maker maker)
{
    QMutexLocker guard(&g_applyMakerLock);
    g_applyMaker = std::move(maker);
}

std::unique_ptr<DiscussApplyListSource> DiscussApplyListSource::make()
{
    Maker maker;
    {
        QMutexLocker guard(&g_applyMakerLock);
        maker = g_applyMaker;
    }
    return maker ? maker() : nullptr;
}
