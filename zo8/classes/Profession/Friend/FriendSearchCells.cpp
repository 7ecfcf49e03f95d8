/*
 * Lays out the two row types of the friend search at fixed positions and fills the address-book
 * row. A reused address-book row gets its entry through configuration() first, then showPhone()
 * reads the number from that stored entry and marks the typed text in it. The other row is filled
 * from outside through its label.
 */
#include "FriendSearchCells.h"

#include "Image/CacheImageView.h"
#include "Profession/Contact/Model/LocalPhoneContactData.h"
#include "Profession/Public/PublicImages.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

FriendSearchResultCell::FriendSearchResultCell(QWidget *parent) : QVRGroupTableViewCell(CellStyle::Default, kIdentifier, parent)
{
    setObjectName(kIdentifier);
    auto *icon = new Label(contentView());
    icon->setGeometry(15, 10, 30, 30);
    icon->setText(QStringLiteral("🔍"));
    auto *caption = new Label(contentView());
    caption->setGeometry(50, 5, 60, 40);
    caption->setText(QStringLiteral("搜索:"));
    m_searchText = new Label(contentView());
    m_searchText->setObjectName(QStringLiteral("searchText"));
    m_searchText->setGeometry(100, 5, 250, 40);
    m_searchText->setTextColor(QColor(0x3A, 0x8E, 0xE6));
}

FriendSearchPhoneResultTableViewCell::FriendSearchPhoneResultTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent)
{
    setObjectName(kIdentifier);
    m_logo = new ImageView(contentView());
    m_logo->setObjectName(QStringLiteral("mLogo"));
    m_logo->setGeometry(15, 8, 40, 40);
    m_logo->setCornerRadius(3);
    m_name = new Label(contentView());
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setGeometry(65, 6, 250, 22);
    m_phoneText = new Label(contentView());
    m_phoneText->setObjectName(QStringLiteral("phoneText"));
    m_phoneText->setGeometry(65, 28, 250, 20);
    m_phoneText->setTextFont(UIStyle::font(13));
}

// Keeps the entry for showPhone(), so it has to be called first. A null entry empties the name,
// which clears what a reused row showed before.
void FriendSearchPhoneResultTableViewCell::configuration(const std::shared_ptr<LocalPhoneContactData> &entry)
{
    m_model = entry;
    CacheImageView::setImageWithURL(m_logo, entry ? entry->mLogo() : QString(), publicImage(QStringLiteral("people")));
    m_name->setText(entry ? entry->displayName() : QString());
}

void FriendSearchPhoneResultTableViewCell::showPhone(const QString &searchText)
{
    const QString mobile = m_model ? m_model->mobile : QString();
    // The label is emptied explicitly because a reused row may still hold another entry's number.
    if (mobile.isEmpty()) {
        m_phoneText->setText(QString());
        return;
    }
    // indexOf() finds an empty text at position 0, which would count as a match of no length; -1
    // sends that case to the all-grey line, as for a text that the number does not contain.
    const qsizetype at = searchText.isEmpty() ? -1 : mobile.indexOf(searchText);
    const QString grey = QStringLiteral("<span style=\"color:#999999\">%1</span>");
    if (at < 0) {
        // The label is given HTML, so the number is escaped before it goes between the tags.
        m_phoneText->setAttributedText(grey.arg(mobile.toHtmlEscaped()));
        return;
    }
    // Three pieces are joined: with number 13812345678 and text "123" the match is at 3, giving
    // grey "138", coloured "123" and grey "45678". The colour is padded to six hex digits, as a
    // value with leading zeros would otherwise come out too short for the style.
    m_phoneText->setAttributedText(grey.arg(mobile.left(at).toHtmlEscaped())
                         + QStringLiteral("<span style=\"color:#%1\">%2</span>")
                               .arg(kMatchColor, 6, 16, QLatin1Char('0'))
                               .arg(mobile.mid(at, searchText.size()).toHtmlEscaped())
                         + grey.arg(mobile.mid(at + searchText.size()).toHtmlEscaped()));
}
