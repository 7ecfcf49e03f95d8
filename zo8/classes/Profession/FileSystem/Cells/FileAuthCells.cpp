/*
 * Two rows of a file permission page: a switch that reports its changes through the delegate, and
 * a summary of who may view or download. Each configuration call sets the fonts again, so reused
 * rows follow a newly chosen text size. The height calculation and the layout of the summary row
 * share the same line height helpers and must be changed together, or large text would no longer
 * fit its row.
 */
#include "FileAuthCells.h"

#include "Profession/Contact/Screens/FileAuthMemberListCell.h"

#include "Profession/FileSystem/Model/FileSystemAuthData.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"

#include "ui/Label.h"
#include "ui/Switch.h"
#include "utils/ChosenFontScale.h"

#include "ui/UIStyle.h"

#include <QFontMetrics>

namespace {

QFont authRowFont(double points)
{
    return ChosenFontScale::font(points);
}

// The title's and the names' lines: 23 and 21 points in the standard row,
// or what the chosen size's text needs.
int authTitleLineHeight(const QFont &font)
{
    return qMax(23, QFontMetrics(font).height());
}

int authDetailLineHeight(const QFont &font)
{
    return qMax(21, QFontMetrics(font).height());
}

}  // namespace

FileAuthPublicCell::FileAuthPublicCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_caption(new Label(QStringLiteral("公开目录"), contentView())),
      m_switch(new Switch(contentView()))
{
    m_caption->setTextFont(authRowFont(16));
    m_switch->setObjectName(QStringLiteral("publicSwitch"));
    m_switch->setValueChangedHandler([this](bool on) {
        // Only a change by the user is passed on. m_configuring is true while configuration() sets
        // the switch, so showing a stored value is not reported as an edit.
        if (m_configuring || !m_delegate)
            return;
        m_delegate->tableViewCell(this, kPublicChange, on ? FileSystemAuthData::kYes : FileSystemAuthData::kNo);
    });
    setSelectionStyle(SelectionStyle::None);
}

void FileAuthPublicCell::configuration(const std::shared_ptr<FileSystemAuthData> &auth)
{
    m_caption->setTextFont(authRowFont(16));
    m_configuring = true;
    // Missing data shows as off. The flag around this line must be raised before setOn and lowered
    // after it.
    m_switch->setOn(auth && auth->isPublic == FileSystemAuthData::kYes);
    m_configuring = false;
}

void FileAuthPublicCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    const QSize size = m_switch->sizeHint();
    // The caption ends where the switch begins. With a width of 375 and a switch 51 wide, the
    // caption gets 375 - 30 - 51 = 294 and ends at 309, which is also the left edge of the switch,
    // leaving 15 at the right.
    m_caption->setGeometry(15, 0, qMax(0, w - 30 - size.width()), h);
    m_switch->setGeometry(w - 15 - size.width(), (h - size.height()) / 2, size.width(), size.height());
}

FileAuthDetialCell::FileAuthDetialCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_title(new Label(contentView())),
      m_modifyName(new Label(contentView())),
      m_detail(new Label(contentView()))
{
    m_title->setObjectName(QStringLiteral("titleL"));
    m_modifyName->setObjectName(QStringLiteral("modifyName"));
    m_detail->setObjectName(QStringLiteral("detialL"));
    m_modifyName->setTextColor(QColor(0x99, 0x99, 0x99));
    m_modifyName->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_detail->setTextColor(QColor(0x66, 0x66, 0x66));
    setAccessoryType(AccessoryType::DisclosureIndicator);
}

int FileAuthDetialCell::calculate(const void *)
{
    // Mirrors layoutSubviews: 6 above, the title line, 2 of overlap, the detail line, 6 below.
    // Standard lines give 6 + 23 - 2 + 21 + 6 = 54, so the minimum of 55 applies; lines of 30 and
    // 26 give 66.
    return qMax(55, 6 + authTitleLineHeight(authRowFont(16)) - 2 + authDetailLineHeight(authRowFont(13)) + 6);
}

// Reads authType and memberList from the cell itself, so both must be set before this call.
void FileAuthDetialCell::configuration(const std::shared_ptr<FileSystemAuthData> &auth)
{
    // A kept row takes a size chosen since it was made.
    m_title->setTextFont(authRowFont(16));
    m_modifyName->setTextFont(authRowFont(12));
    m_detail->setTextFont(authRowFont(13));
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    // Without data, a hub or a matching contact, the name falls back to "无".
    const auto modifier = auth && hub ? ContactData::getContact(auth->modifyMid, hub->coId()) : nullptr;
    m_modifyName->setText(QStringLiteral("修改人：%1").arg(modifier ? modifier->mName : QStringLiteral("无")));
    const bool download = authType == kDownload;
    m_title->setText(download ? QStringLiteral("下载权限") : QStringLiteral("查看权限"));
    const QString all = auth ? (download ? auth->downAll : auth->viewAll) : QString();
    // The flag for all staff wins over memberList, which is looked at only when the flag is not
    // set.
    if (all == FileSystemAuthData::kYes) {
        m_detail->setText(QStringLiteral("全体员工"));
    } else if (!memberList.isEmpty()) {
        QStringList names;
        for (const auto &member : memberList) {
            // Members without a name are skipped, so the joined text has no empty places between
            // commas.
            const QString name = FileAuthMemberListCell::nameOf(member);
            if (!name.isEmpty())
                names.append(name);
        }
        m_detail->setText(names.join(QLatin1Char(',')));
    } else {
        m_detail->setText(QStringLiteral("未选择员工"));
    }
    // New fonts change the line heights without necessarily resizing the cell, so the layout is
    // run directly.
    layoutSubviews();
}

void FileAuthDetialCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    const int titleHeight = authTitleLineHeight(m_title->font());
    // The detail line starts 2 above the title's lower edge. In a content height of 55 with a 23
    // title it starts at 27 and gets 55 - 27 - 6 = 22; in a lower cell it still keeps its full
    // line height.
    const int detailTop = 6 + titleHeight - 2;
    m_title->setGeometry(15, 6, 120, titleHeight);
    // Starts where the 120 wide title ends, 15 + 120, and stops 15 before the right edge.
    m_modifyName->setGeometry(135, 6, qMax(0, w - 150), titleHeight);
    m_detail->setGeometry(15, detailTop, qMax(0, w - 30), qMax(authDetailLineHeight(m_detail->font()), h - detailTop - 6));
}
