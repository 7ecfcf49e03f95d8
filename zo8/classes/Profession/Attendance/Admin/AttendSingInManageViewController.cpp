/*
 * Offers a single switch that decides whether field sign-in records are public in the company.
 * loadStatus fills the switch from the server, publicClick merely remembers that it was touched,
 * and backAction sends the final position when the screen is left. Several taps therefore cost one
 * write, and none is sent if the switch was not touched.
 */
#include "AttendSingInManageViewController.h"

#include "utils/ChosenFontScale.h"

#include "AttendAdminRequests.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRScreen.h"

#include "ui/Label.h"
#include "ui/Switch.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"

#include <QPointer>
#include <QSignalBlocker>

namespace {

QString currentCompany()
{
    // Without a logged-in user the company id is empty.
    const auto user = PelmoMainModule::mainModule()->loginUser();
    return user ? user->coId() : QString();
}

}  // namespace

AttendSingInManageViewController::AttendSingInManageViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setObjectName(kIdentifier);
    // The only cell is built once under a hidden holder, which owns it from the start. cellForRow
    // hands out this same cell each time, so the switch keeps its state across reloads.
    auto *holder = new QWidget(this);
    holder->hide();
    m_cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("publicCell"), holder);
    m_cell->textLabel()->setText(QStringLiteral("外勤签到记录公开"));
    m_cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    m_publicSwitch = new Switch(m_cell);
    m_cell->setAccessoryView(m_publicSwitch);
    QPointer<AttendSingInManageViewController> self(this);
    m_publicSwitch->setValueChangedHandler([self](bool) {
        if (self)
            self->publicClick();
    });
}

AttendSingInManageViewController::~AttendSingInManageViewController() = default;

void AttendSingInManageViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("管理"));
    loadStatus();
}

void AttendSingInManageViewController::loadStatus()
{
    QPointer<AttendSingInManageViewController> self(this);
    AttendAdminRequests::send(
        ServiceParam::param(kPublicStatus, currentCompany()),
        [self](const QVRResponsePtr &response) {
            // An answer of another type, or none, leaves the switch as it is.
            const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get());
            if (!self || !answer)
                return;
            // Signals stay blocked while the loaded state is applied, because only a touch by the
            // member may set m_changed; otherwise just opening the screen could cause a write on
            // leaving.
            const QSignalBlocker quiet(self->m_publicSwitch);
            // Only 1 turns the switch on; a missing or unreadable isPublic converts to 0 and shows
            // as off.
            self->m_publicSwitch->setOn(answer->object.toMap().value(QStringLiteral("isPublic")).toInt() == 1);
        },
        [](const QVRResponsePtr &) {});
}

void AttendSingInManageViewController::publicClick()
{
    // The flag is not compared with the loaded state, so switching on and off again still sends a
    // write.
    m_changed = true;
}

void AttendSingInManageViewController::backAction()
{
    if (m_changed) {
        auto param = ServiceParam::param(kSetPublic, currentCompany());
        // Off is written as "2", not "0".
        param->put(QStringLiteral("isPublic"), m_publicSwitch->isOn() ? QStringLiteral("1") : QStringLiteral("2"));
        // The write outlives the screen; a refusal is shown where he went back to.
        QPointer<QWidget> shown(window());
        AttendAdminRequests::send(
            param, [](const QVRResponsePtr &) {},
            [shown](const QVRResponsePtr &response) {
                const QString text = AttendAdminRequests::errorText(response);
                AttendAdminRequests::toast(shown, text.isEmpty() ? QStringLiteral("设置失败") : text);
            });
    }
    // Leaving does not wait for the answer to the write.
    BaseTableViewController::backAction();
}

int AttendSingInManageViewController::numberOfSections(TableView *)
{
    return 1;
}

int AttendSingInManageViewController::numberOfRowsInSection(TableView *, int)
{
    return 1;
}

TableViewCell *AttendSingInManageViewController::cellForRow(TableView *, const IndexPath &)
{
    return m_cell;
}

int AttendSingInManageViewController::heightForRow(TableView *, const IndexPath &)
{
    return 44;
}

int AttendSingInManageViewController::heightForHeaderInSection(TableView *, int)
{
    return 20;
}

int AttendSingInManageViewController::heightForFooterInSection(TableView *, int)
{
    // viewForFooterInSection sizes its widget with the same expression; change both together or
    // the note and its space no longer match.
    return ChosenFontScale::grown(44, 12);
}

QWidget *AttendSingInManageViewController::viewForFooterInSection(TableView *, int)
{
    auto *footer = new QWidget();
    footer->resize(QVRScreen::width(), ChosenFontScale::grown(44, 12));
    auto *note = new Label(QStringLiteral("公开后同事之间可以查看彼此的外出签到记录"), footer);
    note->setTextFont(ChosenFontScale::font(12));
    note->setTextColor(QColor(0x99, 0x99, 0x99));
    note->setWordWrap(true);
    note->setGeometry(10, 5, QVRScreen::width() - 20, ChosenFontScale::grown(20, 12));
    return footer;
}
