#include "FileBaseTableViewCell.h"

#include "FileEditDelegate.h"

#include "Core/Screens/PelmoTableViewCellDelegate.h"


FileBaseTableViewCell::FileBaseTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRGroupTableViewCell(CellStyle::Default, reuseIdentifier, parent)
{
}

void FileBaseTableViewCell::setEditDelegate(QObject *delegate)
{
    if (m_editDelegate == delegate)
        return;
    m_editDelegate = delegate;
    installButtons();
}

void FileBaseTableViewCell::configuration(qint64 ownerType)
{
    if (ownerType != m_ownerType)
        installButtons();
    m_ownerType = ownerType;
}

void FileBaseTableViewCell::installButtons()
{
    if (auto *delegate = dynamic_cast<FileEditDelegate *>(m_editDelegate.data()))
        m_rightButtons = delegate->rightButtons();
}

void FileBaseTableViewCell::longPressBegan()
{
    if (auto *delegate = dynamic_cast<PelmoTableViewCellDelegate *>(m_delegate.data()))
        delegate->tableViewCell(this, QStringLiteral("operator"), pressedObject());
}

bool FileBaseTableViewCell::pressHeld(const QPoint &pos)
{
    Q_UNUSED(pos)
    if (!dynamic_cast<PelmoTableViewCellDelegate *>(m_delegate.data()))
        return false;
    longPressBegan();
    return true;
}
