/*
 * Shows the work-bench tab: a company header, the user's entries as a list or a grid, and a last
 * row with two buttons. update() takes a snapshot of the visible entries into m_plugs and reloads
 * the collection view, which then asks this class for counts, sizes, headers and cells; the
 * arithmetic behind those answers is in WorkBenchLayout. A tap on an entry goes through the
 * company checks to WorkPlugOpener. The header fetches missing company details from the server,
 * and a stored change of the current company reloads the view.
 */
#include "WorkViewController.h"

#include "utils/ChosenFontScale.h"

#include "PlugCustomManager.h"
#include "WorkBenchAnswers.h"
#include "WorkCurrentCompanyTableViewCell.h"
#include "WorkNotJoinCompanyTableViewCell.h"
#include "WorkPlugOpener.h"
#include "WorkOptionLists.h"

#include "Core/Company/PelmoModulePlugData.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/MainTab/MainShortcutTool.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Public/BrowseViewController.h"

#include "Image/CacheImageView.h"
#include "foundation/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QResizeEvent>

namespace {
const QString kWorkStatistics = QStringLiteral("统计");

int workScreenWidth(const QWidget *view)
{
    Window *window = Window::keyWindow();
    // A missing view or one of width 0 falls back to the key window, and without a window to the
    // phone width.
    const int w = view && view->width() > 0 ? view->width() : (window ? window->width() : Window::kPhoneWidth);
    return w;
}

QWidget *band(QWidget *parent, const QColor &color)
{
    return workBenchColouredView(parent, color);
}
}

namespace WorkBenchLayout {

int sections(int entries, bool hasCompany)
{
    if (!hasCompany)
        return 1;
    if (entries == 0)
        return 1;
    // Up to six entries lie two to a section, with one more section for the last row: 5 entries
    // give 3 + 1 = 4. Larger numbers share a single grid section, so there are 2.
    if (entries <= 6)
        return (entries + 1) / 2 + 1;
    return 2;
}

bool isLastRow(int entries, int section)
{
    // Counts as if there were a company; items() deals with the other case before it asks. With no
    // entries section 0 is itself the last row.
    return section == sections(entries, true) - 1;
}

int items(int entries, bool hasCompany, int section)
{
    if (!hasCompany)
        return 0;
    if (isLastRow(entries, section))
        return 1;
    // The grid is filled up to whole rows of four, so 7 entries give 8 cells and 9 give 12, while
    // 8 stay 8. entryAt() answers -1 for the added blanks.
    if (entries > 6)
        return entries % 4 ? (entries / 4 + 1) * 4 : entries;
    // The last pair may be incomplete: with 5 entries section 2 has min(2, 5 - 4) = 1 item.
    return qMin(2, entries - section * 2);
}

int entryAt(int entries, int section, int item)
{
    if (entries <= 0 || isLastRow(entries, section))
        return -1;
    // In the list, section 1 item 1 is entry 3. In a grid of 9 entries, item 10 is a blank and
    // gives -1.
    const int index = entries > 6 ? item : section * 2 + item;
    return index < entries ? index : -1;
}

QSize itemSize(int entries, int section, int width)
{
    if (isLastRow(entries, section))
        return QSize(width, 58);
    if (entries <= 6)
        return QSize(width, 44);
    if (width == 320)
        return QSize(80, 90);
    // For a width of 375 this is 94 by 105, and four such cells fill the 376 of
    // workBenchGridWidth(). The height is only the designed one; sizeForItem() may raise it for
    // long names.
    return QSize(int(80.0 * width / 320 + 1), int(90.0 * width / 320));
}

int headerHeight(int entries, int section, bool hasCompany, quint64 fontSize)
{
    // The company header grows with the chosen font: 100 at size 16, 125 at size 20. Without a
    // company the join view takes a fixed 440.
    if (section == 0)
        return hasCompany ? int(100.0 * double(fontSize) / 16.0) : 440;
    // The list has a band of 20 above every section but the first; the grid's last row follows
    // without a gap.
    if (entries <= 6)
        return 20;
    return 0;
}

}

WorkViewController::WorkViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(kIdentifier);
    setTitle(QStringLiteral("工作"));
}

WorkViewController::~WorkViewController()
{
    // The observer holds a bare pointer to m_optionLists. This body runs before the members are
    // destroyed, so the observer is gone before the object it calls.
    if (m_reloadToken)
        NotificationCenter::defaultCenter().removeObserver(m_reloadToken);
}

