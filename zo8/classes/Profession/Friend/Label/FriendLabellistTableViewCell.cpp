/*
 * Fills and lays out one label row, showing a tick when the surrounding picker accepts several
 * choices and labels as units. The picker is found through the container screen during
 * configuration, so that screen must be set before configuration is called. A tap on the tick is
 * passed to the delegate together with the label.
 */
#include "FriendLabellistTableViewCell.h"

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "utils/ChosenFontScale.h"

#include "ui/Button.h"
#include "ui/Label.h"

FriendLabellistTableViewCell::FriendLabellistTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent)
    , m_name(new Label(contentView()))
    , m_btnSelect(ContactRowSupport::makeTickButton(contentView()))
{
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setTextFont(ChosenFontScale::scaled(nameFont()));
    m_btnSelect->setObjectName(QStringLiteral("btnSelect"));
    m_btnSelect->hide();
    m_btnSelect->setAction([this] { btnSelectAction(); });
}

FriendLabellistTableViewCell::~FriendLabellistTableViewCell() = default;

QFont FriendLabellistTableViewCell::nameFont()
{
    QFont font;
    font.setPixelSize(16);
    return font;
}

int FriendLabellistTableViewCell::calculate(const FriendLabelDataPtr &)
{
    // The label is ignored: every row gets the same height, which depends on the font and not on
    // the title.
    return ChosenFontScale::grown(kHeight, nameFont());
}

void FriendLabellistTableViewCell::configuration(const FriendLabelDataPtr &label)
{
    m_label = label;
    m_name->setText(label ? QStringLiteral("%1(%2)").arg(label->title).arg(label->fCount) : QString());
    const NavContactViewController *nav = NavContactViewController::of(m_containerViewController);
    const int type = nav ? nav->type() : 0;
    // Both flags are needed for the tick. Outside a picker type is 0, so it stays hidden.
    const bool ticks = (type & NavContactViewController::kMultipleChoice) && (type & NavContactViewController::kLabels);
    m_btnSelect->setVisible(ticks);
    m_btnSelect->setSelected(label && label->selected);
    // A label without members can't be ticked, and a null label leaves the tick cleared and
    // disabled beside an empty name.
    m_btnSelect->setEnabled(label && label->fCount != 0);
    layoutSubviews();
}

void FriendLabellistTableViewCell::btnSelectAction()
{
    // The label's selected flag isn't changed here; the tick is set from it in configuration.
    if (m_delegate && m_label)
        m_delegate->tableViewCell(this, kSelect, QVariant::fromValue(m_label));
}

void FriendLabellistTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int h = contentView()->height();
    int x = 15;
    if (m_btnSelect->isVisible()) {
        m_btnSelect->setGeometry(12, (h - 22) / 2, 22, 22);
        x = 44;
    }
    // Keeps 15 free on the right and stops the width going negative in a very narrow cell: at
    // width 300 and x 15 the name gets 270.
    m_name->setGeometry(x, 0, std::max(0, contentView()->width() - x - 15), h);
}
