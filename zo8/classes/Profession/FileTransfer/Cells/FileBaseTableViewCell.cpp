/*
 * Sizes and places the two text lines of a file row and links the row to its two delegates. Fonts
 * come from the chosen scale, and row height and line placement share the same height helpers, so
 * they agree. Both delegates are found by casting at each use, so one that is gone or of another
 * kind is skipped.
 */
#include "FileBaseTableViewCell.h"

#include "FileEditDelegate.h"

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "utils/ChosenFontScale.h"

#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QFontMetrics>

namespace {

QFont fileRowFont(double points)
{
    return ChosenFontScale::font(points);
}

// The two lines' heights: the standard row's 22 and 18 points, or what the
// chosen size's text needs.
int fileNameLineHeight(const QFont &font)
{
    return qMax(22, QFontMetrics(font).height());
}

int fileDetailLineHeight(const QFont &font)
{
    return qMax(18, QFontMetrics(font).height());
}

}  // namespace

FileBaseTableViewCell::FileBaseTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRGroupTableViewCell(CellStyle::Default, reuseIdentifier, parent)
{
}

QFont FileBaseTableViewCell::nameFont()
{
    return fileRowFont(15);
}

QFont FileBaseTableViewCell::detailFont()
{
    return fileRowFont(12);
}

int FileBaseTableViewCell::rowHeight()
{
    // The standard row gives 22 + 2 + 18 + 18 = 60, so the floor just holds. Lines of 30 and 24
    // make it 74.
    return qMax(60, fileNameLineHeight(nameFont()) + 2 + fileDetailLineHeight(detailFont()) + 18);
}

void FileBaseTableViewCell::showLines(Label *name, Label *detail)
{
    name->setTextFont(nameFont());
    detail->setTextFont(detailFont());
}

void FileBaseTableViewCell::layoutLines(Label *name, Label *detail)
{
    const int w = contentView()->width();
    const int nameHeight = fileNameLineHeight(name->font());
    const int detailHeight = fileDetailLineHeight(detail->font());
    // In a content view 60 high with standard lines, top is (60 - 22 - 2 - 18) / 2 = 9 and the
    // detail line starts at 33.
    const int top = (contentView()->height() - nameHeight - 2 - detailHeight) / 2;
    name->setGeometry(62, top, w - 62 - 30, nameHeight);
    detail->setGeometry(62, top + nameHeight + 2, w - 62 - 30, detailHeight);
}

void FileBaseTableViewCell::setEditDelegate(QObject *delegate)
{
    // Setting the same delegate again does not ask it for buttons anew.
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

// False without a row delegate, so the press counts as handled only when someone could be told.
bool FileBaseTableViewCell::pressHeld(const QPoint &pos)
{
    Q_UNUSED(pos)
    if (!dynamic_cast<PelmoTableViewCellDelegate *>(m_delegate.data()))
        return false;
    longPressBegan();
    return true;
}
