/*
 * Keeps the edit delegate and owner type that file and folder rows share. A change of either takes
 * the right-hand buttons from the delegate again; a delegate that is not a FileEditDelegate leaves
 * them as they were.
 */
#include "FileBaseTableViewCell.h"

#include "FileEditDelegate.h"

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
