/*
 * Shows two reminder switches, fills them from the company's settings and saves each one when the
 * member flips it. viewDidLoad() builds both rows first and then asks for the settings, whose
 * answer moves the switches through place(). The same handlers hear both kinds of movement, so the
 * m_placing flag separates a programmatic move from a flip that has to be sent. A failed save goes
 * back through place() too and therefore sends nothing.
 */
#include "AttendRankAlertViewController.h"

#include "AttendRankSupport.h"

#include "Profession/Attendance/Model/AttendSettingData.h"

#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/DialogUtil.h"

#include "ui/Label.h"
#include "ui/Switch.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"

#include <QPointer>

namespace {

// Builds one row and hands its switch back through `control`. The switch starts on, which is what
// the screen shows until the settings arrive or if loading them fails.
TableViewCell *switchRow(const QString &identifier, const QString &caption, QWidget *holder, Switch **control)
{
    auto *row = new TableViewCell(TableViewCell::CellStyle::Default, identifier, holder);
    row->setSelectionStyle(TableViewCell::SelectionStyle::None);
    row->textLabel()->setText(caption);
    *control = new Switch(row);
    (*control)->setOn(true);
    row->setAccessoryView(*control);
    return row;
}

}  // namespace

AttendRankAlertViewController::AttendRankAlertViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
}

AttendRankAlertViewController::~AttendRankAlertViewController() = default;

QString AttendRankAlertViewController::screenCoId() const
{
    return UIViewControllerPelmo::coId(this);
}

void AttendRankAlertViewController::setScreenCoId(const QString &coId)
{
    UIViewControllerPelmo::setCoId(this, coId);
}

void AttendRankAlertViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("提醒设置"));
    UIViewControllerPelmo::setBackButton(this);
    tableView()->setTableFooterView(new QWidget);
    // The rows live with the screen, kept out of sight until the table takes them.
    auto *holder = new QWidget(this);
    holder->hide();
    m_rankRow = switchRow(QStringLiteral("rankRemind"), QStringLiteral("打卡排行提醒"), holder, &m_rankSwitch);
    m_praiseRow = switchRow(QStringLiteral("praiseRemind"), QStringLiteral("点赞提醒"), holder, &m_praiseSwitch);
    QPointer<AttendRankAlertViewController> self(this);
    // Handlers are attached after switchRow() has set the starting value, so that first setOn()
    // cannot trigger a save. The guarded pointer covers a call arriving once the screen is gone.
    m_rankSwitch->setValueChangedHandler([self](bool on) {
        if (self && !self->m_placing)
            self->setRankRemind(on);
    });
    m_praiseSwitch->setValueChangedHandler([self](bool on) {
        if (self && !self->m_placing)
            self->setPraiseRemind(on);
    });
    // Comes last because the answer handler uses both switches without a null check.
    loadSettingData();
}

// Relies on the switch calling its handler from within setOn(); a call delivered later would find
// m_placing false again and be saved as a flip.
void AttendRankAlertViewController::place(Switch *control, bool on)
{
    m_placing = true;
    control->setOn(on);
    m_placing = false;
}

void AttendRankAlertViewController::loadSettingData()
{
    QPointer<AttendRankAlertViewController> self(this);
    AttendRankSupport::send(
        ServiceParam::param(AttendRankSupport::kSetting, AttendRankSupport::company(this)),
        [self](const std::shared_ptr<PelmoResponseModel> &answer) {
            if (!self || !answer)
                return;
            const auto setting = std::dynamic_pointer_cast<AttendSettingData>(
                answer->getSingleObject(&AttendSettingData::staticMetaObject));
            if (!setting)
                return;
            // Only the value 2 switches a reminder off. A setting of 1 shows as on, and so does
            // any other number, such as 0.
            self->place(self->m_rankSwitch, setting->rankRemind != kOff);
            self->place(self->m_praiseSwitch, setting->praiseRemind != kOff);
        },
        [self](const std::shared_ptr<PelmoResponseModel> &answer) {
            const QString text = AttendRankSupport::failureText(answer);
            if (self && !text.isEmpty())
                DialogUtil::sharedInstance()->showDlgTextOnly(self, text);
        });
}

void AttendRankAlertViewController::setRankRemind(bool on)
{
    save(QStringLiteral("rankRemind"), on, m_rankSwitch);
}

void AttendRankAlertViewController::setPraiseRemind(bool on)
{
    save(QStringLiteral("praiseRemind"), on, m_praiseSwitch);
}

void AttendRankAlertViewController::save(const QString &key, bool on, Switch *control)
{
    auto param = ServiceParam::param(AttendRankSupport::kSaveSetting, AttendRankSupport::company(this));
    // The server takes "1" for on and "2" for off, the latter matching kOff used when reading.
    param->put(key, on ? QStringLiteral("1") : QStringLiteral("2"));
    QPointer<AttendRankAlertViewController> self(this);
    QPointer<Switch> flipped(control);
    // Success needs no handler, since the switch already shows the new value. On failure the
    // switch is turned back only if it still shows the refused value: a refused flip to on goes
    // back to off, but a switch the member has meanwhile turned off is left as it is.
    AttendRankSupport::send(
        param, {},
        [self, flipped, on](const std::shared_ptr<PelmoResponseModel> &answer) {
            if (!self)
                return;
            // The server kept the old value: show it again.
            if (flipped && flipped->isOn() == on)
                self->place(flipped, !on);
            const QString text = AttendRankSupport::failureText(answer);
            if (!text.isEmpty())
                DialogUtil::sharedInstance()->showDlgTextOnly(self, text);
        });
}

int AttendRankAlertViewController::numberOfSections(TableView *)
{
    return 2;
}

int AttendRankAlertViewController::numberOfRowsInSection(TableView *, int)
{
    // The table may ask while the base set-up runs, before the rows exist.
    return m_rankRow ? 1 : 0;
}

// The same two row objects are returned each time instead of reused cells, so the switches keep
// their state and the member pointers to them stay usable.
TableViewCell *AttendRankAlertViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    return indexPath.section == 0 ? m_rankRow : m_praiseRow;
}

int AttendRankAlertViewController::heightForRow(TableView *, const IndexPath &)
{
    return 50;
}

int AttendRankAlertViewController::heightForHeaderInSection(TableView *, int)
{
    return 20;
}
