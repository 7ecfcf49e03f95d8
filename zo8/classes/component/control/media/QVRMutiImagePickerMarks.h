#pragma once

// The tick and badge pictures shared by the photo grid and the review.

#include <QColor>
#include <QPixmap>

class Button;
class QLabel;

namespace QVRMutiImagePickerMarks {
// A round mark: filled green with a white tick when on, hollow when off.
QPixmap tick(int side, bool on);
// The tick button's two states.
void styleTickButton(Button *button, int side);
// The green round count badge.
void styleBadge(QLabel *label);
inline QColor green() { return QColor(0x1A, 0xAD, 0x19); }
}  // namespace QVRMutiImagePickerMarks
