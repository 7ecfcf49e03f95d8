/*
 * Builds and runs the editing screen for one dictionary item. viewDidLoad picks one of two layouts
 * by m_dictKey: a picture with an explanation for the switch-only keys, or an editable list filled
 * by loadDataFromService. Edits come back from the cells through tableViewCell into m_datas, whose
 * last entry is the blank row that carries the insert control. achieveAction saves that list
 * whole, with m_repeat blocking a second save while one runs; enableAndDisableAction flips the
 * item without touching the options. Both close the screen once their request succeeds.
 */
#include "CRMClientCustomClassifyViewController.h"

#include "CRMAdminRequests.h"
#include "CRMClientCustomClassifyTableViewCell.h"

#include "Profession/CRM/Screens/CRMClientRequests.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/NSStrUtil.h"
#include "UIKit/QVRScreen.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TextField.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// An item without options. Being found by its key is what makes an item switch-only, so a new
// entry here also takes the option list and the save button away from that key.
struct SwitchItem {
    const char *key;
    const char *picture;
    QString name;
    QString explanation;
};

// Built on the first call and kept for the rest of the run, so the pointers switchItem hands out
// into it stay valid.
const QList<SwitchItem> &switchItems()
{
    static const QList<SwitchItem> items{
        {"approve_source", "icon_jingfeilaiyuan.png", QStringLiteral("经费来源"),
         QStringLiteral("开启后,可在报销单中录入经费来源信息")},
        {"approve_unit", "icon_company.png", QStringLiteral("对方单位"), QStringLiteral("开启后,可在报销单中录入对方单位信息")},
        {"approve_realamount", "icon_money.png", QStringLiteral("实报金额"), QStringLiteral("开启后,可在报销单中录入实报金额")}};
    return items;
}

// White at 40 % over the rows of a disabled item; takes their taps.
class OptionCover : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(255, 255, 255, 102)); }
    // Accepting the press ends it here; an ignored one would travel on to the viewport the cover
    // lies on.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
};

// Null for a key outside the table; callers take that as the sign of an item with options.
const SwitchItem *switchItem(const QString &key)
{
    for (const SwitchItem &item : switchItems())
        if (key == QLatin1String(item.key))
            return &item;
    return nullptr;
}
}

CRMClientCustomClassifyViewController::CRMClientCustomClassifyViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
    setObjectName(kIdentifier);
}

CRMClientCustomClassifyViewController::~CRMClientCustomClassifyViewController() = default;

bool CRMClientCustomClassifyViewController::switchOnly() const
{
    return switchItem(m_dictKey) != nullptr;
}

// The infoId is the list's size before the option joins it: with three entries it gets 3. The
// caller has to append it at once for that to match its place.
CRMClientCustomClassifyDataPtr CRMClientCustomClassifyViewController::blankOption() const
{
    auto option = std::make_shared<CRMClientCustomClassifyData>();
    option->infoId = int(m_datas.size());
    return option;
}

