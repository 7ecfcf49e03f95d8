/*
 * Shows one approval with its steps and replies and lets the member decide, withdraw, reply or
 * open a related screen. loadDetail fetches the record, loaded takes it over and loadReplies
 * follows; only that second answer sets m_loadComplete, without which the table has no sections,
 * and chooses the bottom bar. rowKind turns a section number into a kind of row, and counts,
 * heights and cells all build on it. Answers and dialogs can outlive the screen, so their blocks
 * test a QPointer before they touch it. Replies and deletions change the shown record directly,
 * while a decision reads it again.
 */
#include "ApprovalDetialViewController.h"

#include "ApprovalDakaCells.h"
#include "ApprovalProgressCells.h"

#include "Profession/Approval/Model/ApprovalData.h"
#include "Profession/Approval/Model/ApprovalDetailedData.h"
#include "Profession/Approval/Model/ApprovalProgressData.h"
#include "Profession/Approval/Model/ApprovalReplyData.h"
#include "Profession/Approval/Model/ApprovalStorageKeyModel.h"
#include "Profession/Attendance/Model/AttendRecordData.h"
#include "Profession/Contact/Picker/AtContactTool.h"

#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/ConnectionWatch.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "foundation/NotificationCenter.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "component/control/CustomAlertViewController.h"
#include "component/text/TextDraftStorage.h"
#include "utils/ErrorView.h"

#include "UIKit/DialogUtil.h"
#include "UIKit/QVREventBlockActionSheet.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/QVRTextView.h"

#include "foundation/Log.h"
#include "utils/ChosenFontScale.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "ui/NavigationController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtMath>

namespace {

// Request numbers handed to ServiceParam::param. kDealRequest serves agreeing, rejecting and
// withdrawing alike; the aStatus sent with it says which.
constexpr qint64 kDetailRequest = 1815;
constexpr qint64 kRepliesRequest = 1816;
constexpr qint64 kReplyRequest = 1821;
constexpr qint64 kDealRequest = 1822;
constexpr qint64 kDeleteReplyRequest = 1818;
constexpr qint64 kRepliesPage = 100;

// Empty or malformed text raises no error: toList() and toMap() on the result just give empty
// containers, which the callers use as they are.
QVariant jsonValue(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).toVariant();
}

// A null error gives an empty text. loadDetail relies on that to tell whether there is anything to
// put on an error page.
QString errorText(const QVRResponsePtr &error)
{
    return error ? error->getErrorObject().toString() : QString();
}

// The network module can be null, so each request starts by testing the result. The main module
// itself is used without a test and has to exist by then.
std::shared_ptr<PelmoNetModule> network()
{
    return PelmoMainModule::mainModule()->networkModule();
}

Label *headerLabel(QWidget *parent, const char *name, double pointSize)
{
    auto *out = new Label(parent);
    out->setObjectName(QLatin1String(name));
    out->setTextFont(ChosenFontScale::font(pointSize));
    out->setTextColor(Qt::white);
    return out;
}

// The header's lines grow with their texts at the chosen size: the captions
// (13) and the amount (24) push what is below them down.
int captionGrowth() { return ChosenFontScale::grown(18, 13.0) - 18; }
// Only the growth is returned, since the designed height is taken off again: an amount line that
// grows from 34 to 42 makes the header 8 points higher.
int amountGrowth() { return ChosenFontScale::grown(34, 24.0) - 34; }
int headerHeight() { return ApprovalDetialViewController::kHeaderHeight + captionGrowth() + amountGrowth(); }

// The bar starts hidden, because which one applies is known only after the approval and its
// replies have been read.
QWidget *bar(QWidget *parent, const char *name)
{
    auto *out = new QWidget(parent);
    out->setObjectName(QLatin1String(name));
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // screen behind would show through the bar.
    out->setAutoFillBackground(true);
    QPalette palette = out->palette();
    palette.setColor(QPalette::Window, Qt::white);
    out->setPalette(palette);
    out->hide();
    return out;
}

Button *barButton(QWidget *parent, const QString &title, const char *name, const QColor &colour)
{
    auto *out = new Button(title, parent);
    out->setObjectName(QLatin1String(name));
    out->setTitleColor(Qt::white);
    out->setBackgroundColor(colour);
    return out;
}

}  // namespace

// Only builds widgets; nothing is requested before viewDidLoad. The header view has no parent here
// and is handed to the table later. Members are initialised in the order of their declaration, so
// m_headView2 has to stay declared before the images and labels that are created inside it.
ApprovalDetialViewController::ApprovalDetialViewController(QWidget *parent)
    : QVRRefreshBaseViewController(parent),
      m_headView2(new QWidget()),
      m_moneyBackImage(new ImageView(m_headView2)),
      m_statusImage(new ImageView(m_headView2)),
      m_money(headerLabel(m_headView2, "money", 13)),
      m_moneyLab(headerLabel(m_headView2, "moneyLab", 24)),
      m_rMontLab(headerLabel(m_headView2, "rMontLab", 13)),
      m_rMony(headerLabel(m_headView2, "rMony", 16)),
      m_viewChehui(bar(this, "viewChehui")),
      m_viewDeal(bar(this, "viewDeal"))
{
    setObjectName(kIdentifier);
    m_headView2->setObjectName(QStringLiteral("headView2"));
    m_moneyBackImage->setObjectName(QStringLiteral("moneyBackImage"));
    m_statusImage->setObjectName(QStringLiteral("statusImage"));
    m_statusImage->hide();
    m_money->setText(QStringLiteral("申请金额(元)"));
    m_rMontLab->setText(QStringLiteral("实际报销(元)"));
    m_headView2->resize(QVRScreen::width(), headerHeight());

    QPointer<ApprovalDetialViewController> self(this);
    Button *withdraw = barButton(m_viewChehui, QStringLiteral("撤回"), "chehuiBtn", QColor(0x33, 0x9E, 0xE2));
    withdraw->setAction([self] {
        if (self)
            self->chehuiBtnClick();
    });
    Button *agree = barButton(m_viewDeal, QStringLiteral("同意"), "agreeBtn", QColor(0x46, 0xA2, 0x2E));
    agree->setAction([self] {
        if (self)
            self->agreeClick();
    });
    Button *reject = barButton(m_viewDeal, QStringLiteral("驳回"), "disagreeBtn", QColor(0xFF, 0x33, 0x33));
    reject->setAction([self] {
        if (self)
            self->disagreeClick();
    });
}

