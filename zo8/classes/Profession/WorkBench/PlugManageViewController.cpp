/*
 * Shows the work bench entries in a grid of one or two sections and lets the user move them
 * between shown and hidden and reorder the shown ones. m_visiblePlugs and m_hiddenPlugs are a
 * working copy loaded in viewDidLoad; taps and drags change only that copy until save writes it
 * through PlugCustomManager and posts an update. m_editMode decides whether a tap opens an entry
 * or moves it. It is switched on by the button, a long press or a drag, and off by save. listOf
 * ties a section number to its list, for display and taps alike.
 */
#include "PlugManageViewController.h"

#include "PlugCustomManager.h"
#include "WorkBenchAnswers.h"
#include "WorkPlugCells.h"
#include "WorkPlugOpener.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/Company/PelmoModulePlugData.h"
#include "Core/Company/PelmoWorkPlugs.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"

#include "ui/CollectionView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"
#include "utils/ChosenFontScale.h"

#include <QResizeEvent>

namespace {
// The fallbacks let cell and header sizes be worked out while the view still has no width of its
// own.
int screenWidth(const QWidget *view)
{
    if (view && view->width() > 0)
        return view->width();
    Window *window = Window::keyWindow();
    return window ? window->width() : Window::kPhoneWidth;
}

// A section's title line, centred 24 below the white band's top; the band
// grows with it.
int plugTitleHeight() { return ChosenFontScale::grown(24, 16); }
// What a larger font adds to the designed height of 24. A title height of 30 gives 6, which makes
// the white band 41 high and the two headers 41 and 51.
int plugTitleGrowth() { return plugTitleHeight() - 24; }

QWidget *sectionHeader(const QString &title, int width, int height)
{
    QWidget *header = workBenchColouredView(nullptr, QColor(0xF5, 0xF5, 0xF5));
    QWidget *white = workBenchColouredView(header, Qt::white);
    const int band = 35 + plugTitleGrowth();
    // The band sits at the bottom of the header. It fills the first header completely, while the
    // second is 10 taller and so keeps a grey gap above the band.
    white->setGeometry(0, height - band, width, band);
    auto *label = new Label(title, white);
    label->setObjectName(QStringLiteral("PlugHeadTitle"));
    label->setTextFont(ChosenFontScale::font(16));
    label->setTextColor(QColor(0x73, 0x73, 0x73));
    label->setGeometry(13, 12, 100, plugTitleHeight());
    return header;
}
}

PlugManageViewController::PlugManageViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(kIdentifier);
}

PlugManageViewController::~PlugManageViewController()
{
    // The token is set in viewDidLoad, so a controller that was never loaded has no observer to
    // remove.
    if (m_beginEditToken)
        NotificationCenter::defaultCenter().removeObserver(m_beginEditToken);
}

// Scales a 75 by 75 cell designed for a width of 320. Both sides are cut to whole numbers, and the
// width gets 1 added first: at 375 the scaled side is 87.89, which gives 88 by 87. The exact
// design width is handled apart so that it stays square.
QSize PlugManageViewController::itemSize(int width)
{
    if (width == 320)
        return QSize(75, 75);
    return QSize(int(width / 320.0 * 75 + 1), int(75.0 * width / 320));
}

// Rounds up to full rows of four, so 5 entries give 8 places, 8 stay 8 and 0 stay 0. The extra
// places become blank cells, and code that takes a row from the grid must therefore check it
// against the list's size.
int PlugManageViewController::itemsFor(int count)
{
    return count % 4 ? (count / 4 + 1) * 4 : count;
}

void PlugManageViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("应用设置"));
    UIViewControllerPelmo::setBackButton(this);
    m_collectionView = new CollectionView(this);
    m_collectionView->setItemsPerRow(0);
    m_collectionView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_collectionView->setReorderEnabled(true);
    m_collectionView->registerCell(QString::fromLatin1(WorkPlugCellIdentifiers::kGrid),
                                   [] { return new WorkPlugInCollectionViewCell(); });
    // A long press starts edit mode before the item is asked whether it moves.
    connect(m_collectionView, &CollectionView::longPressBegan, this,
            [] { NotificationCenter::defaultCenter().post(kBeginEditNotification); });
    PelmoAppDelegate *app = PelmoAppDelegate::App();
    PelmoMainModule *hub = WorkBenchAnswers::hub();
    if (app && app->workPlugs() && hub)
        m_allPlugs = app->workPlugs()->workPlugs(hub->coId());
    m_visiblePlugs = PlugCustomManager::visiblePlugs();
    m_hiddenPlugs = PlugCustomManager::hiddenPlugs();
    setEditButton();
    // The QPointer turns null when the controller is destroyed, so the observer never calls into a
    // dead object.
    QPointer<PlugManageViewController> self = this;
    m_beginEditToken = NotificationCenter::defaultCenter().addObserver(kBeginEditNotification, [self](const Notification &) {
        if (self)
            self->beginEdit();
    });
    // Set only after both lists are loaded, because the section and item counts given to the grid
    // are computed from them.
    m_collectionView->setDelegate(this);
    m_collectionView->setDataSource(this);
    resizeEvent(nullptr);
}

