/*
 * Shows one folder as a row. The constructor builds the parts once, and configuration refills them
 * each time the row is given a folder, so whatever depends on the folder has to be set there
 * again. The isDeleted flag decides between two forms of the detail line.
 */
#include "FileGroupTableViewCell.h"

#include "Profession/FileSystem/Model/FileSystemFileData.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/ImageView.h"
#include "ui/Label.h"


FileGroupTableViewCell::FileGroupTableViewCell(QWidget *parent)
    : FileBaseTableViewCell(QStringLiteral("FileGroupTableViewCell"), parent)
{
    m_logo = new ImageView(contentView());
    m_logo->setImage(PelmoImage::imageNamed(QStringLiteral("file_folder")));
    m_name = new Label(contentView());
    m_name->setObjectName(QStringLiteral("name"));
    m_detial = new Label(contentView());
    m_detial->setObjectName(QStringLiteral("detial"));
    showLines(m_name, m_detial);
    m_detial->setTextColor(QColor(0x99, 0x99, 0x99));
    m_rightArrow = new ImageView(contentView());
    m_rightArrow->setImage(PelmoImage::imageNamed(QStringLiteral("icon_group_arrow")));
    m_buttonLine = new QWidget(contentView());
    m_buttonLine->setStyleSheet(QStringLiteral("background-color: #E5E5E5;"));
    m_buttonLine->hide();
}

void FileGroupTableViewCell::layoutSubviews()
{
    FileBaseTableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // The logo and arrow are centred on the row's height: in a row 60 high the logo starts at 10
    // and the arrow at 22.
    m_logo->setGeometry(12, (h - 40) / 2, 40, 40);
    layoutLines(m_name, m_detial);
    m_rightArrow->setGeometry(w - 26, (h - 16) / 2, 16, 16);
    m_buttonLine->setGeometry(0, h - 1, w, 1);
}

void FileGroupTableViewCell::configuration(const std::shared_ptr<FileSystemFileData> &file, bool lastFile,
                                           qint64 ownerType)
{
    m_file = file;
    FileBaseTableViewCell::configuration(ownerType);
    // A kept row takes a size chosen since it was made.
    showLines(m_name, m_detial);
    layoutSubviews();
    m_buttonLine->setVisible(lastFile);
    // A reused row never keeps the line of the folder it showed before.
    m_detial->setText(QString());
    if (!file)
        return;
    m_name->setText(file->name);
    // Set isDeleted before calling configuration: the arrow, the member looked up and the wording
    // of the line are all chosen from it here.
    m_rightArrow->setVisible(!isDeleted);
    // A deleted folder names its last modifier, a live one the member in mid. When the contact is
    // not found the detail line stays empty, as it was cleared above.
    const auto who = ContactData::getContact(isDeleted ? file->modifyMid : file->mid, file->coId());
    if (!who)
        return;
    if (isDeleted) {
        const QString when = QVRTimeUtil::getTimeStrStyle1(file->modifyDate.toLongLong());
        m_detial->setText(QStringLiteral("%1于%2删除").arg(who->mName, when));
    } else {
        const QString when = QVRTimeUtil::getTimeStrStyle1(file->cdate.toLongLong());
        m_detial->setText(QStringLiteral("%1 %2").arg(when, who->mName));
    }
}

QVariant FileGroupTableViewCell::pressedObject() const
{
    // Carries the same shared record the row was configured with, which is null if the row was
    // given none.
    return QVariant::fromValue(m_file);
}