ApprovalDetialViewController::~ApprovalDetialViewController()
{
    // The notification centre holds the block, not Qt's tree of children, so it does not go away
    // with the screen and has to be taken out by its token.
    if (m_regainedToken)
        NotificationCenter::defaultCenter().removeObserver(m_regainedToken);
    // The dialogs are created without a parent, so they are not destroyed with the screen. The
    // delegate is cleared first, or a dialog that is still open could call back into a screen that
    // no longer exists.
    for (CustomAlertViewController *alert : {m_alertAgree.data(), m_alertDisAgree.data()}) {
        if (alert) {
            alert->setDelegate(nullptr);
            alert->deleteLater();
        }
    }
}

QString ApprovalDetialViewController::screenCoId() const
{
    return UIViewControllerPelmo::coId(this);
}

// The loaded record's id comes first; the one given by the opener serves until there is a record.
// This lets loadDetail run both for a record handed over whole and for a bare id.
QString ApprovalDetialViewController::shownAId() const
{
    return m_data && !m_data->aId.isEmpty() ? m_data->aId : m_aId;
}

// The opener's values are read before anything else, because loadDetail needs the id. A property
// is used only where the member is still unset, so a value that was set directly wins over one
// passed by key.
void ApprovalDetialViewController::viewDidLoad()
{
    // What the opener handed over by key.
    if (!m_data) {
        if (const auto given = std::dynamic_pointer_cast<ApprovalData>(property("data").value<QVRJsonModelPtr>()))
            m_data = given;
    }
    if (m_aId.isEmpty())
        m_aId = property("aId").toString();
    if (!m_dealCallBack && property("dealCallBack").canConvert<std::function<void()>>())
        m_dealCallBack = property("dealCallBack").value<std::function<void()>>();

    QVRRefreshBaseViewController::viewDidLoad();
    // Kept hidden until loaded knows the type of the approval, since only an expense shows these
    // captions.
    m_money->hide();
    m_rMontLab->hide();
    loadDetail();
    hideBottomBar();
    m_hadDeal = false;
    m_loadComplete = false;
    UIViewControllerPelmo::setBackButton(this);
    QPointer<ApprovalDetialViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("title_btn_menu_normal")), [self] {
        if (self)
            self->print();
    });
    tableView()->setBackgroundColor(QColor(0xF8, 0xF8, 0xF8));
    // cellForRow uses the cells it dequeues without a null test and casts them by identifier. A
    // new kind of row therefore needs its registration here, with the matching class, as well as a
    // case there.
    tableView()->registerCell(ApprovalRootCell::kIdentifier, [] { return new ApprovalRootCell(); });
    tableView()->registerCell(ApprovalProgressTableViewCell::kIdentifier, [] { return new ApprovalProgressTableViewCell(); });
    tableView()->registerCell(Detailed1TableViewCell::kIdentifier, [] { return new Detailed1TableViewCell(); });
    tableView()->registerCell(DetailedFileTableViewCell::kIdentifier, [] { return new DetailedFileTableViewCell(); });
    tableView()->registerCell(DetaileTitleTableViewCell::kIdentifier, [] { return new DetaileTitleTableViewCell(); });
    tableView()->registerCell(Detailed2TableViewCell::kIdentifier, [] { return new Detailed2TableViewCell(); });
    tableView()->registerCell(ApprovalDakaDetialCell::kIdentifier, [] { return new ApprovalDakaDetialCell(); });
    tableView()->registerCell(ApprovalShichangCell::kIdentifier, [] { return new ApprovalShichangCell(); });
    tableView()->registerCell(ApprovalShiyouCell::kIdentifier, [] { return new ApprovalShiyouCell(); });
    tableView()->registerCell(ApprovalCompanyTableViewCell::kIdentifier, [] { return new ApprovalCompanyTableViewCell(); });
    tableView()->registerCell(ApprovalDakaDetialRecordDateCell::kIdentifier,
                              [] { return new ApprovalDakaDetialRecordDateCell(); });
    m_toolBar = WeiboToolBar::newToolBar();
    // As a child of the screen the bar is destroyed with it. showInView later puts it to use for a
    // comment or a reply.
    m_toolBar->setParent(this);
    m_toolBar->setDelegate(this);
    m_atContactTool = std::make_shared<AtContactTool>();
    tableView()->setTableHeaderView(m_headView2);
    tableView()->setTableFooterView(new QWidget());
    // A colleague's decision, reply or nudge redraws the state, steps and bars.
    m_follower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::Approval},
        [self](PelmoRecordChange::Kind, const QString &id) { return self && (id.isEmpty() || id == self->shownAId()); },
        [self] {
            // Read again without taking the bar away first: the answer decides
            // it, and a refresh that fails leaves the approver his 同意/驳回.
            if (self)
                self->loadDetail();
        });
    // Opened (or pulled) while the server could not be reached: the approval
    // fills in by itself once it answers again.
    m_regainedToken = NotificationCenter::defaultCenter().addObserver(
        ConnectionWatch::kRegainedNotification, [self](const Notification &) {
            // Only a screen whose last read failed asks again; one that is already filled is left
            // alone when the connection returns. The flag is cleared once the replies have
            // arrived.
            if (self && self->m_readFailed)
                self->loadDetail();
        });
    // Names are read from the contacts as the rows draw: a rename needs no request.
    m_memberFollower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::Member}, nullptr, [self] {
            if (!self || !self->m_data)
                return;
            self->showTitle();
            self->tableView()->reloadData();
        });
}

void ApprovalDetialViewController::resizeEvent(QResizeEvent *event)
{
    QVRRefreshBaseViewController::resizeEvent(event);
    layoutBars();
}

