/*
 * Shows a sign-in draft with its place, its time and a fixed tag at the right. addrHeight and
 * timeHeight serve both calculate and layoutSubviews, so the row height and the lines inside it
 * grow together with the chosen font size.
 */
#include "SignInDraftTableViewCell.h"

#include "utils/ChosenFontScale.h"

#include "Profession/SignIn/Model/SignInDraftData.h"

#include "Core/Utils/QVRTimeUtil.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QFontMetrics>

namespace {

// The row's texts grow with the chosen size.
QFont draftFont(int standard)
{
    return ChosenFontScale::font(standard);
}

// The 24 is a minimum, so a small font keeps the standard spacing and only a taller one stretches
// the line.
int addrHeight()
{
    return qMax(24, QFontMetrics(draftFont(15)).height());
}

int timeHeight()
{
    return qMax(18, QFontMetrics(draftFont(13)).height());
}

}  // namespace

int SignInDraftTableViewCell::calculate()
{
    // The two lines with 6 above and below need 54 at their minimum heights; kHeight is the lower
    // bound.
    return qMax(kHeight, 6 + addrHeight() + timeHeight() + 6);
}

SignInDraftTableViewCell::SignInDraftTableViewCell(QWidget *parent)
    : TableViewCell(CellStyle::Default, kIdentifier, parent),
      m_time(new Label(contentView())),
      m_addr(new Label(contentView())),
      m_content(new Label(contentView()))
{
    setBackgroundColor(QColor(0xED, 0xFA, 0xFE));
    m_time->setTextFont(draftFont(13));
    m_time->setTextColor(QColor(0x99, 0x99, 0x99));
    m_addr->setTextFont(draftFont(15));
    m_content->setTextFont(draftFont(12));
    m_content->setTextColor(QColor(0x44, 0xAD, 0xFF));
    m_content->setText(QStringLiteral("草稿"));
    m_content->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// A null draft empties both texts, so a reused row does not keep the former ones.
void SignInDraftTableViewCell::configuration(const std::shared_ptr<SignInDraftData> &draft)
{
    m_draft = draft;
    m_time->setText(draft ? QVRTimeUtil::getTimeStr1WithoutYear(draft->sdate().toLongLong()) : QString());
    m_addr->setText(draft ? draft->adName : QString());
}

void SignInDraftTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // Ends at w - 65, which leaves 5 before the tag at w - 60.
    m_addr->setGeometry(15, 6, w - 80, addrHeight());
    m_time->setGeometry(15, 6 + addrHeight(), w - 80, timeHeight());
    m_content->setGeometry(w - 60, 0, 50, qMax(kHeight, contentView()->height()));
}
