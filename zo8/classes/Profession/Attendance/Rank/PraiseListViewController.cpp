/*
 * Lists the people who praised a clock-in, one row for each entry of the list handed to the
 * screen. Rows resolve names and avatars from the contacts known locally, so the table can appear
 * at once with gaps. When it loads, the screen asks for the contacts it lacks and reloads the
 * table once they arrive, which runs the same lookups again. The list has to be set before the
 * view loads, because the ids to fetch are gathered only then.
 */
#include "PraiseListViewController.h"

#include "AttendRankSupport.h"

#include "Profession/Attendance/Admin/AttendContacts.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QPointer>

PraiseListCell::PraiseListCell(QWidget *parent) : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *root = contentView();
    m_mlogo = new ImageView(root);
    m_mlogo->setCornerRadius(3);
    m_name = new Label(root);
    m_name->setTextFont(UIStyle::font(15));
    m_name->setTextColor(QColor(0x333333));
    m_time = new Label(root);
    m_time->setTextFont(UIStyle::font(12));
    m_time->setTextColor(QColor(0x999999));
    m_time->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Needs the company set beforehand, since the contact is looked up by member and company together.
// An unknown member leaves the name empty until a later reload.
void PraiseListCell::configuration(const QVariantMap &entry)
{
    const QString mid = entry.value(QStringLiteral("mid")).toString();
    const QVariant cDate = entry.value(QStringLiteral("cDate"));
    const auto person = AttendRankSupport::contact(mid, m_coId);
    AttendRankSupport::showAvatar(m_mlogo, person);
    m_name->setText(person ? person->mName : QString());
    // toLongLong gives 0 for text that is no number, so a missing, zero or unreadable stamp leaves
    // the time blank.
    const qint64 at = cDate.toLongLong();
    m_time->setText(cDate.isNull() || at == 0 ? QString() : QVRTimeUtil::getTimeStrStyle1(at));
    layoutSubviews();
}

void PraiseListCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = width();
    m_mlogo->setGeometry(12, 10, 40, 40);
    // On a 375-point row the name gets 375 - 62 - 110 = 203 points; the floor of 40 keeps the
    // width positive on a very narrow row.
    m_name->setGeometry(62, 0, qMax(40, w - 62 - 110), kHeight);
    m_time->setGeometry(w - 112, 0, 100, kHeight);
}

PraiseListViewController::PraiseListViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
}

PraiseListViewController::~PraiseListViewController() = default;

void PraiseListViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("赞我的同事"));
    UIViewControllerPelmo::setBackButton(this);
    tableView()->registerCell(PraiseListCell::kIdentifier, [] { return new PraiseListCell(); });
    tableView()->setTableFooterView(new QWidget);
    QStringList mids;
    for (const QVariant &entry : std::as_const(list))
        mids.append(entry.toMap().value(QStringLiteral("mid")).toString());
    // The answer may arrive after the screen has been closed; the guarded pointer is then null and
    // the reload is skipped.
    QPointer<PraiseListViewController> self(this);
    AttendContacts::fetchMissing(mids, AttendRankSupport::company(this), this, [self] {
        if (self)
            self->tableView()->reloadData();
    });
}

int PraiseListViewController::numberOfRowsInSection(TableView *, int)
{
    return int(list.size());
}

TableViewCell *PraiseListViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = qobject_cast<PraiseListCell *>(tableView->dequeueReusableCell(PraiseListCell::kIdentifier));
    if (!cell)
        cell = new PraiseListCell();
    cell->setCoId(AttendRankSupport::company(this));
    // value() yields an empty entry for a row out of range, which shows as a blank row.
    cell->configuration(list.value(indexPath.row).toMap());
    return cell;
}

int PraiseListViewController::heightForRow(TableView *, const IndexPath &)
{
    return PraiseListCell::kHeight;
}