void ApprovalDetialViewController::layoutBars()
{
    // Only the bar that is showing takes room from the table: with a height of 600 and a bar of 50
    // the table gets 550. isHidden() is the right test, because isVisible() is false for both bars
    // until the screen itself is shown.
    const int barHeight = !m_viewChehui->isHidden() ? m_cheHuiHeight : (!m_viewDeal->isHidden() ? m_dealHeight : 0);
    tableView()->setGeometry(0, 0, width(), height() - barHeight);
    m_viewChehui->setGeometry(0, height() - m_cheHuiHeight, width(), m_cheHuiHeight);
    m_viewDeal->setGeometry(0, height() - m_dealHeight, width(), m_dealHeight);
    // The buttons are found by the object names given in the constructor. If a name changes in one
    // place only, the button is not found here and keeps no proper size.
    if (auto *withdraw = m_viewChehui->findChild<Button *>(QStringLiteral("chehuiBtn")))
        withdraw->setGeometry(0, 0, width(), m_cheHuiHeight);
    if (auto *agree = m_viewDeal->findChild<Button *>(QStringLiteral("agreeBtn")))
        agree->setGeometry(0, 0, width() / 2, m_dealHeight);
    // The right button takes the remainder, not another half, so an odd width leaves no gap: 375
    // is split into 187 and 188.
    if (auto *reject = m_viewDeal->findChild<Button *>(QStringLiteral("disagreeBtn")))
        reject->setGeometry(width() / 2, 0, width() - width() / 2, m_dealHeight);
    // A screen that has no width yet lays its header out at the width of the display.
    const int w = width() > 0 ? width() : QVRScreen::width();
    const int caption = captionGrowth();
    m_headView2->resize(w, headerHeight());
    m_moneyBackImage->setGeometry(0, 0, w, headerHeight());
    m_statusImage->setGeometry(w - 95, 10, 80, 80);
    m_money->setGeometry(20, 15, w / 2, 18 + caption);
    // What stands below a line moves down by that line's growth. If the captions grow by 4, the
    // amount starts at 40 instead of 36 and the paid amount at 44 instead of 40.
    m_moneyLab->setGeometry(20, 36 + caption, w / 2, 34 + amountGrowth());
    m_rMontLab->setGeometry(20 + w / 2 - 40, 15, w / 2 - 60, 18 + caption);
    m_rMony->setGeometry(20 + w / 2 - 40, 40 + caption, w / 2 - 60, ChosenFontScale::grown(26, 16.0));
}

// m_dealHeight keeps the height of a bar although none is shown. That costs the table nothing,
// because layoutBars asks which bar is hidden before it uses a height.
void ApprovalDetialViewController::hideBottomBar()
{
    m_viewChehui->hide();
    m_viewDeal->hide();
    m_cheHuiHeight = 0;
    m_dealHeight = kBarHeight;
    layoutBars();
}

void ApprovalDetialViewController::presentViewChehui()
{
    m_viewChehui->show();
    m_viewDeal->hide();
    // hideBottomBar sets this to 0, so it has to be restored before layoutBars runs; otherwise the
    // bar would be shown with no height.
    m_cheHuiHeight = kBarHeight;
    m_dealHeight = kBarHeight;
    m_viewChehui->raise();
    layoutBars();
}

// The two bars exclude each other. layoutBars looks at the withdraw bar first, so it must be
// hidden here for the table to be sized by the right one.
void ApprovalDetialViewController::presentViewDeal()
{
    m_viewChehui->hide();
    m_viewDeal->show();
    m_cheHuiHeight = kBarHeight;
    m_dealHeight = kBarHeight;
    m_viewDeal->raise();
    layoutBars();
}

// A null `where` means this screen. Callers pass the key window for messages that should not
// depend on the screen staying open.
void ApprovalDetialViewController::toast(QWidget *where, const QString &text)
{
    DialogUtil::sharedInstance()->showDlgTextOnly(where ? where : this, text);
}

// ---- loading ----

void ApprovalDetialViewController::update()
{
    // Runs on a pull and after a decision. The bars go away at once, and loadReplies brings back
    // the one that still applies when the new state is known.
    loadDetail();
    hideBottomBar();
}

// The first of two requests. On success the refresh control is left spinning on purpose: loaded
// goes on to the replies, and both outcomes of that request stop it. The other ways out of the
// callbacks here stop it themselves.
void ApprovalDetialViewController::loadDetail()
{
    const auto net = network();
    if (!net)
        return;
    auto param = ServiceParam::param(kDetailRequest, screenCoId());
    param->put(QStringLiteral("aId"), shownAId());
    QPointer<ApprovalDetialViewController> self(this);
    net->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            // An answer of another type, or one whose object does not decode, gives a null record.
            // What is on screen then stays as it is.
            const auto record = answer ? RecordJson::decode<ApprovalData>(answer->object) : nullptr;
            if (!record) {
                if (self->headView())
                    self->headView()->loadFinish();
                return;
            }
            self->loaded(record);
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            // Remembered for the observer set up in viewDidLoad, which reads again once the server
            // can be reached.
            self->m_readFailed = true;
            const QString text = errorText(error);
            if (!text.isEmpty()) {
                // The previous page is removed first, so repeated failures do not pile pages on
                // top of each other. The new one stays until loaded receives a record.
                delete self->m_errorPage;
                self->m_errorPage = ErrorView::ViewError(self, text);
            }
            if (self->headView())
                self->headView()->loadFinish();
        });
}

void ApprovalDetialViewController::showTitle()
{
    // Approvals of the kinds kMine and kNotified carry the applicant's name; other kinds, and a
    // screen without a record, get the fixed title. An applicant missing from the contacts leaves
    // the name part empty. Run again when a member changes, so that a rename shows.
    if (m_data && (m_data->mType == ApprovalData::kMine || m_data->mType == ApprovalData::kNotified)) {
        const auto applicant = ContactData::getContact(m_data->cId, screenCoId());
        setTitle(QStringLiteral("%1的审批").arg(applicant ? applicant->mName : QString()));
    } else {
        setTitle(QStringLiteral("我的审批"));
    }
}

