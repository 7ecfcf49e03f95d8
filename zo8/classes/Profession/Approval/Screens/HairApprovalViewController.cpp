/*
 * Builds a table whose header holds two start buttons and whose rows come from a network answer,
 * and turns each choice into named values for a form screen. viewDidLoad sets up the cell type,
 * header and footer before it starts the request. The answer replaces m_data and reloads the
 * table, and the row methods read only that list. Button presses and row taps meet in formKeys,
 * which picks the values, and openForm, which writes them onto a new form and pushes it.
 */
#include "HairApprovalViewController.h"

#include "Profession/Approval/Model/ApprovalData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "UIKit/DialogUtil.h"
#include "UIKit/QVRScreen.h"
#include "foundation/Log.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/UIStyle.h"
#include "utils/ChosenFontScale.h"

#include <QHBoxLayout>
#include <QPointer>

HairApprovalViewController::HairApprovalViewController(QWidget *parent) : BaseTableViewController(TableView::Style::Plain, parent)
{
    setObjectName(kIdentifier);
}

HairApprovalViewController::~HairApprovalViewController() = default;

void HairApprovalViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("发审批"));
    // cellForRow dequeues by this same "cell" identifier, so the two strings must change together.
    tableView()->registerCell(QStringLiteral("cell"), [] { return new QVRCustomSeparatorCell(TableViewCell::CellStyle::Default, QStringLiteral("cell")); });

    // The two start actions above the recent list.
    auto *actions = new QWidget();
    actions->setObjectName(QStringLiteral("startActions"));
    // The height is the row's own sum: an 18 margin above, a button at least 60 high and an 18
    // margin below make 96. A change to the margins or the button height needs this number changed
    // too.
    actions->resize(QVRScreen::width(), 96);
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(15, 18, 15, 18);
    row->setSpacing(15);
    // The button closures hold this guarded pointer instead of a bare this, so a press that
    // arrives after the screen is destroyed does nothing.
    QPointer<HairApprovalViewController> self(this);
    const struct {
        const char *title;
        const char *name;
        void (HairApprovalViewController::*action)();
    } starts[] = {{"普通审批", "generalApproval", &HairApprovalViewController::generalApprovalAction},
                  {"报销审批", "expenseApproval", &HairApprovalViewController::expenseApprovalAction}};
    for (const auto &start : starts) {
        auto *button = new Button(QString::fromUtf8(start.title), actions);
        button->setObjectName(QLatin1String(start.name));
        button->setBackgroundColor(QColor(0x33, 0x9E, 0xE2));
        button->setTitleColor(Qt::white);
        button->setCornerRadius(4);
        button->setMinimumHeight(60);
        // The table of starts is local to viewDidLoad, so the closure takes its own copy of the
        // method pointer. Capturing the loop's reference would leave it dangling once this method
        // returns.
        const auto action = start.action;
        button->setAction([self, action] {
            if (self)
                (self.data()->*action)();
        });
        row->addWidget(button);
    }
    tableView()->setTableHeaderView(actions);
    // An empty footer keeps 40 points of blank space under the last row.
    auto *footer = new QWidget();
    footer->resize(QVRScreen::width(), 40);
    tableView()->setTableFooterView(footer);
    loadHairApprovalData();
}

void HairApprovalViewController::loadHairApprovalData()
{
    // Without a network module no request goes out and the rows stay as they are.
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(kRecentRequest, UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("mid"), PelmoMainModuleProtocol::currentMid());
    QPointer<HairApprovalViewController> self(this);
    network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            // An answer of another response type counts as an empty list, so the rows are cleared
            // rather than left from an earlier load.
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            self->m_data = answer ? RecordJson::decodeList<ApprovalData>(answer->list)
                                  : QList<std::shared_ptr<ApprovalData>>();
            self->tableView()->reloadData();
        },
        [self](const QVRResponsePtr &error) {
            // A failure leaves m_data and the shown rows alone. The dialog needs both a living
            // screen and an error that carries a server message.
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
            if (self && answer)
                DialogUtil::sharedInstance()->showDlgTextOnly(self, answer->msg);
        });
}

