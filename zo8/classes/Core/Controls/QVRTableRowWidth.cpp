#include "QVRTableRowWidth.h"

#include "UIKit/QVRScreen.h"
#include "ui/TableView.h"

int QVRTableRowWidth::of(const TableView *table)
{
    if (table && table->viewport()->width() > 0)
        return table->viewport()->width();
    return QVRScreen::width();
}