void ApprovalDetialViewController::loaded(const std::shared_ptr<ApprovalData> &record)
{
    // A read that failed before showed its error page; the approval is back.
    delete m_errorPage;
    // The replies of the shown record stay until its own come (1816).
    if (m_data && m_data->aId == record->aId)
        record->replys = m_data->replys;
    // From here on the new record is the shown one. The replies had to be carried over before this
    // line, while m_data still pointed at the old record; the lists that rows are taken from are
    // replaced below, before the table reloads.
    m_data = record;
    record->inserToStorage();
    const QVariant approvers = jsonValue(record->lMans);
    // The steps are kept as plain maps for mentionMids and for the screen that edits approvers.
    // The approver rows decode lMans afresh when they are sized and drawn.
    m_manDatas = approvers.toList();
    m_zhihuirenArray.clear();
    for (const QVariant &mid : jsonValue(record->lNMans).toList())
        m_zhihuirenArray.append(mid.toString());
    if (record->aType == ApprovalData::kExpense) {
        m_moneyLab->setText(record->amount);
        if (!record->realAmount.isEmpty())
            m_rMony->setText(record->realAmount);
    }
    m_detaliListArr = record->getDetaliList();
    m_attendanceList = jsonValue(record->attendanceList).toList();
    showTitle();
    // Allows the approver rows to set canShake for the member's own approval; cellForRow also asks
    // that the approval is still in progress.
    if (record->mType == ApprovalData::kMine)
        m_canShake = true;
    m_mType = record->mType;
    const auto stamp = [this](const QString &name) {
        m_statusImage->setImage(PelmoImage::imageNamed(name));
        PelmoImage::setImageName(m_statusImage, name);
        m_statusImage->show();
    };
    switch (record->aStatus) {
    case ApprovalData::kPassed: stamp(QStringLiteral("icon_tongyi")); break;
    case ApprovalData::kRejected: stamp(QStringLiteral("icon_bohui")); break;
    case ApprovalData::kWithdrawn: stamp(QStringLiteral("icon_chehui")); break;
    default: break;
    }
    // The header's labels were created after the stamp and would lie over it where they meet.
    m_statusImage->raise();
    const QString back =
        record->aType == ApprovalData::kExpense ? QStringLiteral("bg_details_background") : QStringLiteral("bg_approve");
    m_moneyBackImage->setImage(PelmoImage::imageNamed(back));
    PelmoImage::setImageName(m_moneyBackImage, back);
    if (record->aType == ApprovalData::kGeneral) {
        m_money->hide();
        m_moneyLab->hide();
        m_rMontLab->hide();
        m_rMony->hide();
    } else if (record->aType == ApprovalData::kExpense) {
        m_money->show();
        m_moneyLab->show();
        // The paid amount and its caption appear only when the record has one. Until then an
        // expense shows just the amount applied for.
        m_rMontLab->setVisible(!record->realAmount.isEmpty());
        m_rMony->setVisible(!record->realAmount.isEmpty());
    } else {
        m_money->hide();
        m_moneyLab->hide();
    }
    // The rows follow the record that is shown, whatever 1816 does next.
    tableView()->reloadData();
    loadReplies();
}

// The second request, whose answer completes the page: it sets m_loadComplete, so on first opening
// no rows appear before it. After a refresh the rows are already there and this answer only
// updates them.
void ApprovalDetialViewController::loadReplies()
{
    const auto net = network();
    if (!net || !m_data)
        return;
    auto param = ServiceParam::param(kRepliesRequest, screenCoId());
    param->put(QStringLiteral("aId"), m_data->aId);
    param->put(QStringLiteral("dit"), QStringLiteral("prev"));
    param->setSize(kRepliesPage);
    // The block keeps this record and does not go through m_data, which a newer read may have
    // replaced before the answer comes. The replies then still land in the record they were asked
    // for.
    const auto record = m_data;
    QPointer<ApprovalDetialViewController> self(this);
    net->baseNetworkTask(
        param,
        [self, record](const QVRResponsePtr &response) {
            if (!self)
                return;
            if (self->headView())
                self->headView()->loadFinish();
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            record->replys = answer ? RecordJson::decodeList<ApprovalReplyData>(answer->list)
                                    : QList<std::shared_ptr<ApprovalReplyData>>();
            self->m_loadComplete = true;
            self->m_readFailed = false;
            // The applicant can withdraw while the approval is in progress. An approver gets his
            // bar only if his own part is pending too: once he has agreed, his dStatus is no
            // longer kPending and he sees no buttons, even while the approval waits for the next
            // step.
            if (self->m_mType == ApprovalData::kMine && record->aStatus == ApprovalData::kInProgress)
                self->presentViewChehui();
            else if (self->m_mType == ApprovalData::kToApprove && record->aStatus == ApprovalData::kInProgress &&
                     record->dStatus == ApprovalData::kPending)
                self->presentViewDeal();
            else
                self->hideBottomBar();
            self->tableView()->reloadData();
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            if (self->headView())
                self->headView()->loadFinish();
            // m_loadComplete is left alone, so rows that were shown stay on screen. With
            // m_readFailed set, a regained connection starts again from loadDetail.
            self->m_readFailed = true;
            self->toast(self, errorText(error));
        });
}

void ApprovalDetialViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    // Only a pull on the head control reloads; a call from any other refresh control is ignored.
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView()))
        update();
}

// ---- table ----

ApprovalDetialViewController::Row ApprovalDetialViewController::rowKind(int section) const
{
    if (!m_data)
        return Row::None;
    // The position in the array is the section number. An attendance approval has eight sections,
    // with the clock records in 4 and the summary in 5; other types have six, with the summary in
    // 3. heightForHeaderInSection uses some of these numbers directly, so moving an entry affects
    // it.
    if (m_data->aType == ApprovalData::kAttendance) {
        static const Row rows[] = {Row::Reason, Row::Hours,   Row::Content,  Row::Files,
                                   Row::Record, Row::Summary, Row::Approver, Row::Company};
        return section >= 0 && section < 8 ? rows[section] : Row::None;
    }
    static const Row rows[] = {Row::Title, Row::Content, Row::Files, Row::Summary, Row::Approver, Row::Company};
    Row kind = section >= 0 && section < 6 ? rows[section] : Row::None;
    // An expense shows its lines where other approvals show their text. The section stays in the
    // same place, only the kind of row in it changes.
    if (kind == Row::Content && m_data->aType == ApprovalData::kExpense)
        kind = Row::Expense;
    return kind;
}

int ApprovalDetialViewController::numberOfSections(TableView *)
{
    if (!m_loadComplete || !m_data)
        return 0;
    // Has to match the lengths of the two arrays in rowKind. A section beyond them would come out
    // as Row::None and have no rows.
    return m_data->aType == ApprovalData::kAttendance ? 8 : 6;
}

int ApprovalDetialViewController::numberOfRowsInSection(TableView *, int section)
{
    switch (rowKind(section)) {
    case Row::None: return 0;
    case Row::Expense: return int(m_detaliListArr.size());
    case Row::Approver: return int(jsonValue(m_data->lMans).toList().size());
    // Row 0 is the date, so record i stands in row i + 1: three records give rows 0 to 3. An empty
    // list still has its date row.
    case Row::Record: return int(m_attendanceList.size()) + 1;
    default: return 1;
    }
}

