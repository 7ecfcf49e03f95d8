/*
 * Turns a tap on one of the single-row sections into a change of the background that friendMid
 * selects. The section number links the methods: it picks the row's title, its arrow and the
 * branch in didSelectRow. The picture tool and the action sheet answer later through callbacks,
 * which end in pictureChosen and applyToAllChosen, and these two write through
 * TalkBackgroundStore. friendMid has to be set before the table asks for its sections.
 */
#include "TalkBackgroundModeViewController.h"

#include "TalkBackgroundStore.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVREventBlockActionSheet.h"
#include "UIKit/QVRImageSelectResult.h"
#include "component/control/media/SelectSourceTools.h"

#include "foundation/Log.h"
#include "ui/ActionSheet.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableViewCell.h"
#include "ui/Window.h"

#include <QPointer>

namespace {
// Indexed by section, so the order must match the cases in didSelectRow. The last title is the
// same constant that the sheet shows and applyToAllChosen compares with.
const QStringList kRowTitles = {QStringLiteral("选择背景图"), QStringLiteral("从相册选择或拍一张"),
                                TalkBackgroundModeViewController::kApplyToAll};
}

TalkBackgroundModeViewController::TalkBackgroundModeViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setObjectName(kIdentifier);
}

TalkBackgroundModeViewController::~TalkBackgroundModeViewController() = default;

void TalkBackgroundModeViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("聊天背景"));
    tableView()->setTableFooterView(new QWidget);
}

// A null friendMid adds the apply-to-all section. An empty but non-null string counts as a
// conversation and gives two sections.
int TalkBackgroundModeViewController::numberOfSections(TableView *tableView)
{
    Q_UNUSED(tableView)
    return friendMid.isNull() ? 3 : 2;
}

int TalkBackgroundModeViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView) Q_UNUSED(section)
    return 1;
}

TableViewCell *TalkBackgroundModeViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = new TableViewCell(TableViewCell::CellStyle::Default, QString(), tableView);
    cell->textLabel()->setText(kRowTitles.value(indexPath.section));
    if (indexPath.section < 2)
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

int TalkBackgroundModeViewController::heightForHeaderInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView)
    return section == 0 ? 20 : 22;
}

int TalkBackgroundModeViewController::heightForFooterInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView) Q_UNUSED(section)
    return 0;
}

void TalkBackgroundModeViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    // The callbacks below can run after this screen is gone; the guarded pointer is null then and
    // they do nothing.
    QPointer<TalkBackgroundModeViewController> self(this);
    switch (indexPath.section) {
    case 0: {
        ViewController *grid =
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("TalkBackgroundViewController"));
        // Without a navigation controller nothing would take over the new grid, so it is deleted
        // here; deleting a null grid does nothing.
        if (!grid || !navigationController()) {
            Log::info(QStringLiteral("chat background: no preset grid in this build"));
            delete grid;
            return;
        }
        grid->setProperty("friendMid", friendMid);
        navigationController()->pushViewController(grid, true);
        return;
    }
    case 1:
        std::make_shared<SelectSingleImageTool>()->operate(this, nullptr, [self](const QVariant &result) {
            if (self)
                self->pictureChosen(result);
        });
        tableView->reloadData();
        return;
    case 2: {
        // Reached only with a null friendMid, since the table has no section 2 otherwise.
        auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), kApplyToAll, {});
        QVREventBlockActionSheet::showInView(sheet, Window::keyWindow(), [self](int, const QString &title) {
            if (self)
                self->applyToAllChosen(title);
        });
        tableView->reloadData();
        return;
    }
    default:
        return;
    }
}

void TalkBackgroundModeViewController::pictureChosen(const QVariant &result)
{
    // A result of another type, an empty variant included, becomes a null pointer and ends the
    // method without a message.
    const auto picked = result.canConvert<QVRImageSelectResultPtr>() ? result.value<QVRImageSelectResultPtr>() : nullptr;
    if (!picked || picked->image().isNull())
        return;
    // The chat shows it over its whole window; more pixels only cost memory.
    const QSize bounds = window() ? window()->size() * devicePixelRatioF() : QSize();
    // With no window the bounds are invalid and the picture is stored at full size. The done text
    // shows only after a successful store.
    if (TalkBackgroundStore::storePicture(friendMid, picked->image(), bounds))
        DialogUtil::sharedInstance()->showDlgTextOnly(this, kDone);
}

void TalkBackgroundModeViewController::applyToAllChosen(const QString &title)
{
    if (title != kApplyToAll)
        return;
    // Read before the entries are dropped and written back afterwards. The value may also be a
    // picture's file name, as storePreset stores the string it is given.
    const QString all = TalkBackgroundStore::storedValue(QString());
    TalkBackgroundStore::removeConversationEntries();
    if (!all.isEmpty())
        TalkBackgroundStore::storePreset(QString(), all);
}
