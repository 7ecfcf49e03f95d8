#pragma once

// Blocks for gesture recognisers: every block added runs on each
// recognition, until removeAllEventBlocks(); freed with the recogniser.

#include "QVRControlEventHandle.h"

class QVRGestureRecognizer;

class QVREventBlockGestureRecognizer {
public:
    // Nothing for an empty block.
    static void addEventHandle(QVRGestureRecognizer *recognizer, QVRControlEventHandle::Block block);
    static void removeAllEventBlocks(QVRGestureRecognizer *recognizer);
    static int eventBlockCount(QVRGestureRecognizer *recognizer);
};
