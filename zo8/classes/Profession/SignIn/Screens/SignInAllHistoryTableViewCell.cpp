/*
 * Adds a member's avatar and name to the base row, which lays out the time, note, photos and
 * place. The base configuration stores the record and calls back into layoutMember, after which
 * this class looks up the contact and lays out again. calculateHeight must follow the base layout,
 * since it gives the height without a cell.
 */
#include "SignInAllHistoryTableViewCell.h"

#include "Profession/SignIn/Model/SignInData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "component/control/attach/AvatarImageView.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

SignInAllHistoryTableViewCell::SignInAllHistoryTableViewCell(QWidget *parent)
    : SignInBaseTableViewCell(kIdentifier, parent),
      m_mlogo(new ImageView(contentView())),
      m_name(new Label(contentView())),
      m_memberTap(new Button(contentView()))
{
    m_mlogo->setCornerRadius(3);
    m_mlogo->setImage(AvatarImageView::placeholder());
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setTextFont(UIStyle::font(15));
    m_name->setTextColor(QColor(0x576B95));
    m_memberTap->setObjectName(QStringLiteral("memberTap"));
    m_memberTap->setAction([this] { lookManAction(); });
}

void SignInAllHistoryTableViewCell::configuration(const std::shared_ptr<SignInData> &signIn,
                                                  const std::shared_ptr<SignInData> &preSignIn)
{
    SignInBaseTableViewCell::configuration(signIn, preSignIn);
    if (!signIn)
        return;
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    // The record's own company decides which contact is shown; the hub's is used only when the
    // record has none.
    const QString coId = signIn->coId().isEmpty() && hub ? hub->coId() : signIn->coId();
    const auto person = ContactData::getContact(signIn->mid, coId);
    AvatarImageView::setMlogo(m_mlogo, person);
    m_name->setText(person ? person->displayName() : QString());
    // The base class has already laid out the row, but with the previous name, and the tap area
    // depends on the name's width.
    layoutSubviews();
}

// With a first row, a note 20 high and no photos this gives 12 + 37 + 20 + 34 + 6 = 109.
double SignInAllHistoryTableViewCell::calculateHeight(const SignInData &signIn, const SignInData *preSignIn)
{
    double height = topSpace(signIn, preSignIn) + 37 + noteHeight(signIn);
    const double grid = gridHeight(signIn);
    if (grid > 0)
        height += 7 + grid;
    return height + 34 + 6;
}

void SignInAllHistoryTableViewCell::layoutMember(int top)
{
    m_mlogo->setGeometry(12, top + 4, 40, 40);
    m_name->setGeometry(62, top + 6, qMax(0, contentView()->width() - 62 - 64), 22);
    // Covers avatar and name, and ends above the note, which starts at top + 37.
    m_memberTap->setGeometry(0, top, 62 + m_name->sizeHint().width(), 34);
}

void SignInAllHistoryTableViewCell::lookManAction()
{
    report(QStringLiteral("lookSomeOne"));
}