void PlugManageViewController::resizeEvent(QResizeEvent *event)
{
    // viewDidLoad passes null to lay out the grid at once, and there is then no event to hand to
    // the base class. A real resize can also come before the grid exists, hence the next check.
    if (event)
        BaseViewController::resizeEvent(event);
    if (!m_collectionView)
        return;
    m_collectionView->setGeometry(0, 0, workBenchGridWidth(width()), height());
}

// The button's title and action both follow m_editMode, so whatever changes the mode has to call
// this too; otherwise the button would go on offering the wrong action.
void PlugManageViewController::setEditButton()
{
    if (m_editMode)
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("完成"), [this] { save(); });
    else
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("管理"), [this] { edit(); });
}

void PlugManageViewController::edit()
{
    m_editMode = true;
    if (m_collectionView)
        m_collectionView->reloadData();
    setEditButton();
}

// Marks the cells on screen in place, where edit reloads the grid. This runs during a long press,
// and a reload could replace the cell being held. Cells that scroll in later get their marks in
// cellForItem.
void PlugManageViewController::beginEdit()
{
    m_editMode = true;
    setEditButton();
    if (!m_collectionView)
        return;
    for (CollectionViewCell *cell : m_collectionView->visibleCells())
        if (auto *grid = qobject_cast<WorkPlugInCollectionViewCell *>(cell);
            grid && grid->tag() != WorkPlugInCollectionViewCell::kFillerTag) {
            grid->setShowEditRect(true);
            grid->editBtn->show();
        }
}

void PlugManageViewController::save()
{
    m_editMode = false;
    setEditButton();
    if (m_collectionView)
        m_collectionView->reloadData();
    // The layout is stored before the update is posted, so a listener that reads it again straight
    // away gets the new arrangement.
    PlugCustomManager::saveLayout(m_visiblePlugs, m_hiddenPlugs);
    NotificationCenter::defaultCenter().post(PelmoViewControllerUpdate::notificationName(), qint64(1));
}

// With two sections, 0 is the shown list and 1 the hidden one. When nothing is shown, section 0
// stands for the hidden list instead, so the section number alone never tells which list is meant.
bool PlugManageViewController::sectionShowsVisible(int section) const
{
    return section == 0 && !m_visiblePlugs.isEmpty();
}

// Returns a pointer to the member itself, not a copy. Callers rely on this when they compare it
// with &m_visiblePlugs to learn which list they hold.
PlugManageViewController::Plugs *PlugManageViewController::listOf(int section)
{
    return sectionShowsVisible(section) ? &m_visiblePlugs : &m_hiddenPlugs;
}

QStringList PlugManageViewController::sectionTitles() const
{
    QStringList titles;
    // numberOfSections is not const but only reads the lists, so casting const away changes
    // nothing, and its unused view argument may be null.
    const int sections = const_cast<PlugManageViewController *>(this)->numberOfSections(nullptr);
    for (int s = 0; s < sections; ++s)
        titles.append(sectionShowsVisible(s) ? QStringLiteral("常用应用") : QStringLiteral("其他应用"));
    return titles;
}

// An empty list gets no section, yet the result is never 0: with both lists empty one section
// remains, holding a header and no items.
int PlugManageViewController::numberOfSections(CollectionView *)
{
    return m_visiblePlugs.isEmpty() || m_hiddenPlugs.isEmpty() ? 1 : 2;
}

int PlugManageViewController::numberOfItemsInSection(CollectionView *, int section)
{
    return itemsFor(listOf(section)->size());
}

