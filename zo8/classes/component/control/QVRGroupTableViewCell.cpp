/*
 * Passes its arguments on unchanged and adds no behaviour of its own.
 */
#include "QVRGroupTableViewCell.h"

QVRGroupTableViewCell::QVRGroupTableViewCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent)
    : QVRCustomSeparatorCell(style, reuseIdentifier, parent)
{
}