// The layout is chosen once from m_dictKey and m_status, so both must be set before the view
// loads.
void CRMClientCustomClassifyViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    m_datas.clear();
    TableView *table = tableView();
    table->registerCell(CRMClientCustomClassifyTableViewCell::kIdentifier,
                        [] { return new CRMClientCustomClassifyTableViewCell(); });

    m_headView = new QWidget();
    m_headView->setObjectName(QStringLiteral("headView"));
    auto *head = new QVBoxLayout(m_headView);
    head->setContentsMargins(20, 30, 20, 10);
    m_image = new ImageView(m_headView);
    m_image->setFixedSize(80, 80);
    m_imageLab = new Label(m_headView);
    m_imageLab->setObjectName(QStringLiteral("imageLab"));
    m_imageLab->setTextAlignment(Qt::AlignCenter);
    m_bottomLab = new Label(m_headView);
    m_bottomLab->setObjectName(QStringLiteral("bottomLab"));
    m_bottomLab->setTextAlignment(Qt::AlignCenter);
    m_bottomLab->setNumberOfLines(0);
    m_bottomLab->setTextColor(QColor(0x90, 0x90, 0x95));
    head->addWidget(m_image, 0, Qt::AlignHCenter);
    head->addWidget(m_imageLab);
    head->addWidget(m_bottomLab);
    head->addStretch();

    if (const SwitchItem *item = switchItem(m_dictKey)) {
        m_headView->setFixedSize(QVRScreen::width(), 260);
        m_image->setImage(PelmoImage::imageNamed(QString::fromLatin1(item->picture)));
        m_imageLab->setText(item->name);
        m_bottomLab->setText(item->explanation);
        table->setTableHeaderView(m_headView);
    } else {
        // The zero height keeps the first row at the top of the content, which the cover in
        // loadDataFromService counts on when it starts at y 0.
        m_headView->setFixedSize(QVRScreen::width(), 0);
        m_headView->hide();
        table->setTableHeaderView(m_headView);
        // Runs before the enable button exists. Without a network module the failure handler is
        // called inside this very call, so it must not touch m_enable.
        loadDataFromService();
    }

    // The enable button sits below the rows.
    auto *footer = new QWidget();
    footer->setFixedSize(QVRScreen::width(), 90);
    m_enable = new Button(footer);
    m_enable->setObjectName(QStringLiteral("enable"));
    m_enable->setGeometry(15, 25, QVRScreen::width() - 30, 44);
    m_enable->setCornerRadius(3);
    m_enable->setTitleColor(Qt::white);
    // The guarded pointer turns a tap into nothing once the screen is destroyed.
    QPointer<CRMClientCustomClassifyViewController> self(this);
    m_enable->setAction([self] {
        if (self)
            self->enableAction();
    });
    // The expense form's cost kinds are always on.
    m_enable->setVisible(m_dictKey != QLatin1String("approve_cost"));
    table->setTableFooterView(footer);
    m_repeat = false;

    // Status 0 means switched on, any other value off. This has to follow the creation of
    // m_enable, which setEnabledLook writes to.
    setEnabledLook(m_status == 0);
    if (m_status == 0 && !switchOnly()) {
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("保存"), [self] {
            if (self)
                self->achieveAction();
        });
    }
}

// The selected flag is more than looks: enableAndDisableAction reads it back to decide which way
// to switch.
void CRMClientCustomClassifyViewController::setEnabledLook(bool enabled)
{
    m_enable->setSelected(enabled);
    m_enable->setTitle(enabled ? QStringLiteral("停用此信息项") : QStringLiteral("启用此信息项"));
    m_enable->setBackgroundColor(enabled ? QColor(0xFF, 0x54, 0x54) : QColor(0x2D, 0x8C, 0xF0));
}

// Adds the fetched options to m_datas, which must be empty by then; viewDidLoad clears it. The
// blank entry goes last, so an answer with three options gives four rows and an empty one gives a
// single row. After a failure no blank entry is added.
void CRMClientCustomClassifyViewController::loadDataFromService()
{
    auto param = ServiceParam::param(m_type == 1 ? 1825 : 1528, CRMClientRequests::companyOf(this));
    param->put(QStringLiteral("dictKey"), m_dictKey);
    param->put(QStringLiteral("isDefault"), m_isDefault);
    QPointer<CRMClientCustomClassifyViewController> self(this);
    UIViewControllerPelmo::setRequest(
        this, CRMAdminRequests::send(
                  param, this,
                  [self](const QVRResponsePtr &response) {
                      if (!self)
                          return;
                      ProgressHUD::hideAllHUDsForView(self, true);
                      for (const QVariant &value : CRMAdminRequests::listOf(response)) {
                          // An entry that gives no option is left out, so m_datas holds no null
                          // pointers; the loop in achieveAction dereferences each one.
                          auto option = QVRJsonModel::objectFromDictionary<CRMClientCustomClassifyData>(value.toMap());
                          if (!option)
                              continue;
                          option->infoId += 1;
                          self->m_datas.append(option);
                      }
                      self->m_datas.append(self->blankOption());
                      self->tableView()->reloadData();
                      if (self->m_status != 0) {
                          // A disabled item's options are shown, not edited.
                          delete self->m_cover;
                          auto *cover = new OptionCover(self->tableView()->viewport());
                          cover->setObjectName(QStringLiteral("cover"));
                          // Only as tall as the rows: three options and the blank one make 4 * 55
                          // = 220. The enable button in the footer stays within reach, so the item
                          // can be switched on again.
                          cover->setGeometry(0, 0, QVRScreen::width(),
                                             int(self->m_datas.size()) * CRMClientCustomClassifyTableViewCell::kHeight);
                          cover->show();
                          cover->raise();
                          self->m_cover = cover;
                      }
                  },
                  [self](const QVRResponsePtr &error) {
                      if (!self)
                          return;
                      ProgressHUD::hideAllHUDsForView(self, true);
                      CRMAdminRequests::toast(self, CRMAdminRequests::failureMessage(error));
                  }));
}

