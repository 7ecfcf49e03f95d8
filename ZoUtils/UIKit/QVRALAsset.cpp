#include "QVRALAsset.h"

namespace {
// One counter for the process; it never goes back.
qint64 s_nextOrder = 1;
} // namespace

void QVRALAsset::setSelected(bool selected)
{
    m_selected = selected;
    if (selected)
        m_selectOrder = s_nextOrder++;
}
