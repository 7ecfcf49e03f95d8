/*
 * Shows one file as a row with a logo, a name and a grey line of size, member and time.
 * Configuring stores the entry, refreshes fonts and layout, then fills the views; the grey line is
 * built again from the stored entry each time the row is shown. The deleted flag picks the wording
 * of that line, so it should be set before the row is configured.
 */
#include "FileSingleTableViewCell.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Controls/FileLogo.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"


namespace {

QString memberName(const QString &mid, const QString &coId)
{
    // Empty when no contact is found for this member in the company, which leaves the name blank
    // in the line.
    const auto contact = ContactData::getContact(mid, coId);
    return contact ? contact->mName : QString();
}

}  // namespace

FileSingleTableViewCell::FileSingleTableViewCell(QWidget *parent)
    : FileBaseTableViewCell(QStringLiteral("fileCell"), parent)
{
    m_mlogo = new ImageView(contentView());
    m_name = new Label(contentView());
    m_name->setObjectName(QStringLiteral("name"));
    m_size = new Label(contentView());
    m_size->setObjectName(QStringLiteral("size"));
    showLines(m_name, m_size);
    m_size->setTextColor(QColor(0x99, 0x99, 0x99));
    m_rightArrow = new ImageView(contentView());
    m_rightArrow->hide();
    m_rightImage = new ImageView(contentView());
    m_rightImage->hide();
    m_selectBtn = new Button(contentView());
    m_selectBtn->hide();
    m_buttonLine = new QWidget(contentView());
    m_buttonLine->setStyleSheet(QStringLiteral("background-color: #E5E5E5;"));
    m_buttonLine->hide();
}

void FileSingleTableViewCell::layoutSubviews()
{
    FileBaseTableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // The logo ends at x 52, 10 points before the text that starts at 62.
    m_mlogo->setGeometry(12, (h - 40) / 2, 40, 40);
    layoutLines(m_name, m_size);
    m_rightArrow->setGeometry(w - 22, (h - 13) / 2, 8, 13);
    m_rightImage->setGeometry(w - 30, (h - 20) / 2, 20, 20);
    m_selectBtn->setGeometry(w - 40, (h - 30) / 2, 30, 30);
    m_buttonLine->setGeometry(0, h - 1, w, 1);
}

void FileSingleTableViewCell::configuration(const std::shared_ptr<PelmoFileModel> &file, bool lastFile, qint64 itype,
                                            qint64 ownerType)
{
    m_file = file;
    FileBaseTableViewCell::configuration(ownerType);
    // A kept row takes a size chosen since it was made.
    showLines(m_name, m_size);
    // Must follow the font change, since the line heights are measured from the labels' current
    // fonts.
    layoutSubviews();
    if (!file)
        return;
    FileLogo::setFileLogoImage(m_mlogo, *file, itype);
    m_name->setText(file->name);
    showSizeLine();
    m_buttonLine->setVisible(lastFile);
}

void FileSingleTableViewCell::showEvent(QShowEvent *event)
{
    FileBaseTableViewCell::showEvent(event);
    // Looks the member's name up again, and takes in a deleted flag changed since the row was
    // configured.
    showSizeLine();
}

void FileSingleTableViewCell::showSizeLine()
{
    const std::shared_ptr<PelmoFileModel> file = m_file;
    if (!file)
        return;
    const QString sizeText = file->fileSizeDescription();
    if (isDeleted) {
        m_rightArrow->hide();
        const QString who = memberName(file->valueForKey(QStringLiteral("modifyMid")).toString(), file->coId());
        const QString when =
            QVRTimeUtil::getTimeStrStyle1(file->valueForKey(QStringLiteral("modifyDate")).toString().toLongLong());
        // The texts go in with one arg call, so a percent sign in a name is not taken for a
        // placeholder.
        m_size->setText(when.isEmpty() ? QStringLiteral("%1 %2删除").arg(sizeText, who)
                                       : QStringLiteral("%1 %2于%3删除").arg(sizeText, who, when));
    } else {
        const QString who = memberName(file->mid, file->coId());
        const QString when = QVRTimeUtil::getTimeStrStyle1(file->cdate.toLongLong());
        // Here the time stands before the name, while a deleted entry names the member first.
        m_size->setText(when.isEmpty() ? QStringLiteral("%1 %2").arg(sizeText, who)
                                       : QStringLiteral("%1 %2 %3").arg(sizeText, when, who));
    }
}

QVariant FileSingleTableViewCell::pressedObject() const
{
    // Wrapped as the shared pointer, so whoever receives it keeps the entry alive even if the row
    // is given another file.
    return QVariant::fromValue(m_file);
}