// Zero until the options have arrived. viewDidLoad asks for none on a switch-only item, which
// leaves just the header and the footer.
int CRMClientCustomClassifyViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_datas.size());
}

TableViewCell *CRMClientCustomClassifyViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<CRMClientCustomClassifyTableViewCell *>(
        tableView->dequeueReusableCell(CRMClientCustomClassifyTableViewCell::kIdentifier));
    cell->setContainerViewController(this);
    cell->setDelegate(this);
    // The row comes back as text in tableViewCell, so it must be the present place in m_datas, not
    // the option's own infoId, which is not renumbered after a delete.
    cell->setInfoId(indexPath.row);
    cell->configuration(m_datas.value(indexPath.row));
    cell->setInsertRow(indexPath.row == m_datas.size() - 1);
    // With ten options the blank entry is row 10, the eleventh; its field is locked so that no
    // eleventh text can be typed.
    cell->textName()->setEnabled(indexPath.row < kMaxOptions);
    cell->setObjectName(QStringLiteral("option%1").arg(indexPath.row));
    return cell;
}

int CRMClientCustomClassifyViewController::heightForRow(TableView *, const IndexPath &)
{
    return CRMClientCustomClassifyTableViewCell::kHeight;
}

// Typing writes straight into the shared option without a reload, so the field is not filled again
// while the user is in it. A row text that is no number reads as 0.
void CRMClientCustomClassifyViewController::tableViewCell(TableViewCell *cell, const QString &operationType,
                                                          const QVariant &object)
{
    auto *row = qobject_cast<CRMClientCustomClassifyTableViewCell *>(cell);
    // The empty check keeps the clamp below from ending at index -1.
    if (!row || m_datas.isEmpty())
        return;
    int index = object.toString().toInt();
    if (operationType == CRMClientCustomClassifyTableViewCell::kTextField) {
        // A row past the end falls on the last entry: with four entries, 6 becomes 3.
        if (index >= m_datas.size())
            index = int(m_datas.size()) - 1;
        m_datas[index]->dictValue = row->textName()->text();
    } else if (operationType == CRMClientCustomClassifyTableViewCell::kDelete) {
        deleteRow(index);
    } else if (operationType == CRMClientCustomClassifyTableViewCell::kInsert) {
        insertRow();
    }
}

// The insert row cannot be deleted: with four entries only rows 0 to 2 go. The reload then gives
// the rows behind the gap their new index.
void CRMClientCustomClassifyViewController::deleteRow(int row)
{
    setFocus();
    if (row < 0 || row >= m_datas.size() - 1)
        return;
    m_datas.removeAt(row);
    tableView()->reloadData();
}

// The present last row becomes an ordinary option because a new blank one follows it. Its text is
// not checked here; an empty option is caught when saving.
void CRMClientCustomClassifyViewController::insertRow()
{
    setFocus();
    // Ten options plus the blank entry make 11, and from that size on the toast comes instead.
    if (m_datas.size() >= kMaxOptions + 1) {
        CRMAdminRequests::toast(this, QStringLiteral("最多可添加十个~"));
        return;
    }
    m_datas.append(blankOption());
    tableView()->reloadData();
}