namespace {

// Decodes the step anew on each call. An index past the end gives null instead of failing, which
// callers use to ask for the step after the last one.
std::shared_ptr<ApprovalProgressData> stepAt(const QVariantList &steps, int index, const QString &coId)
{
    if (index < 0 || index >= steps.size())
        return nullptr;
    auto step = std::dynamic_pointer_cast<ApprovalProgressData>(RecordJson::decode(&ApprovalProgressData::staticMetaObject, steps.at(index), {}));
    // The step takes its company from the approval, and has to have it before a cell is given the
    // step.
    if (step)
        step->setCoId(coId);
    return step;
}

// Null for an index outside the list. With no records at all, the date row asks for index 0 and is
// configured with null.
std::shared_ptr<AttendRecordData> recordAt(const QVariantList &records, int index)
{
    if (index < 0 || index >= records.size())
        return nullptr;
    return std::dynamic_pointer_cast<AttendRecordData>(RecordJson::decode(&AttendRecordData::staticMetaObject, records.at(index), {}));
}

}  // namespace

double ApprovalDetialViewController::rowHeight(Row kind, int row) const
{
    // Taken without a test: callers make sure there is a record, as heightForRow does.
    const ApprovalData &d = *m_data;
    const QVariantMap attendance = jsonValue(d.attendance).toMap();
    switch (kind) {
    case Row::Title:
    case Row::Reason:
    case Row::Company: return 44;
    case Row::Content:
        if (d.aType == ApprovalData::kAttendance && d.content.isNull())
            return 0;
        return ApprovalRootCell::calculate(d);
    case Row::Expense:
        return row < m_detaliListArr.size() ? Detailed1TableViewCell::calculate(*m_detaliListArr.at(row)) : 0;
    // Only reason 3, the one ApprovalShiyouCell shows as 请假, has hours. For the others the row
    // stays in its section with a height of 0, so the sections after it keep their numbers.
    case Row::Hours: return attendance.value(QStringLiteral("reason")).toInt() == 3 ? 44 : 0;
    case Row::Files: return jsonValue(d.files).toList().isEmpty() ? 0 : DetailedFileTableViewCell::calculate(d);
    case Row::Summary: return Detailed2TableViewCell::calculate(d);
    case Row::Approver: {
        const QVariantList steps = jsonValue(d.lMans).toList();
        // The height depends on the following step as well, which is null for the last one.
        // cellForRow configures the cell with the same pair, so the room reserved fits what is
        // drawn.
        const auto step = stepAt(steps, row, d.coId());
        const auto next = stepAt(steps, row + 1, d.coId());
        return step ? ApprovalProgressTableViewCell::calculate(*step, next.get()) : 0;
    }
    case Row::RecordDate:
    case Row::Record: return row == 0 ? ChosenFontScale::grown(30, 13) : ApprovalDakaDetialCell::height();
    case Row::None: return 0;
    }
    return 0;
}

int ApprovalDetialViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (!m_data)
        return 0;
    // Heights are calculated in fractions but the table takes whole points. Rounding up turns 63.2
    // into 64; rounding down could cut the last line of text.
    return qCeil(rowHeight(rowKind(indexPath.section), indexPath.row));
}

int ApprovalDetialViewController::heightForHeaderInSection(TableView *, int section)
{
    if (section == 0)
        return 20;
    // For an attendance approval these are the clock records and the summary, which get a gap
    // above them like the first section. The numbers follow the array in rowKind.
    if ((section == 4 || section == 5) && m_data && m_data->aType == ApprovalData::kAttendance)
        return 20;
    return 0;
}

// The casts rely on viewDidLoad having registered the matching class for each identifier. A null
// `d` needs no test in the cases, since rowKind gives Row::None when there is no record.
TableViewCell *ApprovalDetialViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    const ApprovalDataPtr d = m_data;
    const Row kind = rowKind(indexPath.section);
    const QVariantMap attendance = d ? jsonValue(d->attendance).toMap() : QVariantMap();
    switch (kind) {
    case Row::Title: {
        auto *cell = static_cast<DetaileTitleTableViewCell *>(table->dequeueReusableCell(DetaileTitleTableViewCell::kIdentifier));
        cell->title()->setText(QStringLiteral("标题: %1").arg(d->title));
        return cell;
    }
    case Row::Reason: {
        auto *cell = static_cast<ApprovalShiyouCell *>(table->dequeueReusableCell(ApprovalShiyouCell::kIdentifier));
        cell->setShiyouType(attendance.value(QStringLiteral("reason")).toLongLong());
        return cell;
    }
    case Row::Content: {
        auto *cell = static_cast<ApprovalRootCell *>(table->dequeueReusableCell(ApprovalRootCell::kIdentifier));
        cell->configuration(d);
        return cell;
    }
    case Row::Expense: {
        auto *cell = static_cast<Detailed1TableViewCell *>(table->dequeueReusableCell(Detailed1TableViewCell::kIdentifier));
        cell->setContainerViewController(this);
        // value() gives a null pointer for a row past the end, where at() would assert. The cell's
        // configuration returns at once on null.
        cell->configuration(m_detaliListArr.value(indexPath.row));
        return cell;
    }
    case Row::Hours: {
        auto *cell = static_cast<ApprovalShichangCell *>(table->dequeueReusableCell(ApprovalShichangCell::kIdentifier));
        cell->setHour(attendance.value(QStringLiteral("duration")).toFloat());
        return cell;
    }
    case Row::Files: {
        auto *cell =
            static_cast<DetailedFileTableViewCell *>(table->dequeueReusableCell(DetailedFileTableViewCell::kIdentifier));
        // Must come before configuration, which passes the screen on to the image grid.
        cell->setContainerViewController(this);
        cell->configuration(d);
        return cell;
    }
    case Row::Summary: {
        auto *cell = static_cast<Detailed2TableViewCell *>(table->dequeueReusableCell(Detailed2TableViewCell::kIdentifier));
        cell->setDelegate(this);
        cell->configuration(d);
        return cell;
    }
    case Row::Approver: {
        auto *cell = static_cast<ApprovalProgressTableViewCell *>(
            table->dequeueReusableCell(ApprovalProgressTableViewCell::kIdentifier));
        const QVariantList steps = jsonValue(d->lMans).toList();
        // Set for each use, because a reused cell still has the value from the row it showed
        // before.
        cell->canShake = d->aStatus == ApprovalData::kInProgress && m_canShake;
        cell->configuration(stepAt(steps, indexPath.row, d->coId()), stepAt(steps, indexPath.row + 1, d->coId()));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return cell;
    }
    case Row::Record:
    case Row::RecordDate:
        if (indexPath.row == 0) {
            auto *cell = static_cast<ApprovalDakaDetialRecordDateCell *>(
                table->dequeueReusableCell(ApprovalDakaDetialRecordDateCell::kIdentifier));
            // The date row shows the day of the first record. The rows after it take the record
            // one below their own row number.
            cell->configuration(recordAt(m_attendanceList, 0));
            return cell;
        } else {
            auto *cell =
                static_cast<ApprovalDakaDetialCell *>(table->dequeueReusableCell(ApprovalDakaDetialCell::kIdentifier));
            cell->setDelegate(this);
            cell->configuration(recordAt(m_attendanceList, indexPath.row - 1));
            return cell;
        }
    case Row::Company: {
        auto *cell = static_cast<ApprovalCompanyTableViewCell *>(
            table->dequeueReusableCell(ApprovalCompanyTableViewCell::kIdentifier));
        const auto company = PelmoMainModule::mainModule()->getCoInfoByCoId(d->coId());
        cell->approvalCompanyLab()->setText(company && !company->coName.isEmpty() ? company->coName : QString());
        return cell;
    }
    case Row::None: break;
    }
    // The table gets a cell even for a section that rowKind does not know.
    return table->dequeueReusableCell(ApprovalCompanyTableViewCell::kIdentifier);
}

