#pragma once

// Blocks in place of target-action for controls: one block per exact event
// mask, kept on the control and freed with it. A mask's bits name the
// control's signals: touch down (pressed), touch up inside (clicked), value
// changed (valueChanged, toggled, currentIndexChanged), editing changed
// (textEdited, or textChanged for text views), editing did end
// (editingFinished) and did end on exit (returnPressed). Bits the control
// has no signal for are ignored.

#include "QVRControlEventHandle.h"

class QVREventBlockControl {
public:
    enum ControlEvent : quint32 {
        TouchDown = 1u << 0,
        TouchUpInside = 1u << 6,
        ValueChanged = 1u << 12,
        EditingChanged = 1u << 17,
        EditingDidEnd = 1u << 18,
        EditingDidEndOnExit = 1u << 19,
        AllEvents = 0xFFFFFFFFu,
    };

    // Nothing for an empty block; a second block for the same mask replaces
    // the first.
    static void addEventHandle(QObject *control, quint32 events, QVRControlEventHandle::Block block);
    // Drops the block of exactly this mask; nothing when there is none.
    static void removeEventBlocksForControlEvents(QObject *control, quint32 events);
    // The handle of exactly this mask, null when none.
    static QVRControlEventHandle *handleForEvents(QObject *control, quint32 events);
};