// An empty option ends the save before m_repeat is set, so the user can fill it in and tap again.
void CRMClientCustomClassifyViewController::achieveAction()
{
    setFocus();
    if (m_repeat) {
        CRMAdminRequests::keyToast(this, QStringLiteral("请不要重复提交~"));
        return;
    }
    // The copy shares the option objects but is a list of its own, so dropping its last entry
    // leaves the rows on screen alone.
    QList<CRMClientCustomClassifyDataPtr> options = m_datas;
    // A blank last row is no option. One with text counts even without a tap on the insert
    // control: A and B with C typed into the last row save three options. The second case drops
    // the entry past the tenth.
    if (!options.isEmpty() && NSStrUtil::isEmptyOrNull(options.last()->dictValue))
        options.removeLast();
    else if (options.size() > kMaxOptions)
        options.removeLast();
    QVariantList info;
    for (const auto &option : options) {
        if (NSStrUtil::isEmptyOrNull(option->dictValue)) {
            CRMAdminRequests::keyToast(this, QStringLiteral("不能有空的字段~"));
            return;
        }
        // setId goes along only where the option has one, so one option with it and one without
        // read [{"dictValue":"A","setId":"7"},{"dictValue":"B"}].
        QVariantMap entry{{QStringLiteral("dictValue"), option->dictValue}};
        if (!option->setId.isEmpty())
            entry.insert(QStringLiteral("setId"), option->setId);
        info.append(entry);
    }
    auto param = ServiceParam::param(m_type == 1 ? 1826 : 1529, CRMClientRequests::companyOf(this));
    param->put(QStringLiteral("dictKey"), m_dictKey);
    param->put(QStringLiteral("info"), QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(info)).toJson(QJsonDocument::Compact)));
    // Set before the hand-over, since the callback clears it on failure. After a success it stays
    // set, as the screen closes.
    m_repeat = true;
    ProgressHUD::showHUDAddedTo(this, true);
    QPointer<CRMClientCustomClassifyViewController> self(this);
    const bool crm = m_type != 1;
    // The entry's id lives in the screen, so a tap after a failure sends the newly collected
    // options under the same entry.
    const bool handed = CRMAdminRequests::save(
        param, CRMAdminRequests::kOptionOutboxKind, &m_transportId, this,
        [self, crm](bool success, const QString &message) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            if (!success) {
                CRMAdminRequests::keyToast(self, message);
                self->m_repeat = false;
                return;
            }
            if (crm)
                CRMAdminRequests::postOptionListsChanged();
            if (NavigationController *nav = self->navigationController())
                nav->popViewController(true);
        });
    // Nothing went out, so the overlay and the block are lifted here; otherwise the screen would
    // refuse every further save.
    if (!handed) {
        ProgressHUD::hideAllHUDsForView(this, true);
        m_repeat = false;
    }
}

void CRMClientCustomClassifyViewController::enableAction()
{
    enableAndDisableAction(nullptr);
}

// Sends type "2" to switch off and "1" to switch on. done may be empty, and it is not called when
// the screen is gone before the answer. On success it runs before the pop and must leave the
// screen alive, because self is used again after it.
void CRMClientCustomClassifyViewController::enableAndDisableAction(std::function<void(bool success)> done)
{
    // Taken from the button, because m_status is not updated by a switch. The answer's handler
    // gets this value, so the new look follows from what was sent.
    const bool disabling = m_enable->isSelected();
    auto param = ServiceParam::param(m_type == 1 ? 1827 : 1530, CRMClientRequests::companyOf(this));
    param->put(QStringLiteral("dictKey"), m_dictKey);
    param->put(QStringLiteral("isDefault"), m_isDefault);
    param->put(QStringLiteral("type"), disabling ? QStringLiteral("2") : QStringLiteral("1"));
    QPointer<CRMClientCustomClassifyViewController> self(this);
    const bool crm = m_type != 1;
    CRMAdminRequests::send(
        param, this,
        [self, done, disabling, crm](const QVRResponsePtr &) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            if (NavigationController *nav = self->navigationController()) {
                const QList<ViewController *> stack = nav->viewControllers();
                // The screen below is found from this one's place, so this must happen before the
                // pop. indexOf gives -1 when absent and 0 for the root; neither has a screen
                // before it.
                const qsizetype at = stack.indexOf(self.data());
                if (at > 0)
                    UIViewControllerPelmo::update(stack.at(at - 1));
            }
            if (crm)
                CRMAdminRequests::postOptionListsChanged();
            self->setEnabledLook(!disabling);
            if (done)
                done(true);
            if (NavigationController *nav = self->navigationController())
                nav->popViewController(true);
        },
        [self, done](const QVRResponsePtr &error) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            CRMAdminRequests::toast(self, CRMAdminRequests::failureMessage(error));
            if (done)
                done(false);
        });
}
