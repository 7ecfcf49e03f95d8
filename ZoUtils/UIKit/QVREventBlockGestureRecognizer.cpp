/*
 * Gives each block a handle of its own, a named child of the recogniser connected to its
 * recognized signal. There is no separate list: counting and removing both search the children for
 * that name.
 */
#include "QVREventBlockGestureRecognizer.h"

#include "QVRGestureRecognizer.h"

namespace {
const char *const kHandleName = "qvr_gesture_event_handle";

QList<QVRControlEventHandle *> handlesOf(QVRGestureRecognizer *recognizer)
{
    QList<QVRControlEventHandle *> handles;
    // The name alone justifies the cast, so it must be kept for these handles.
    for (QObject *child : recognizer->children()) {
        if (child->objectName() == QLatin1String(kHandleName))
            handles.append(static_cast<QVRControlEventHandle *>(child));
    }
    return handles;
}
} // namespace

void QVREventBlockGestureRecognizer::addEventHandle(QVRGestureRecognizer *recognizer, QVRControlEventHandle::Block block)
{
    if (!recognizer || !block)
        return;
    auto *handle = new QVRControlEventHandle(recognizer);
    handle->setObjectName(QLatin1String(kHandleName));
    handle->block = std::move(block);
    // Qt calls the slots in the order of connection, so blocks run in the order they were added.
    QObject::connect(recognizer, &QVRGestureRecognizer::recognized, handle, &QVRControlEventHandle::invokeBlock);
}

void QVREventBlockGestureRecognizer::removeAllEventBlocks(QVRGestureRecognizer *recognizer)
{
    if (!recognizer)
        return;
    // The handles are gathered first because deleting one changes the recogniser's list of
    // children.
    const auto handles = handlesOf(recognizer);
    for (QVRControlEventHandle *handle : handles) {
        QObject::disconnect(recognizer, nullptr, handle, nullptr);
        delete handle;
    }
}

int QVREventBlockGestureRecognizer::eventBlockCount(QVRGestureRecognizer *recognizer)
{
    return recognizer ? int(handlesOf(recognizer).size()) : 0;
}