void WorkViewController::viewDidLoad()
{
    // Created first, because the observer below and informationData() at the end both use it.
    m_optionLists = std::make_unique<WorkOptionLists>(this);
    WorkOptionLists *lists = m_optionLists.get();
    m_reloadToken = NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(WorkOptionLists::kReloadNotification),
        [lists](const Notification &) { lists->loadEnableDataFromService(); });
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("工作"));
    m_shortCutTool = std::make_unique<MainShortcutTool>(this, nullptr);
    MainShortcutTool *tool = m_shortCutTool.get();
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")),
                                          [tool] { tool->showOrHide(); });
    UIViewControllerPelmo::setRightBtnType(this, 1);
    m_collectionView = new CollectionView(this);
    m_collectionView->setItemsPerRow(0);
    m_collectionView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_collectionView->setBackgroundColor(Qt::white);
    // cellForItem() casts the dequeued cell by its identifier without checking, so each identifier
    // must keep creating exactly the class named here.
    m_collectionView->registerCell(QString::fromLatin1(WorkPlugCellIdentifiers::kGrid),
                                   [] { return new WorkPlugInCollectionViewCell(); });
    m_collectionView->registerCell(QString::fromLatin1(WorkPlugCellIdentifiers::kList),
                                   [] { return new WorkPlugInLessQuantityCollectionViewCell(); });
    m_collectionView->registerCell(QString::fromLatin1(WorkPlugCellIdentifiers::kAssist),
                                   [] { return new WorkPlugAssistCenterViewCell(); });
    m_collectionView->setDelegate(this);
    m_collectionView->setDataSource(this);
    // Resizes that came before the view existed were ignored, so it gets its geometry now.
    resizeEvent(nullptr);
    m_optionLists->informationData();
    // The header follows every stored change of the current company.
    QPointer<WorkViewController> self(this);
    // The hub is asked at every change, so the filter follows a switch to another company. An
    // empty id is accepted too, as it names no particular company.
    m_companyFollower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::Company},
        [](PelmoRecordChange::Kind, const QString &id) {
            PelmoMainModule *hub = WorkBenchAnswers::hub();
            return id.isEmpty() || (hub && id == hub->coId());
        },
        [self] {
            if (self && self->m_collectionView)
                self->m_collectionView->reloadData();
        });
}

void WorkViewController::resizeEvent(QResizeEvent *event)
{
    if (event)
        BaseViewController::resizeEvent(event);
    if (!m_collectionView)
        return;
    // The view can be slightly wider than the screen, 376 for 375, so that four cells fit in a
    // row.
    m_collectionView->setGeometry(0, 0, workBenchGridWidth(width()), height());
}

void WorkViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    update();
    // Nothing tells of a change an administrator made to the company: shown
    // again, the header asks for it.
    if (m_shownBefore && hasCompany()) {
        // Without this reset loadCompanyDetail() would return at once, as the flag stays set after
        // an earlier request. The request is quiet because the user did not ask for it, so a
        // failure shows no message.
        m_detailAsked = false;
        loadCompanyDetail(true);
    }
    m_shownBefore = true;
}

void WorkViewController::viewWillDisappear(bool animated)
{
    if (m_shortCutTool)
        m_shortCutTool->hide();
    BaseViewController::viewWillDisappear(animated);
}

void WorkViewController::rightBtnClickAction()
{
    if (m_shortCutTool)
        m_shortCutTool->showOrHide();
}

bool WorkViewController::shouldUpdateForPushData(qint64 kinds)
{
    // One of these bits is enough: 130 (128 + 2) passes, 4 does not.
    return (kinds & (1 | 2 | 128)) != 0;
}

bool WorkViewController::hasCompany() const
{
    PelmoMainModule *hub = WorkBenchAnswers::hub();
    return hub && !hub->coId().isEmpty();
}

void WorkViewController::update()
{
    auto visible = PlugCustomManager::visiblePlugs();
    // The statistics entry is recognised by its name and left out of this screen. Only the first
    // match is removed, and the loop stops there because the later indexes have shifted.
    for (int i = 0; i < visible.size(); ++i)
        if (visible.at(i)->plugName == kWorkStatistics) {
            visible.removeAt(i);
            break;
        }
    // The cells only read the unread counts, so these must be worked out before the reload.
    for (const auto &plug : visible)
        plug->calculateUnReadCount();
    // Section counts, sizes and cells are all derived from this one list. It is replaced and
    // reloaded in one go, so the collection view does not work with counts of an older list.
    m_plugs = visible;
    if (m_collectionView)
        m_collectionView->reloadData();
}