// A null recent means a start from scratch. The expense button gives approvalType 1 and
// ApplyCloning 0 without "aId"; a tapped general approval gives approvalType 0, ApplyCloning 1 and
// its "aId".
QVariantMap HairApprovalViewController::formKeys(const std::shared_ptr<ApprovalData> &recent, qint64 approvalType) const
{
    QVariantMap keys{{QStringLiteral("approvalType"), approvalType}, {QStringLiteral("ApplyCloning"), recent ? 1 : 0}};
    if (recent)
        keys.insert(QStringLiteral("aId"), recent->aId);
    if (!m_push.isEmpty())
        keys.insert(QStringLiteral("push"), m_push);
    return keys;
}

void HairApprovalViewController::openForm(const QVariantMap &keys)
{
    ViewController *form = ControllerManager::instantiateViewControllerWithIdentifier(kFormIdentifier);
    // The form is created before the navigation controller is checked, so on this path nobody owns
    // it yet and it must be deleted here. Deleting a null form is harmless.
    if (!form || !navigationController()) {
        delete form;
        Log::info(QStringLiteral("the approval form is not part of this build; nothing opens"));
        return;
    }
    // The company and the values go onto the form before the push, so it already has them when it
    // goes on the stack. Each key is used as a Qt property name, so it must match the name the
    // form reads.
    UIViewControllerPelmo::setCoId(form, UIViewControllerPelmo::coId(this));
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        form->setProperty(it.key().toUtf8().constData(), it.value());
    navigationController()->pushViewController(form, true);
}

void HairApprovalViewController::generalApprovalAction()
{
    openForm(formKeys(nullptr, 0));
}

void HairApprovalViewController::expenseApprovalAction()
{
    openForm(formKeys(nullptr, 1));
}

int HairApprovalViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_data.size());
}

TableViewCell *HairApprovalViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("cell"));
    // value() gives a null pointer for a row outside the list, which then shows a blank title. The
    // text is set in both cases because a reused cell still holds its former row's title.
    const auto approval = m_data.value(indexPath.row);
    cell->textLabel()->setText(approval ? approval->title : QString());
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

int HairApprovalViewController::heightForRow(TableView *, const IndexPath &)
{
    return 44;
}

namespace {
// The band's title, 12 points on a band 30 high, both at the chosen size.
QFont recentTitleFont()
{
    QFont font = UIStyle::font(16);
    // This replaces the size the base font came with, leaving only its other traits.
    font.setPointSizeF(12);
    return font;
}
}  // namespace

int HairApprovalViewController::heightForHeaderInSection(TableView *, int)
{
    return ChosenFontScale::grown(30, recentTitleFont());
}

QWidget *HairApprovalViewController::viewForHeaderInSection(TableView *, int)
{
    auto *band = new QWidget();
    band->setObjectName(QStringLiteral("recentHeader"));
    band->setAttribute(Qt::WA_StyledBackground, true);
    // The selector names the band itself, so the grey does not spread to the label inside it.
    band->setStyleSheet(QStringLiteral("#recentHeader { background-color: #E6E6E7; }"));
    auto *label = new Label(QStringLiteral("套用最近审批"), band);
    label->setTextFont(ChosenFontScale::scaled(recentTitleFont()));
    label->setTextColor(QColor(0x90, 0x90, 0x95));
    // The label takes the same grown height that heightForHeaderInSection returns, so text and
    // band grow together.
    label->setGeometry(15, 0, QVRScreen::width() - 30, ChosenFontScale::grown(30, recentTitleFont()));
    return band;
}

void HairApprovalViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    const auto approval = m_data.value(indexPath.row);
    if (approval)
        openForm(formKeys(approval, approval->aType == ApprovalData::kGeneral ? 0 : 1));
}
