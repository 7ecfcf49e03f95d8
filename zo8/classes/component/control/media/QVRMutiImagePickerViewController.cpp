/*
 * Lists the albums of a library folder and opens the chosen one as a photo grid on the picker's
 * navigation stack. The picker container creates the list as its root, hands it the
 * full-resolution flag and takes its cancel. The list passes that flag and the album folder on to
 * each grid it pushes. The container also checks access to the library and lays a notice over its
 * screens when access is refused.
 */
#include "QVRMutiImagePickerViewController.h"

#include "QVRMutiImagePickerAssetViewController.h"

#include "Image/QVRPhotoAlbum.h"
#include "UIKit/QVRMutiImagePickerGroupCell.h"

#include "services/MediaLibrary.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

#include <QLabel>

namespace {
const QString kGroupCell = QStringLiteral("groupCell");
}

// --- album list

QVRMutiImagePickerGroupViewController::QVRMutiImagePickerGroupViewController(QWidget *parent) : ViewController(parent) {}

// The table gets its data source, delegate and cell factory before loadAssetGroups, which reloads
// it and so needs all three.
void QVRMutiImagePickerGroupViewController::viewDidLoad()
{
    navigationItem()->setRightBarButtonItem(
        new BarButtonItem(QStringLiteral("取消"), [this] { cancelAction(); }, this));
    setTitle(QStringLiteral("照片"));
    m_table = new TableView(TableView::Style::Plain, this);
    m_table->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->registerCell(kGroupCell, [] { return new QVRMutiImagePickerGroupCell(kGroupCell); });
    m_table->setGeometry(rect());
    loadAssetGroups();
}

void QVRMutiImagePickerGroupViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The table exists only once viewDidLoad has run.
    if (!m_table)
        return;
    if (const IndexPath chosen = m_table->indexPathForSelectedRow(); chosen.isValid())
        m_table->deselectRow(chosen, animated);
    // Back from an album whose photos changed meanwhile: its row counts and
    // shows them.
    for (TableViewCell *cell : m_table->visibleCells())
        if (auto *row = qobject_cast<QVRMutiImagePickerGroupCell *>(cell))
            row->configuration();
}

void QVRMutiImagePickerGroupViewController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    if (m_table)
        m_table->setGeometry(rect());
}

// An empty library falls back to the photo album's folder, and that choice is then kept in
// m_library. Albums reported as A, B, C end up listed as C, B, A.
void QVRMutiImagePickerGroupViewController::loadAssetGroups()
{
    if (m_library.isEmpty())
        m_library = QVRPhotoAlbum::path();
    m_groups.clear();
    // Each album the library reports goes on top.
    for (const QString &group : MediaLibrary::albums(m_library)) {
        m_groups.insert(0, group);
        if (m_table)
            m_table->reloadData();
    }
    // With no albums the loop body never runs, so this reload is what clears rows left from an
    // earlier load.
    if (m_table)
        m_table->reloadData();
}

// Does nothing when the list sits in some other navigation controller, since only the picker knows
// the delegate to tell.
void QVRMutiImagePickerGroupViewController::cancelAction()
{
    auto *picker = qobject_cast<QVRMutiImagePickerViewController *>(navigationController());
    if (!picker)
        return;
    picker->cancelPicking();
}

int QVRMutiImagePickerGroupViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView) Q_UNUSED(section)
    return m_groups.size();
}

TableViewCell *QVRMutiImagePickerGroupViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // The static cast relies on viewDidLoad registering this one cell type under kGroupCell.
    auto *cell = static_cast<QVRMutiImagePickerGroupCell *>(tableView->dequeueReusableCell(kGroupCell));
    cell->setGroup(m_groups.value(indexPath.row));
    return cell;
}

int QVRMutiImagePickerGroupViewController::heightForRow(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView) Q_UNUSED(indexPath)
    return kRowHeight;
}

void QVRMutiImagePickerGroupViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView)
    auto *grid = new QVRMutiImagePickerAssetViewController();
    // The folder is set before the push, so that the grid can start its listing before its view
    // loads. The flag is copied here: changing it on the list later does not reach a grid already
    // open.
    grid->setGroup(m_groups.value(indexPath.row));
    grid->setIsDefultFullResolution(m_isDefultFullResolution);
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(grid, true);
}

// --- picker container

QVRMutiImagePickerViewController::QVRMutiImagePickerViewController(QVRMutiImagePickerGroupViewController *root)
    : NavigationController(root), m_root(root)
{
}

// The one way to build a picker, as the constructor is private. The album list is both the stack's
// root and m_root, which the flag setter and viewDidLoad use without a null check.
QVRMutiImagePickerViewController *QVRMutiImagePickerViewController::initCustom()
{
    return new QVRMutiImagePickerViewController(new QVRMutiImagePickerGroupViewController());
}

void QVRMutiImagePickerViewController::cancelPicking()
{
    // Locking the weak pointer keeps the delegate alive for the whole call, even if its last other
    // owner lets go meanwhile.
    if (auto delegate = pickerDelegate())
        delegate->didCancelPickingAssets(this);
    else
        dismissViewController(true);
}

void QVRMutiImagePickerViewController::setIsDefultFullResolution(bool full)
{
    m_isDefultFullResolution = full;
    m_root->setIsDefultFullResolution(full);
}

void QVRMutiImagePickerViewController::viewDidLoad()
{
    NavigationController::viewDidLoad();
    // Must name the same folder as loadAssetGroups, or the access check would be about a different
    // library than the one listed.
    const QString library = m_root->library().isEmpty() ? QVRPhotoAlbum::path() : m_root->library();
    const auto access = MediaLibrary::authorization(library);
    if (access == MediaLibrary::Authorization::Denied || access == MediaLibrary::Authorization::Restricted) {
        auto *first = new QLabel(QStringLiteral("此应用程序没有权限来访问你的照片或视频。"), this);
        QFont bold = first->font();
        bold.setBold(true);
        bold.setPixelSize(18);
        first->setFont(bold);
        first->setWordWrap(true);
        first->setAlignment(Qt::AlignCenter);
        first->setStyleSheet(QStringLiteral("color: #555555; background: transparent;"));
        auto *second = new QLabel(QStringLiteral("你可以在“隐私设置”中启用访问"), this);
        QFont plain = second->font();
        plain.setPixelSize(16);
        second->setFont(plain);
        second->setAlignment(Qt::AlignCenter);
        second->setStyleSheet(QStringLiteral("color: #888888; background: transparent;"));
        // Filled with both labels or left empty; resizeEvent tests for exactly two before it
        // places them.
        m_notice = {first, second};
    }
    QFont title = navigationBar()->titleFont();
    title.setBold(true);
    title.setPixelSize(19);
    navigationBar()->setTitleTextAttributes(title, Qt::white);
    navigationBar()->setTintColor(Qt::white);
    navigationBar()->setBarTintColor(QColor(0x2B, 0x8C, 0xE8));
}

void QVRMutiImagePickerViewController::resizeEvent(QResizeEvent *event)
{
    NavigationController::resizeEvent(event);
    if (m_notice.size() == 2) {
        m_notice[0]->setGeometry(0, 200, width(), 50);
        m_notice[1]->setGeometry(0, 260, width(), 20);
        // Raised at every layout, so that the stack's other child widgets do not cover the notice.
        for (QWidget *label : m_notice)
            label->raise();
    }
}