int WorkViewController::numberOfSections(CollectionView *)
{
    return WorkBenchLayout::sections(m_plugs.size(), hasCompany());
}

int WorkViewController::numberOfItemsInSection(CollectionView *, int section)
{
    return WorkBenchLayout::items(m_plugs.size(), hasCompany(), section);
}

QSize WorkViewController::sizeForItem(CollectionView *, const IndexPath &indexPath)
{
    const int n = m_plugs.size();
    const QSize designed = WorkBenchLayout::itemSize(n, indexPath.section, workScreenWidth(this));
    // Long names change only the grid; list rows and the last row keep their designed height.
    if (n <= 6 || WorkBenchLayout::isLastRow(n, indexPath.section))
        return designed;
    // The names of all entries are passed, not just this item's, so that every grid cell gets the
    // same height and the separators stay in line.
    return QSize(designed.width(),
                 WorkPlugInCollectionViewCell::heightFor(designed.height(), designed.width(), workPlugNames(m_plugs)));
}

int WorkViewController::heightForHeaderInSection(CollectionView *, int section)
{
    return WorkBenchLayout::headerHeight(m_plugs.size(), section, hasCompany(), ChosenFontScale::size());
}

QWidget *WorkViewController::viewForHeaderInSection(CollectionView *, int section)
{
    if (section == 0)
        return makeCompanyHeader();
    return band(nullptr, QColor(0xF8, 0xF8, 0xF8));
}

CollectionViewCell *WorkViewController::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    const int n = m_plugs.size();
    // Tested first, because it is the only row of an empty bench and has no entry behind it.
    if (WorkBenchLayout::isLastRow(n, indexPath.section)) {
        auto *cell = static_cast<WorkPlugAssistCenterViewCell *>(
            collectionView->dequeueReusableCell(QString::fromLatin1(WorkPlugCellIdentifiers::kAssist)));
        // Set at each use, so a reused cell also reports to this screen. Being the owner too, the
        // screen is no longer called once it is destroyed.
        cell->setAssistCenterDelete(this, this);
        return cell;
    }
    const int index = WorkBenchLayout::entryAt(n, indexPath.section, indexPath.row);
    // Null for the blank cells that complete the last grid row.
    const auto plug = index >= 0 ? m_plugs.at(index) : nullptr;
    if (n > 6) {
        auto *cell = static_cast<WorkPlugInCollectionViewCell *>(
            collectionView->dequeueReusableCell(QString::fromLatin1(WorkPlugCellIdentifiers::kGrid)));
        // Only the first row of four draws a top line; further down, the bottom line of the cell
        // above serves as one.
        cell->topView->setVisible(indexPath.row < 4);
        cell->leftView->setVisible(true);
        cell->bottomView->setVisible(true);
        if (plug) {
            setWorkPlugIcon(cell->mLogo, *plug);
            cell->name->setText(plug->plugName);
            // The count is passed on unchanged, so -1 still reaches the badge as the dot.
            cell->setBadgeValue(int(plug->unReadCount()));
        } else {
            // A reused cell may still carry another entry's icon and name, so a blank has to empty
            // both.
            cell->mLogo->setImage(QImage());
            cell->name->setText(QString());
        }
        return cell;
    }
    auto *cell = static_cast<WorkPlugInLessQuantityCollectionViewCell *>(
        collectionView->dequeueReusableCell(QString::fromLatin1(WorkPlugCellIdentifiers::kList)));
    if (plug) {
        setWorkPlugIcon(cell->mLogo, *plug);
        cell->name->setText(plug->plugName);
        cell->setBadgeValue(int(plug->unReadCount()));
    }
    return cell;
}

void WorkViewController::didSelectItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    collectionView->deselectItem(indexPath);
    const int n = m_plugs.size();
    // Blank cells and the last row of an empty bench are ignored before the
    // company checks.
    if (indexPath.row >= n)
        return;
    if (!WorkPlugOpener::passesCompanyChecks())
        return;
    // The last row of a bench that has entries is item 0 and gets this far; entryAt() then gives
    // -1 for it.
    const int index = WorkBenchLayout::entryAt(n, indexPath.section, indexPath.row);
    if (index < 0)
        return;
    // The checks ran already; open() runs them again, harmlessly.
    WorkPlugOpener::open(this, m_plugs.at(index));
}

void WorkViewController::scrollViewDidScroll(CollectionView *)
{
    if (m_shortCutTool)
        m_shortCutTool->hide();
}

