#include "FriendPhoneContactTableViewCell.h"

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Image/CacheImageView.h"
#include "Profession/Contact/Model/LocalPhoneContactData.h"
#include "Profession/Public/PublicImages.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

FriendPhoneContactTableViewCell::FriendPhoneContactTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent)
{
    setObjectName(kIdentifier);
    m_logo = new ImageView(contentView());
    m_logo->setObjectName(QStringLiteral("mLogo"));
    m_logo->setCornerRadius(3);
    m_name = new Label(contentView());
    m_name->setObjectName(QStringLiteral("name"));
    auto makeButton = [this](const QString &title, const QString &objectName, const QColor &background,
                             const QColor &text) {
        auto *button = new Button(title, contentView());
        button->setObjectName(objectName);
        button->setBackgroundColor(background);
        button->setTitleColor(text);
        button->setCornerRadius(3);
        button->hide();
        return button;
    };
    m_btnAdd = makeButton(QStringLiteral("添加"), QStringLiteral("btnAdd"), QColor(0x3A, 0x8E, 0xE6), Qt::white);
    m_btnAdd->setAction([this] { btnAddAction(); });
    m_btnApply = makeButton(QStringLiteral("邀请"), QStringLiteral("btnApply"), QColor(kInviteColor), QColor(0x33, 0x33, 0x33));
    m_btnApply->setAction([this] { btnApplyAction(); });
    m_btnCheck = makeButton(QStringLiteral("接受"), QStringLiteral("btnCheck"), QColor(0x3A, 0x8E, 0xE6), Qt::white);
    m_btnCheck->setAction([this] { btnCheckAction(); });
    auto makeLabel = [this](const QString &text, const QString &objectName) {
        auto *label = new Label(contentView());
        label->setObjectName(objectName);
        label->setText(text);
        label->setTextColor(QColor(0x8E, 0x8E, 0x93));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->hide();
        return label;
    };
    m_hasAdd = makeLabel(QStringLiteral("已添加"), QStringLiteral("hasAdd"));
    m_applying = makeLabel(QStringLiteral("已申请"), QStringLiteral("applying"));
    m_blacklist = makeLabel(QStringLiteral("已拉黑"), QStringLiteral("blacklist"));
}

FriendPhoneContactTableViewCell::~FriendPhoneContactTableViewCell()
{
    if (m_model)
        m_model->stopUpdateStatus();
}

void FriendPhoneContactTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_logo->setGeometry(15, (h - 40) / 2, 40, 40);
    // The state on the right keeps its 60 points until a grown title needs
    // more; the name gives way.
    int side = 60;
    for (const Button *button : {m_btnAdd, m_btnApply, m_btnCheck})
        side = qMax(side, button->fittingWidth(60));
    for (const Label *label : {m_hasAdd, m_applying, m_blacklist})
        side = qMax(side, UIStyle::textWidth(label->font(), label->text()));
    m_name->setGeometry(65, 0, w - 90 - side, h);
    for (QWidget *element : {static_cast<QWidget *>(m_btnAdd), static_cast<QWidget *>(m_btnApply),
                             static_cast<QWidget *>(m_btnCheck), static_cast<QWidget *>(m_hasAdd),
                             static_cast<QWidget *>(m_applying), static_cast<QWidget *>(m_blacklist)})
        element->setGeometry(w - 15 - side, (h - 30) / 2, side, 30);
}

void FriendPhoneContactTableViewCell::configuration(const std::shared_ptr<LocalPhoneContactData> &entry)
{
    // A lookup still running for the entry shown before is of no use here.
    if (m_model && m_model != entry)
        m_model->stopUpdateStatus();
    m_model = entry;
    if (!entry)
        return;
    CacheImageView::setImageWithURL(m_logo, entry->mLogo(), publicImage(QStringLiteral("people")));
    m_name->setText(entry->displayName());
    showState();
    QPointer<FriendPhoneContactTableViewCell> self(this);
    std::weak_ptr<LocalPhoneContactData> asked = entry;
    entry->updateStatus([self, asked](LocalPhoneContactData *) {
        const auto shown = asked.lock();
        if (self && shown && self->m_model == shown)
            self->showState();
    });
}

void FriendPhoneContactTableViewCell::showState()
{
    const quint64 state = m_model ? m_model->fStatus : 0;
    QWidget *shown = nullptr;
    switch (state) {
    case LocalPhoneContactData::NotRegistered:
        shown = m_btnApply;
        break;
    case LocalPhoneContactData::CanAdd:
        shown = m_btnAdd;
        break;
    case LocalPhoneContactData::Pending:
        shown = m_applying;
        break;
    case LocalPhoneContactData::WaitsForMe:
        shown = m_btnCheck;
        break;
    case LocalPhoneContactData::IsFriend:
        shown = m_hasAdd;
        break;
    case LocalPhoneContactData::Blacklisted:
        shown = m_blacklist;
        break;
    default:
        break;
    }
    for (QWidget *element : {static_cast<QWidget *>(m_btnAdd), static_cast<QWidget *>(m_btnApply),
                             static_cast<QWidget *>(m_btnCheck), static_cast<QWidget *>(m_hasAdd),
                             static_cast<QWidget *>(m_applying), static_cast<QWidget *>(m_blacklist)})
        element->setVisible(element == shown);
}

void FriendPhoneContactTableViewCell::report(const QString &operation)
{
    if (auto *delegate = dynamic_cast<PelmoTableViewCellDelegate *>(m_delegate.data()))
        delegate->tableViewCell(this, operation, QVariant::fromValue(m_model));
}

void FriendPhoneContactTableViewCell::btnAddAction()
{
    report(QStringLiteral("addFriend"));
}

void FriendPhoneContactTableViewCell::btnApplyAction()
{
    report(QStringLiteral("applyFriend"));
}

void FriendPhoneContactTableViewCell::btnCheckAction()
{
    report(QStringLiteral("checkFriend"));
}
