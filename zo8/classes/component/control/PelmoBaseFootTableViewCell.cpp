/*
 * Cell that shows no selection look, whose drawing is left to the base.
 */
#include "PelmoBaseFootTableViewCell.h"

PelmoBaseFootTableViewCell::PelmoBaseFootTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRNoneSeparatorCell(CellStyle::Default, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
}