void WorkViewController::assistCenterBut(WorkPlugAssistCenterViewCell *)
{
    ViewController *browser =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("BrowseViewController"));
    if (!browser || !navigationController())
        return;
    // The address is given as a property before the push, so the browser has it by the time it is
    // shown.
    browser->setProperty("url", BrowseViewController::helpCentreUrl());
    navigationController()->pushViewController(browser, true);
}

void WorkViewController::functionSettingBut(WorkPlugAssistCenterViewCell *)
{
    ViewController *next =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("PlugManageViewController"));
    if (!next || !navigationController())
        return;
    navigationController()->pushViewController(next, true);
}

QWidget *WorkViewController::makeCompanyHeader()
{
    PelmoMainModule *hub = WorkBenchAnswers::hub();
    // hasCompany() is also false without a hub, so below this branch the hub can be used without a
    // test.
    if (!hasCompany()) {
        auto *row = new WorkNotJoinCompanyTableViewCell;
        row->containerViewController = this;
        return row;
    }
    const auto company = hub->getCoInfoByCoId(hub->coId());
    // A missing record or one without a number is fetched, while the header is still built from
    // what is there. The answer reloads the view and brings control back here; m_detailAsked keeps
    // that from sending request after request.
    if (!company || company->coNo.isEmpty())
        loadCompanyDetail();
    auto *header = new WorkCurrentCompanyTableViewCell;
    header->containerViewController = this;
    header->configuration(company);
    // The header may outlive the screen for a moment, so its tap action holds the screen weakly.
    QPointer<WorkViewController> self(this);
    header->tapAction = [self] {
        if (self)
            self->openCompanyInfo();
    };
    return header;
}

void WorkViewController::openCompanyInfo()
{
    PelmoMainModule *hub = WorkBenchAnswers::hub();
    if (!hub || !hasCompany() || !navigationController())
        return;
    ViewController *info =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("CompanyInfoViewController"));
    if (!info)
        return;
    // The record is looked up at the tap and not taken from the header, so the info screen starts
    // with the details stored by then.
    info->setProperty("coIf", QVariant::fromValue(hub->getCoInfoByCoId(hub->coId())));
    navigationController()->pushViewController(info, true);
}

void WorkViewController::loadCompanyDetail(bool quiet)
{
    PelmoMainModule *hub = WorkBenchAnswers::hub();
    const auto network = hub ? hub->networkModule() : nullptr;
    // Returns while a request is running and also after one has ended, failed or not; only
    // viewWillAppear() opens the way again.
    if (!network || m_detailAsked)
        return;
    // Set before the request goes out, so a header built in the meantime does not send a second
    // one.
    m_detailAsked = true;
    QPointer<WorkViewController> self = this;
    // Kept for the answer: if the user switches company meanwhile, the details still go to the
    // company they were asked for.
    const QString coId = hub->coId();
    auto request = network->baseNetworkTask(
        ServiceParam::param(kCompanyDetail, coId),
        [self, hub, coId](const QVRResponsePtr &response) {
            // Null when the answer holds no object of this type; then nothing is stored, though
            // the header is still reloaded.
            auto fresh = std::dynamic_pointer_cast<CoInfoData>(response->getSingleObject(&CoInfoData::staticMetaObject));
            const auto stored = hub->getCoInfoByCoId(coId);
            if (fresh && stored) {
                // The fresh details are copied into the stored object instead of replacing it, so
                // others that hold the same object see them too.
                stored->copyData(*fresh);
                hub->addCos(stored);
            } else if (fresh && !fresh->storedCoId().isEmpty()) {
                // A company not stored yet is added only if the answer carries its id, and it is
                // first assigned to the current user.
                fresh->setUserMid(hub->mid());
                hub->addCos(fresh);
            }
            // Asked once per screen: an answer without a number must not ask again.
            // The header shows the number at its next layout, outside this answer.
            if (self)
                QMetaObject::invokeMethod(
                    self.data(),
                    [self] {
                        // The call is queued and runs after the answer has been handled, when the
                        // screen may be gone, so it is tested once more.
                        if (self && self->m_collectionView)
                            self->m_collectionView->reloadData();
                    },
                    Qt::QueuedConnection);
        },
        [self, quiet](const QVRResponsePtr &error) {
            // A failure leaves m_detailAsked set, so the header does not retry by itself. The
            // message needs a living screen and a request that was not quiet.
            if (!self || quiet)
                return;
            ProgressHUD::showToast(self, WorkBenchAnswers::errorText(error));
        });
    UIViewControllerPelmo::setRequest(this, request);
}