QSize PlugManageViewController::sizeForItem(CollectionView *, const IndexPath &)
{
    const QSize designed = itemSize(screenWidth(this));
    // Both sections' cells take one height: an entry keeps its cell's size
    // when it moves between them.
    const int height = WorkPlugInCollectionViewCell::heightFor(designed.height(), designed.width(),
                                                               workPlugNames(m_visiblePlugs + m_hiddenPlugs));
    return QSize(designed.width(), height);
}

int PlugManageViewController::heightForHeaderInSection(CollectionView *, int section)
{
    return (section == 0 ? 35 : 45) + plugTitleGrowth();
}

QWidget *PlugManageViewController::viewForHeaderInSection(CollectionView *, int section)
{
    const QString title = sectionShowsVisible(section) ? QStringLiteral("常用应用") : QStringLiteral("其他应用");
    return sectionHeader(title, screenWidth(this), heightForHeaderInSection(nullptr, section));
}

CollectionViewCell *PlugManageViewController::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    // The cast holds because viewDidLoad registers kGrid with a factory that makes exactly this
    // cell class.
    auto *cell = static_cast<WorkPlugInCollectionViewCell *>(
        collectionView->dequeueReusableCell(QString::fromLatin1(WorkPlugCellIdentifiers::kGrid)));
    cell->topView->hide();
    cell->leftView->hide();
    cell->bottomView->hide();
    const Plugs *list = listOf(indexPath.section);
    // These are the padding places from itemsFor. A dequeued cell may still carry a former entry's
    // name and picture, so both are cleared.
    if (indexPath.row >= list->size()) {
        cell->setTag(WorkPlugInCollectionViewCell::kFillerTag);
        cell->name->setText(QString());
        cell->mLogo->setImage(QImage());
        return cell;
    }
    const auto &plug = list->at(indexPath.row);
    setWorkPlugIcon(cell->mLogo, *plug);
    cell->name->setText(plug->plugName);
    const bool shown = list == &m_visiblePlugs;
    cell->editBtn->setImage(PelmoImage::imageNamed(shown ? QStringLiteral("icon_yyreduce") : QStringLiteral("icon_yyadd")));
    cell->editBtn->setVisible(m_editMode);
    cell->setShowEditRect(m_editMode);
    return cell;
}

void PlugManageViewController::didSelectItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    collectionView->deselectItem(indexPath);
    Plugs *list = listOf(indexPath.section);
    if (indexPath.row >= list->size())
        return;
    // Copies the shared pointer, which keeps the entry alive and valid after removeAt takes it out
    // of its list.
    const auto plug = list->at(indexPath.row);
    if (!m_editMode) {
        WorkPlugOpener::open(this, plug);
        return;
    }
    // The entry goes to the end of the other list. With A, B, C shown and D hidden, tapping B
    // leaves A, C shown and D, B hidden. A list may become empty or cease to be so, which changes
    // the number of sections, hence the full reload.
    if (list == &m_visiblePlugs) {
        m_visiblePlugs.removeAt(indexPath.row);
        m_hiddenPlugs.append(plug);
    } else {
        m_hiddenPlugs.removeAt(indexPath.row);
        m_visiblePlugs.append(plug);
    }
    collectionView->reloadData();
}

bool PlugManageViewController::canMoveItem(CollectionView *, const IndexPath &indexPath)
{
    return sectionShowsVisible(indexPath.section) && indexPath.row < m_visiblePlugs.size();
}

// The target must be an existing entry of the shown section. A drag can therefore only reorder
// that list; changing an entry between shown and hidden is done by tapping.
bool PlugManageViewController::canMoveItemTo(CollectionView *, const IndexPath &, const IndexPath &to)
{
    return sectionShowsVisible(to.section) && to.row < m_visiblePlugs.size();
}

// A drag counts as editing, so the button changes to the one that saves and the new order can be
// kept.
void PlugManageViewController::willMoveItem(CollectionView *, const IndexPath &)
{
    m_editMode = true;
    setEditButton();
}

void PlugManageViewController::moveItem(CollectionView *collectionView, const IndexPath &from, const IndexPath &to)
{
    // to.row counts in the list after the entry has been taken out. Moving A from 0 to 2 in A, B,
    // C, D first leaves B, C, D and then gives B, C, A, D. The largest row canMoveItemTo allows
    // equals the shortened list's size, where insert appends.
    const auto plug = m_visiblePlugs.takeAt(from.row);
    m_visiblePlugs.insert(to.row, plug);
    collectionView->reloadData();
}