void ApprovalDetialViewController::scrollViewDidScroll(TableView *table)
{
    QVRRefreshBaseViewController::scrollViewDidScroll(table);
    // The reply bar closes as soon as the list moves. It does not exist until viewDidLoad has made
    // it, hence the test.
    if (m_toolBar)
        m_toolBar->hideWithAnimation(true);
}

void ApprovalDetialViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    // Rows act through their own controls; a tap leaves no highlight.
    table->deselectRow(indexPath, true);
}

void ApprovalDetialViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    if (operationType != QLatin1String("lookPlace"))
        return;
    // The cell sends the clock record as a QVRJsonModelPtr inside the variant. Anything else gives
    // null here and the tap is ignored.
    const auto record = std::dynamic_pointer_cast<AttendRecordData>(object.value<QVRJsonModelPtr>());
    if (!record)
        return;
    auto place = std::make_shared<PelmoAddressModel>();
    place->pointx = record->px;
    place->pointy = record->py;
    place->addr = record->addr;
    ViewController *screen =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ShowPlaceMapViewController"));
    if (!screen)
        return;
    screen->setProperty("address", QVariant::fromValue(place));
    if (navigationController())
        navigationController()->pushViewController(screen, true);
    else
        screen->deleteLater();
}

// ---- menu ----

QStringList ApprovalDetialViewController::menuEntries(qint64 mType, qint64 aStatus, qint64 aType)
{
    const QString clone = QStringLiteral("克隆");
    const QString people = QStringLiteral("修改审批/知会人");
    const QString modify = QStringLiteral("修改");
    const QString printing = QStringLiteral("打印");
    const bool inProgress = aStatus == ApprovalData::kInProgress;
    const bool attendance = aType == ApprovalData::kAttendance;
    // The member's own approval can be cloned unless it is about attendance, and its people can be
    // changed only while it is in progress. An own expense in progress offers 克隆, 修改审批/知会人 and 打印;
    // an own attendance approval that has ended offers 打印 alone.
    if (mType == ApprovalData::kMine) {
        if (inProgress)
            return attendance ? QStringList{people, printing} : QStringList{clone, people, printing};
        return attendance ? QStringList{printing} : QStringList{clone, printing};
    }
    if (!inProgress)
        return {printing};
    // For somebody else's approval in progress, the general and attendance types lead to the
    // people screen, while the remaining ones, such as an expense, offer 修改 instead.
    if (aType == ApprovalData::kGeneral || attendance)
        return {people, printing};
    return {modify, printing};
}

// Opens the whole menu, of which printing is one entry. The block recognises entries by the titles
// that menuEntries returns, so a changed title has to be changed in both.
void ApprovalDetialViewController::print()
{
    const QStringList entries = m_data ? menuEntries(m_data->mType, m_data->aStatus, m_data->aType) : menuEntries(0, 0, 0);
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), entries);
    QPointer<ApprovalDetialViewController> self(this);
    QVREventBlockActionSheet::showInView(sheet, QVRScreen::keyWindow(), [self](int, const QString &title) {
        if (!self || !self->navigationController())
            return;
        // Read when an entry is chosen, not when the sheet opens, so a refresh in between is taken
        // into account.
        const QString id = self->shownAId();
        const auto record = self->m_data;
        const QString coId = record ? record->coId() : QString();
        ViewController *next = nullptr;
        if (title == QStringLiteral("打印")) {
            next = ControllerManager::instantiateViewControllerWithIdentifier(ApprovalPrintViewController::kIdentifier);
        } else if (id.isEmpty()) {
            // 打印 was handled above and works without an id; the entries below all need one.
            return;
        } else if (title == QStringLiteral("克隆") || title == QStringLiteral("修改")) {
            next = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("AddApprovalViewController"));
            if (next) {
                const bool modify = title == QStringLiteral("修改");
                next->setProperty("push", QStringLiteral("push"));
                // The same screen serves both entries and tells them apart by this value: "2" for
                // 修改, and for 克隆 "1" for an expense or "0" for any other type.
                next->setProperty("approvalType",
                                  modify ? QStringLiteral("2")
                                         : (record && record->aType == ApprovalData::kExpense ? QStringLiteral("1")
                                                                                             : QStringLiteral("0")));
                next->setProperty("ApplyCloning", QStringLiteral("2"));
                next->setProperty("aId", id);
                UIViewControllerPelmo::setCoId(next, coId);
            }
        } else if (title == QStringLiteral("修改审批/知会人")) {
            // This entry also passes on the applicant's id, which only a loaded record has.
            if (!record)
                return;
            next = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("editPeopleViewController"));
            if (next) {
                next->setProperty("aId", id);
                next->setProperty("zhrArr", self->m_zhihuirenArray);
                next->setProperty("sprArr", self->m_manDatas);
                next->setProperty("cId", record->cId);
                UIViewControllerPelmo::setCoId(next, coId);
            }
        } else {
            return;
        }
        if (!next) {
            Log::info(QStringLiteral("approval menu: the screen for this entry is not part of this build"));
            return;
        }
        self->navigationController()->pushViewController(next, true);
    });
}

// ---- decisions ----

void ApprovalDetialViewController::agreeClick()
{
    // One dialog at a time, and none after a decision was sent. m_hadDeal goes up in sendDecision
    // and comes down again if the request fails; the two pointers are cleared when a dialog is
    // confirmed or cancelled.
    if (m_hadDeal || m_alertAgree || m_alertDisAgree)
        return;
    m_alertAgree = new CustomAlertViewController(QStringLiteral("请输入批语(可不填)"));
    m_alertAgree->setDelegate(this);
    m_alertAgree->showInWindow();
}

