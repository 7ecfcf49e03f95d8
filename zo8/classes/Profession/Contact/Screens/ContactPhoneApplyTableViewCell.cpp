/*
 * Shows an address book entry as a row with a tick and writes a tap on the tick straight back into
 * the entry. The row shares the entry with its owner through a shared pointer, so the mark
 * outlives the row's reuse for another entry. configuration() must run again after the mark is
 * changed elsewhere, because the button is not told of it.
 */
#include "ContactPhoneApplyTableViewCell.h"

#include "ContactRowSupport.h"

#include "Profession/Contact/Model/LocalPhoneContactData.h"
#include "component/control/attach/AvatarImageView.h"

#include "Image/CacheImageView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "ui/ViewController.h"

ContactPhoneApplyTableViewCell::ContactPhoneApplyTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent)
    , m_btnSelect(ContactRowSupport::makeTickButton(contentView()))
    , m_logo(new ImageView(contentView()))
    , m_name(new Label(contentView()))
{
    m_logo->setObjectName(QStringLiteral("mLogo"));
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setTextFont(UIStyle::font(16));
    m_btnSelect->setAction([this] { btnSelectAction(); });
}

void ContactPhoneApplyTableViewCell::configuration(const std::shared_ptr<LocalPhoneContactData> &entry)
{
    m_data = entry;
    m_name->setText(entry ? entry->displayName() : QString());
    // The address book's own picture address, taken as it is.
    const QString address = entry ? entry->mLogo() : QString();
    if (address.isEmpty()) {
        // Clearing the expected address first keeps a late picture of the row's earlier entry from
        // replacing the placeholder.
        CacheImageView::setCurrentURL(m_logo, QVariant());
        m_logo->setImage(AvatarImageView::placeholder());
    } else {
        CacheImageView::setImageWithURL(m_logo, address, AvatarImageView::placeholder());
    }
    // Set on each call, also for no entry, so that a reused row never keeps the last entry's tick.
    m_btnSelect->setSelected(entry && entry->selected);
}

float ContactPhoneApplyTableViewCell::calculate(const std::shared_ptr<LocalPhoneContactData> &entry)
{
    Q_UNUSED(entry)
    return 55.0F;
}

void ContactPhoneApplyTableViewCell::btnSelectAction()
{
    if (!m_data)
        return;
    m_data->selected = !m_data->selected;
    m_btnSelect->setSelected(m_data->selected);
}

void ContactPhoneApplyTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int h = contentView()->height();
    m_logo->setGeometry(10, (h - 40) / 2, 40, 40);
    // The name ends at width - 50, which leaves 10 points before the tick at width - 40.
    m_name->setGeometry(60, 0, contentView()->width() - 110, h);
    m_btnSelect->setGeometry(contentView()->width() - 40, (h - 30) / 2, 30, 30);
}
