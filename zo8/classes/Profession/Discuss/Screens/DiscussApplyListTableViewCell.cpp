/*
 * Shows one join application in a reusable row and reports a tap on either button to the delegate.
 * configuration fills the row from the record and keeps it in m_data, which the button actions
 * later send along and which a late title is checked against. A title that must be put together is
 * fetched on a background queue and set back on the main thread.
 */
#include "DiscussApplyListTableViewCell.h"

#include "DiscussApplyViewHandle.h"
#include "DiscussScreenSupport.h"

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Foundation/NSStrUtil.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Discuss/DiscussGroupLogo.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "component/control/attach/QVRGrouplogoImageView.h"

#include "foundation/Dispatch.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "utils/ChosenFontScale.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

// The identifier is the handle's own constant, so the cell is registered and reused under one
// name.
DiscussApplyListTableViewCell::DiscussApplyListTableViewCell(QWidget *parent)
    : TableViewCell(CellStyle::Default, DiscussApplyViewHandle::kCellIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    m_logo = new QVRGrouplogoImageView(QSize(44, 44), contentView());
    m_logo->setFixedSize(44, 44);
    m_name = new Label(contentView());
    m_name->setNumberOfLines(1);
    m_reason = new Label(contentView());
    m_reason->setNumberOfLines(1);
    m_reason->setTextColor(QColor(0x88, 0x88, 0x88));
    m_reason->setTextFont(ChosenFontScale::font(12));
    m_agree = new Button(QStringLiteral("同意"), contentView());
    m_refuse = new Button(QStringLiteral("拒绝"), contentView());
    // The font is set before the size is asked for, because the width that fits depends on it.
    for (Button *button : {m_agree, m_refuse}) {
        button->setTitleFont(ChosenFontScale::font(13));
        button->setFixedSize(button->fittingWidth(60), ChosenFontScale::grown(30, 13.0));
        button->setTitleColor(Qt::white);
    }
    m_agree->setBackgroundColor(QColor(0x18, 0x9A, 0xEC));
    m_refuse->setBackgroundColor(QColor(0xB0, 0xB0, 0xB0));
    connect(m_agree, &QAbstractButton::clicked, this, [this] { btnAgreeAction(); });
    connect(m_refuse, &QAbstractButton::clicked, this, [this] { btnRefuseAction(); });

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_name);
    texts->addWidget(m_reason);
    auto *row = new QHBoxLayout(contentView());
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    row->addWidget(m_logo);
    // The stretch gives the texts all the spare width and keeps the buttons at the right edge.
    row->addLayout(texts, 1);
    row->addWidget(m_agree);
    row->addWidget(m_refuse);
}

void DiscussApplyListTableViewCell::configuration(const std::shared_ptr<DiscussApplyData> &data)
{
    // Stored before the title is looked up, because the late result is compared with it.
    m_data = data;
    if (!data)
        return;
    const QString title = data->title;
    if (NSStrUtil::notEmptyOrNull(title) && title != DiscussData::kUntitled) {
        m_name->setText(title);
    } else {
        // The members' names may need the contact store: off the main
        // thread, and only onto the row while it still shows this record.
        m_name->setText(QString());
        QPointer<DiscussApplyListTableViewCell> self(this);
        // The background step holds the record itself, the main-thread step only this weak
        // pointer. If the row showed A and was reused for B, A's title arrives, finds m_data
        // different and is dropped.
        const std::weak_ptr<DiscussApplyData> shown = data;
        DispatchQueue::globalQueue()->async([self, shown, data] {
            const QString full = data->getFullTitle();
            dispatchMainAsync([self, shown, full] {
                const auto current = shown.lock();
                if (self && current && self->m_data == current)
                    self->m_name->setText(full);
            });
        });
    }
    m_logo->showIcon(std::make_shared<DiscussGroupLogo>(data));
    const auto applicant = DiscussData::contactOf(data->mid, data->coId());
    const QString who = applicant ? applicant->displayName() : QString();
    // Applicant Li with the reason "budget" gives "Li:budget"; without a reason the fixed text
    // follows the name. An unknown applicant leaves the part before the colon empty. Passing both
    // values to one arg call keeps a "%1" or "%2" inside a name from being replaced.
    if (NSStrUtil::notEmptyOrNull(data->jReason))
        m_reason->setText(QStringLiteral("%1:%2").arg(who, data->jReason));
    else
        m_reason->setText(QStringLiteral("%1:申请加入会议.").arg(who));
}

// The delegate is a plain pointer that the cell does not own, so it must outlive the cell or be
// reset. Without one the tap does nothing.
void DiscussApplyListTableViewCell::btnAgreeAction()
{
    if (m_delegate)
        m_delegate->tableViewCell(this, DiscussApplyViewHandle::kAgreeOperation, DiscussScreenSupport::wrap(m_data));
}

// Differs from agreeing only in the operation name, by which the delegate tells the two apart.
void DiscussApplyListTableViewCell::btnRefuseAction()
{
    if (m_delegate)
        m_delegate->tableViewCell(this, DiscussApplyViewHandle::kRefuseOperation, DiscussScreenSupport::wrap(m_data));
}
