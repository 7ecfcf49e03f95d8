#include "LocolFileSelectViewController.h"

#include "FileScreenImages.h"

#include "Profession/FileTransfer/FileAuthManager.h"
#include "Core/Controls/FileLogo.h"
#include "Profession/FileTransfer/Model/PelmoDownloadFileModel.h"

#include "Cache/QVRFileCache.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Screens/QVRViewControllerCommProtocol.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "UIKit/DialogUtil.h"

#include "ui/UIStyle.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableViewCell.h"

#include <QFileInfo>

namespace {

// The row of the chooser ("FileSelectCell"): icon, name, size, check mark.
class FileSelectCell : public TableViewCell {
public:
    FileSelectCell() : TableViewCell(CellStyle::Default, QStringLiteral("FileSelectCell"))
    {
        logo = new ImageView(contentView());
        name = new Label(contentView());
        name->setTextFont(UIStyle::font(15));
        size = new Label(contentView());
        size->setTextColor(QColor(0x99, 0x99, 0x99));
        size->setTextFont(UIStyle::font(12));
        check = new ImageView(contentView());
        check->setObjectName(QStringLiteral("check"));
    }
    void setChecked(bool checked)
    {
        check->setProperty("selected", checked);
        check->setImage(FileScreenImages::image(checked ? QStringLiteral("file_check_on")
                                                        : QStringLiteral("file_check_off")));
    }
    void layoutSubviews() override
    {
        TableViewCell::layoutSubviews();
        const int w = contentView()->width();
        check->setGeometry(12, 19, 22, 22);
        logo->setGeometry(44, 10, 40, 40);
        name->setGeometry(94, 9, w - 94 - 12, 22);
        size->setGeometry(94, 33, w - 94 - 12, 18);
    }
    ImageView *logo;
    Label *name;
    Label *size;
    ImageView *check;
};

}  // namespace

LocolFileSelectViewController::LocolFileSelectViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
    tableView()->registerCell(QStringLiteral("FileSelectCell"), [] { return new FileSelectCell(); });
}

LocolFileSelectViewController::~LocolFileSelectViewController() = default;

void LocolFileSelectViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("本地文件"));
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("确定"), [this] { makeAction(); });
    loadFiles();
    tableView()->setTableFooterView(new QWidget());
}

void LocolFileSelectViewController::loadFiles()
{
    m_files.clear();
    QVRDBHelper *helper = PelmoMainModule::mainModule()->dbModule();
    if (helper) {
        const QString mid = PelmoMainModule::mainModule()->mid();
        const QString company = UIViewControllerPelmo::coId(this);
        const QVRDBWhere where = company.isEmpty()
            ? QVRDBWhere(QStringLiteral("transportStatus=? and userMid=?"), {3, mid})
            : QVRDBWhere(QStringLiteral("transportStatus=? and userMid=? and coId=?"), {3, mid, company});
        QVRFileCache &cache = QVRFileCache::shareCache();
        for (const auto &record : helper->search<PelmoDownloadFileModel>(where, QString(), 0, kMaxRecords)) {
            const QString path = cache.filePathForKey(record->url);
            if (!path.isEmpty() && QFileInfo::exists(path)) {
                if (FileAuthManager::hasDownAuth(mid, record->url))
                    m_files.append(record);
            } else {
                helper->deleteToDB(record);
            }
        }
    }
    tableView()->reloadData();
}

int LocolFileSelectViewController::numberOfRowsInSection(TableView *, int)
{
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_files.isEmpty());
    return int(m_files.size());
}

int LocolFileSelectViewController::heightForRow(TableView *, const IndexPath &)
{
    return 60;
}

TableViewCell *LocolFileSelectViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    auto *cell = static_cast<FileSelectCell *>(table->dequeueReusableCell(QStringLiteral("FileSelectCell")));
    const auto record = m_files.value(indexPath.row);
    if (!record)
        return cell;
    FileLogo::setFileLogoImage(cell->logo, *record, 0);
    cell->name->setText(record->name);
    cell->size->setText(record->fileSizeDescription());
    cell->setChecked(selectIdDatas.contains(record->id));
    return cell;
}

void LocolFileSelectViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    const auto record = m_files.value(indexPath.row);
    if (!record)
        return;
    if (selectIdDatas.contains(record->id)) {
        selectIdDatas.removeAll(record->id);
        selectDatas.removeAll(record);
        table->reloadData();
        return;
    }
    // A maximum of 0 or less sets no limit.
    if (maxSelectCount > 0 && selectIdDatas.size() >= maxSelectCount) {
        DialogUtil::showDlgAlert(QStringLiteral("你最多能选择%1张图片").arg(maxSelectCount));
        return;
    }
    selectIdDatas.append(record->id);
    selectDatas.append(record);
    table->reloadData();
}

void LocolFileSelectViewController::makeAction()
{
    auto *holder = dynamic_cast<QVRViewControllerCommProtocol *>(navigationController());
    if (m_handedOver || !holder || !holder->finishActionCallback())
        return;
    QVariantList chosen;
    for (const auto &record : selectDatas)
        chosen.append(QVariant::fromValue(std::shared_ptr<PelmoFileModel>(record)));
    m_handedOver = true;
    holder->finishActionCallback()(chosen);
}