void ApprovalDetialViewController::disagreeClick()
{
    // The same guard as in agreeClick, so agreeing and rejecting cannot be open side by side.
    if (m_hadDeal || m_alertAgree || m_alertDisAgree)
        return;
    m_alertDisAgree = new CustomAlertViewController(QStringLiteral("请输入批语(可不填)"));
    m_alertDisAgree->setDelegate(this);
    m_alertDisAgree->showInWindow();
}

void ApprovalDetialViewController::AlertViewConfirmWithMsssage(CustomAlertViewController *controller,
                                                               const QString &text)
{
    if (!controller)
        return;
    // Cleared before hide(), so that closing the dialog cannot report back to this screen a second
    // time.
    controller->setDelegate(nullptr);
    controller->hide();
    // deleteLater leaves the dialog alive until control is back in the event loop. The comparisons
    // below need that: with an immediate delete the guarded pointers would already be null and
    // neither decision would be sent.
    controller->deleteLater();
    if (controller == m_alertAgree)
        sendDecision(ApprovalData::kAgreed, text);
    else if (controller == m_alertDisAgree)
        sendDecision(ApprovalData::kDeclined, text);
    m_alertAgree = nullptr;
    m_alertDisAgree = nullptr;
}

// Closes the dialog without sending anything. Clearing both pointers is what makes the agree and
// reject buttons work again.
void ApprovalDetialViewController::AlertViewcancelSend(CustomAlertViewController *controller)
{
    if (controller) {
        controller->setDelegate(nullptr);
        controller->hide();
        controller->deleteLater();
    }
    m_alertAgree = nullptr;
    m_alertDisAgree = nullptr;
}

void ApprovalDetialViewController::sendDecision(qint64 status, const QString &content)
{
    const auto net = network();
    if (!net || !m_data)
        return;
    // Raised before the request goes out, so a second tap while it is under way opens no new
    // dialog. A failure lowers it again; after success it stays up, because the decision has been
    // made.
    m_hadDeal = true;
    auto param = ServiceParam::param(kDealRequest, m_data->coId());
    param->put(QStringLiteral("aId"), m_data->aId);
    param->put(QStringLiteral("content"), content);
    param->put(QStringLiteral("aStatus"), QString::number(status));
    const auto record = m_data;
    QPointer<ApprovalDetialViewController> self(this);
    net->baseNetworkTask(
        param,
        [self, record, status](const QVRResponsePtr &) {
            if (!self)
                return;
            self->hideBottomBar();
            // Shown on the key window, so the message does not depend on this screen staying open.
            self->toast(QVRScreen::keyWindow(),
                        status == ApprovalData::kAgreed ? QStringLiteral("已同意") : QStringLiteral("已驳回"));
            self->update();
            // `record` is the approval that was decided on, captured before the request. Storing
            // its new status brings the local copy up to date without waiting for the read that
            // update() has started.
            record->dStatus = status;
            record->updateToStorage();
            // Called last, so an opener that reads the stored approval finds the new status there.
            if (self->m_dealCallBack)
                self->m_dealCallBack();
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            self->toast(QVRScreen::keyWindow(), errorText(error));
            // Lets the member try again after a failed request.
            self->m_hadDeal = false;
        });
}

void ApprovalDetialViewController::chehuiBtnClick()
{
    auto *sheet = new ActionSheet(QStringLiteral("是否撤回该审批？"), QStringLiteral("取消"), QString(),
                                  {QStringLiteral("确定")});
    QPointer<ApprovalDetialViewController> self(this);
    QVREventBlockActionSheet::showInView(sheet, QVRScreen::keyWindow(), [self](int, const QString &title) {
        if (!self || title == QStringLiteral("取消") || !self->m_data)
            return;
        const auto net = network();
        if (!net)
            return;
        auto param = ServiceParam::param(kDealRequest, self->m_data->coId());
        param->put(QStringLiteral("aId"), self->m_data->aId);
        // Withdrawing uses the same request as a decision, with its own status and without any
        // comment text.
        param->put(QStringLiteral("aStatus"), QString::number(ApprovalData::kWithdrawn));
        net->baseNetworkTask(
            param,
            [self](const QVRResponsePtr &) {
                if (!self)
                    return;
                // The opener is told before the screen is popped, because the callback is a member
                // of this screen and popping may end it.
                if (self->m_dealCallBack)
                    self->m_dealCallBack();
                if (self->navigationController())
                    self->navigationController()->popViewController(true);
            },
            nullptr);
    });
}

// ---- replies ----

namespace {

// The reply id is empty for a comment on the approval itself, so the approval and each of its
// replies have separate drafts. openReplyBar builds its key from the same two ids; if they
// differed, a saved text would not come back when the bar opens.
QString draftKeyText(const QString &aId, const QString &replyId)
{
    ApprovalBaseStorageKeyModel key(aId, replyId);
    return TextDraftStorage::prepareKey(key, 0);
}

}  // namespace

void ApprovalDetialViewController::openReplyBar(const QString &place, const std::shared_ptr<ApprovalData> &approval,
                                                const std::shared_ptr<ApprovalReplyData> &reply)
{
    // A null reply means a comment on the approval itself and gives a key with an empty reply id.
    if (!m_toolBar || !approval)
        return;
    auto key = std::make_shared<ApprovalBaseStorageKeyModel>(approval->aId, reply ? reply->rpId : QString());
    QPointer<ApprovalDetialViewController> self(this);
    // The approval and the reply are captured, so the text goes to what was tapped even if the
    // list has been refreshed since. The text itself is read from the bar only when it is sent.
    m_toolBar->showInView(this, place, key, [self, approval, reply] {
        if (self)
            self->_reply(approval, reply, self->m_toolBar->text());
    });
}

void ApprovalDetialViewController::shareCellReplyForShare(QWidget *, const std::shared_ptr<ApprovalData> &approval)
{
    openReplyBar(QStringLiteral("评论:"), approval, nullptr);
}

void ApprovalDetialViewController::shareCellReplyForReply(QWidget *, const std::shared_ptr<ApprovalReplyData> &reply,
                                                          const std::shared_ptr<ApprovalData> &approval)
{
    if (!reply || !approval)
        return;
    // A writer who is not in the contacts leaves the name out, and the bar then just says "回复:".
    const auto member = ContactData::getContact(reply->mid, screenCoId());
    openReplyBar(QStringLiteral("回复%1:").arg(member ? member->displayName() : QString()), approval, reply);
}

