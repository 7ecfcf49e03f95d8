/*
 * Connects blocks to a control's signals, which are found by name at run time. Each control
 * carries one child object with a table from event mask to handle; adding a block makes the handle
 * and its connections, and removing it takes both away. The table is keyed by the whole mask, not
 * by its bits.
 */
#include "QVREventBlockControl.h"

#include <QHash>
#include <QMetaMethod>
#include <QTextEdit>

namespace {

// The handles of one control, a child of it.
class ControlHandles : public QObject {
public:
    explicit ControlHandles(QObject *control)
        : QObject(control)
    {
        setObjectName(QStringLiteral("qvr_control_event_handles"));
    }
    QHash<quint32, QVRControlEventHandle *> handles;
};

ControlHandles *controlHandlesOf(QObject *control, bool create)
{
    // The cast rests on the object name alone, so no other child of a control may bear this name.
    for (QObject *child : control->children()) {
        if (child->objectName() == QLatin1String("qvr_control_event_handles"))
            return static_cast<ControlHandles *>(child);
    }
    return create ? new ControlHandles(control) : nullptr;
}

// Expects a single bit; a combined mask would fall to the default and give no names.
QStringList signalNames(QObject *control, quint32 bit)
{
    switch (bit) {
    case QVREventBlockControl::TouchDown:
        return {QStringLiteral("pressed")};
    case QVREventBlockControl::TouchUpInside:
        return {QStringLiteral("clicked")};
    case QVREventBlockControl::ValueChanged:
        // A control may have more than one of these signals, and each one found is connected.
        return {QStringLiteral("valueChanged"), QStringLiteral("toggled"), QStringLiteral("currentIndexChanged")};
    case QVREventBlockControl::EditingChanged:
        // QTextEdit has no textEdited signal, so its textChanged is used, which also fires when
        // the text is set by code.
        if (qobject_cast<QTextEdit *>(control))
            return {QStringLiteral("textChanged")};
        return {QStringLiteral("textEdited")};
    case QVREventBlockControl::EditingDidEnd:
        return {QStringLiteral("editingFinished")};
    case QVREventBlockControl::EditingDidEndOnExit:
        return {QStringLiteral("returnPressed")};
    default:
        return {};
    }
}

// Applies `act` to one signal of the control per bit of the mask (the
// first overload of each name).
template <class Act>
void forEachSignal(QObject *control, quint32 events, Act act)
{
    const QMetaObject *meta = control->metaObject();
    for (int b = 0; b < 32; ++b) {
        // For mask 0x41, bits 0 and 6 pass, which connects pressed and clicked: the block then
        // runs twice in one click.
        const quint32 bit = 1u << b;
        if (!(events & bit))
            continue;
        const QStringList names = signalNames(control, bit);
        for (const QString &name : names) {
            // The search stops at the first match. A signal with a default argument, such as
            // clicked(bool), is listed once more without it, and connecting both would run the
            // block twice.
            for (int i = 0; i < meta->methodCount(); ++i) {
                const QMetaMethod method = meta->method(i);
                if (method.methodType() == QMetaMethod::Signal && QString::fromLatin1(method.name()) == name) {
                    act(method);
                    break;
                }
            }
        }
    }
}

QMetaMethod invokeSlot()
{
    // The slot is found by its text, so renaming invokeBlock() still compiles but leaves nothing
    // to connect to. It takes no arguments, and the signal's own are dropped.
    const QMetaObject &meta = QVRControlEventHandle::staticMetaObject;
    return meta.method(meta.indexOfSlot("invokeBlock()"));
}

} // namespace

void QVREventBlockControl::addEventHandle(QObject *control, quint32 events, QVRControlEventHandle::Block block)
{
    if (!control || !block)
        return;
    ControlHandles *holder = controlHandlesOf(control, true);
    // Masks that share a bit have separate handles: blocks added for 0x1 and for 0x41 both run on
    // a press.
    QVRControlEventHandle *handle = holder->handles.value(events);
    if (!handle) {
        handle = new QVRControlEventHandle(holder);
        holder->handles.insert(events, handle);
        // Connections are made for a new handle only. A second block for the mask reuses them;
        // connecting again would run it twice per signal.
        forEachSignal(control, events, [control, handle](const QMetaMethod &signal) {
            QObject::connect(control, signal, handle, invokeSlot());
        });
    }
    handle->block = std::move(block);
    handle->event = events;
}

void QVREventBlockControl::removeEventBlocksForControlEvents(QObject *control, quint32 events)
{
    if (!control)
        return;
    ControlHandles *holder = controlHandlesOf(control, false);
    if (!holder)
        return;
    // take() removes the entry from the table before the handle is deleted, so no dead pointer
    // stays behind.
    QVRControlEventHandle *handle = holder->handles.take(events);
    if (!handle)
        return;
    QObject::disconnect(control, nullptr, handle, nullptr);
    delete handle;
}

QVRControlEventHandle *QVREventBlockControl::handleForEvents(QObject *control, quint32 events)
{
    ControlHandles *holder = control ? controlHandlesOf(control, false) : nullptr;
    return holder ? holder->handles.value(events) : nullptr;
}
