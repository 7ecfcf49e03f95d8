#include "FileBaseTableViewCell.h"

#include "FileEditDelegate.h"

#include "Core/Screens/PelmoTableViewCellDelegate.h"

#include <QEvent>
#include <QTimer>

FileBaseTableViewCell::FileBaseTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRGroupTableViewCell(CellStyle::Default, reuseIdentifier, parent)
{
    m_press = new QTimer(this);
    m_press->setSingleShot(true);
    m_press->setInterval(500);
    connect(m_press, &QTimer::timeout, this, [this] {
        m_pressReported = true;
        longPressBegan();
    });
    contentView()->installEventFilter(this);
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

bool FileBaseTableViewCell::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressReported = false;
        m_press->start();
        break;
    case QEvent::MouseButtonRelease:
        m_press->stop();
        // The end of a long press is no tap on the row.
        if (m_pressReported) {
            m_pressReported = false;
            return true;
        }
        break;
    case QEvent::Leave:
        m_press->stop();
        break;
    default:
        break;
    }
    return QVRGroupTableViewCell::eventFilter(watched, event);
}