void ApprovalDetialViewController::shareCellHideTool(QWidget *)
{
    if (m_toolBar)
        m_toolBar->hideWithAnimation(true);
}

// Works with two forms of the same text: the one AtContactTool makes from the text view goes to
// the server, while the plain `content` is used for the draft and for the row added on success.
void ApprovalDetialViewController::_reply(const std::shared_ptr<ApprovalData> &approval,
                                          const std::shared_ptr<ApprovalReplyData> &reply, const QString &content)
{
    if (!approval)
        return;
    // The draft stays until the server took the reply.
    const QString keyText = draftKeyText(approval->aId, reply ? reply->rpId : QString());
    // size() counts UTF-16 units, so many emoji count as two. A text that is too long is not sent
    // but kept as a draft, so the member can shorten it.
    if (content.size() > kMaxReply) {
        TextDraftStorage::save(keyText, content);
        toast(this, QStringLiteral("请不要评论超过1000字"));
        return;
    }
    const auto net = network();
    if (!net)
        return;
    const QString tokens = m_atContactTool && m_toolBar
                               ? m_atContactTool->getAtStringWithTextView(m_toolBar->internalTextView())
                               : content;
    auto param = ServiceParam::param(kReplyRequest, approval->coId());
    param->put(QStringLiteral("aId"), approval->aId);
    param->put(QStringLiteral("content"), tokens);
    // Only an answer to another reply names it; a comment on the approval goes out without this
    // field.
    if (reply)
        param->put(QStringLiteral("upId"), reply->rpId);
    QPointer<ApprovalDetialViewController> self(this);
    net->baseNetworkTask(
        param,
        [self, approval, reply, content](const QVRResponsePtr &response) {
            // Done before `self` is tested: the draft has to go even if the member closed the
            // screen while the request was under way, or the sent text would be offered again.
            ApprovalBaseStorageKeyModel sent(approval->aId, reply ? reply->rpId : QString());
            WeiboToolBar::draftSent(sent);
            if (!self || !self->m_data)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            auto added = answer ? RecordJson::decode<ApprovalReplyData>(answer->object) : nullptr;
            // The new reply is put together here, so it shows without reading the list again. If
            // the answer holds no usable record an empty one is taken, and company, text, writer
            // and the member answered are filled in below in either case.
            if (!added)
                added = std::make_shared<ApprovalReplyData>();
            added->setCoId(approval->coId());
            added->content = content;
            added->mid = PelmoMainModuleProtocol::currentMid();
            added->up_mid = reply ? reply->mid : QString();
            approval->addReply(added);
            self->tableView()->reloadData();
        },
        [self, keyText, content](const QVRResponsePtr &error) {
            // The draft is saved whether or not the screen still exists; only the message needs
            // the screen.
            TextDraftStorage::save(keyText, content);
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
            if (self && answer && !answer->msg.isEmpty())
                self->toast(self, answer->msg);
        },
        this);
}

// The reply leaves the list at once and the server is asked afterwards; if it refuses, the error
// block puts the reply back.
void ApprovalDetialViewController::shareCellDeleteReply(QWidget *, const std::shared_ptr<ApprovalReplyData> &reply,
                                                        const std::shared_ptr<ApprovalData> &approval)
{
    if (!reply || !approval)
        return;
    // Has to be looked up before deleteReply, since the position is gone afterwards.
    const int place = int(approval->replys.indexOf(reply));
    approval->deleteReply(reply);
    tableView()->reloadData();
    const auto net = network();
    if (!net)
        return;
    auto param = ServiceParam::param(kDeleteReplyRequest, approval->coId());
    param->put(QStringLiteral("rpId"), reply->rpId);
    QPointer<ApprovalDetialViewController> self(this);
    net->baseNetworkTask(param, nullptr, [self, reply, approval, place](const QVRResponsePtr &error) {
        if (!self)
            return;
        self->toast(self, errorText(error));
        // Back to its place, not to the end of the list.
        for (const auto &listed : std::as_const(approval->replys)) {
            // The list may have been read again in the meantime and hold the reply already; adding
            // it would show it twice. Ids are compared, because a fresh read creates new objects.
            if (listed->rpId == reply->rpId)
                return;
        }
        QList<std::shared_ptr<ApprovalReplyData>> replies = approval->replys;
        // The list may have become shorter, and `place` is -1 if the reply was not found. qBound
        // keeps the index valid: a place of 3 in a list that now has two replies becomes 2, which
        // is the end.
        replies.insert(qBound(0, place, int(replies.size())), reply);
        approval->replys = replies;
        self->tableView()->reloadData();
    });
}

QStringList ApprovalDetialViewController::mentionMids() const
{
    QStringList out;
    if (!m_data)
        return out;
    const QString me = PelmoMainModuleProtocol::currentMid();
    // The applicant can be mentioned by others, but not in the member's own approval, where he
    // would be mentioning himself. The two loops below leave out the member's own id for the same
    // reason.
    if (m_data->mType != ApprovalData::kMine)
        out.append(m_data->cId);
    for (const QVariant &entry : m_manDatas) {
        const QString mid = entry.toMap().value(QStringLiteral("mid")).toString();
        if (mid != me)
            out.append(mid);
    }
    for (const QString &mid : m_zhihuirenArray) {
        if (mid != me)
            out.append(mid);
    }
    return out;
}

QList<std::shared_ptr<ContactData>> ApprovalDetialViewController::mentionSource() const
{
    QList<std::shared_ptr<ContactData>> out;
    for (const QString &mid : mentionMids()) {
        // Ids without a contact in the approval's company are left out. m_data needs no test here,
        // because mentionMids is empty without a record and the loop body then never runs.
        if (auto contact = ContactData::getContact(mid, m_data->coId()))
            out.append(contact);
    }
    return out;
}

void ApprovalDetialViewController::weiboToolBarAtButtonClickBlock(WeiboToolBar *bar)
{
    if (!bar || !m_atContactTool)
        return;
    // The tool is given the same text view here, on each change of the text and when _reply asks
    // for the form to send, so the three calls all refer to one text.
    m_atContactTool->atContact(this, bar->internalTextView(), mentionSource(), 4, nullptr);
}

void ApprovalDetialViewController::weiboToolBarTextDidChange(WeiboToolBar *bar, const QString &)
{
    if (bar && m_atContactTool)
        m_atContactTool->textViewDidChange(bar->internalTextView());
}

// ---- print ----

ApprovalPrintViewController::ApprovalPrintViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(kIdentifier);
}

void ApprovalPrintViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("打印审批"));
}
