/*
 * Shows the user's profile as a table of eleven fixed rows and sends edits to the user module. The
 * module's record is kept in m_userInfo; setUserView copies it into the labels, and taps are
 * ignored until it has arrived. An editor's finish callback hands the new value to sendChange; the
 * queue behind it sends one change at a time, writes an accepted value into the record and lets
 * changeSettled redraw the row. The avatar takes its own path of pick, upload and sending the
 * file's address. Answers may come after the screen has gone, so callbacks hold it through a
 * QPointer.
 */
#include "UserInfoViewController.h"

#include "utils/ChangeFontLabel.h"
#include "utils/ChosenFontScale.h"

#include "ProfileEditors.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/NetErrorHandle.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/NSStrUtil.h"
#include "Image/CacheImageView.h"
#include "Network/QVRNetErrorModel.h"
#include "Network/QVRNetworkResponseParserProtocol.h"
#include "Core/Model/Account/UserInfoData.h"
#include "Profession/Account/Screens/AccountScreenSupport.h"
#include "Profession/Account/UserModule.h"
#include "Profession/FileTransfer/FileTransferRegistration.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"
#include "Profession/Public/PublicImages.h"
#include "UIKit/SettingColor.h"
#include "component/control/media/SelectSourceTools.h"

#include "foundation/Log.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <deque>

namespace {

// One entry per row, looked up with the Row value as index, so table and enum must keep the same
// order. name becomes the cell's object name and part of its reuse identifier, which has to differ
// from row to row; caption is also the title of the line editor.
struct RowInfo {
    const char *name;
    const char *caption;
    bool value;  // shows a value label
};

// Captions by row, in Row order.
const RowInfo kRows[] = {
    {"avatar", "头像", false},        {"name", "名字", true},      {"pelmoNo", "佩莫号", true},
    {"mobile", "手机号", true},       {"qrcard", "我的二维码", false}, {"shortCode", "短号", true},
    {"email", "邮箱", true},          {"sex", "性别", true},       {"city", "地区", true},
    {"sign", "个性签名", true},       {"password", "修改密码", false},
};

// Rows per section. The eleven rows run through the sections in order: avatar to mobile, qrcard to
// email, sex to sign, then password. indexPathOf and cellForRow convert with these numbers, so
// they must add up to RowCount.
constexpr int kSectionRows[] = {4, 3, 3, 1};

// A row that lays its value out again when it changes, and the avatar row
// with the picture at the right.
class ProfileCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    QPointer<QWidget> avatar;
    void relayout() { layoutSubviews(); }

protected:
    void layoutSubviews() override
    {
        TableViewCell::layoutSubviews();
        if (avatar) {
            // Runs after the base layout because it uses the content view's width. For a width of
            // 300, a row height of 80 and a 60 by 60 picture it gives x = 300 - 60 - 4 = 236 and y
            // = (80 - 60) / 2 = 10.
            const QSize s = avatar->size();
            avatar->setGeometry(contentView()->width() - s.width() - 4, (height() - s.height()) / 2, s.width(), s.height());
        }
    }
};

UserModule *users()
{
    return AccountScreenSupport::userModule();
}

QImage placeholder()
{
    return publicImage(QStringLiteral("people"));
}

// Appends a further parameter, so it expects an address that already has a query: one ending in
// "?id=7" then ends in "?id=7&th=4".
QString thumbnail(const QString &address)
{
    return address + QStringLiteral("&th=%1").arg(4);
}

}  // namespace

// The profile changes asked on the screen, oldest first; the first one is
// on its way while `sending`.
struct UserInfoViewController::Changes {
    // key and value go to the server; accept writes the value into the record and runs only after
    // success, so a refused change leaves the record alone.
    struct Change {
        Row row;
        QString key;
        QString value;
        std::function<void(UserInfoData &)> accept;
    };
    std::deque<Change> queued;
    bool sending = false;
};

// The queue is shared with the pending callbacks and therefore outlives the screen: changes still
// waiting when it closes are sent all the same.
UserInfoViewController::UserInfoViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent), m_changes(std::make_shared<Changes>())
{
    setScreenIdentifier(QStringLiteral("UserInfoViewController"));
}

UserInfoViewController::~UserInfoViewController() = default;

double UserInfoViewController::fontScale() const
{
    return ChosenFontScale::factor();
}

// Walks the sections, counting their rows. City is row 8: sections 0 and 1 hold 4 + 3 = 7 rows, so
// it lands in section 2, row 1. A row past the last section gives the path (-1, -1).
IndexPath UserInfoViewController::indexPathOf(Row row)
{
    int first = 0;
    for (int section = 0; section < 4; ++section) {
        if (row < first + kSectionRows[section])
            return IndexPath(section, row - first);
        first += kSectionRows[section];
    }
    return IndexPath(-1, -1);
}

ImageView *UserInfoViewController::imgHead() const
{
    return m_imgHead.data();
}

Label *UserInfoViewController::label(Row row) const
{
    const TableViewCell *cell = m_cells[row];
    return cell && kRows[row].value ? cell->detailTextLabel() : nullptr;
}

QString UserInfoViewController::labelText(Row row) const
{
    Label *l = label(row);
    return l ? l->text() : QString();
}

void UserInfoViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("个人信息"));
    tableView()->setSeparatorColor(SettingColor::colorWithIntegerValue(ProfileScreenSupport::kSeparator));
    tableView()->setBackgroundColor(SettingColor::colorWithIntegerValue(ProfileScreenSupport::kBackground));
    UIViewControllerPelmo::setBackButton(this, ProfileScreenSupport::backTitle(this, QStringLiteral("设置")));
    // The cells come before the reload and the profile request: cellForRow answers null for a
    // missing cell, and setLabelText would drop the texts if the profile came back at once.
    buildCells();
    tableView()->reloadData();

    UserModule *module = users();
    if (!module)
        return;
    QPointer<UserInfoViewController> self(this);
    module->loadUserInfo([self](const UserInfoDataPtr &profile) {
        if (!self || !profile)
            return;
        self->m_userInfo = profile;
        self->setUserView(profile);
    });
}

void UserInfoViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // The binding screens change the phone and e-mail of the same record.
    if (m_userInfo)
        setBindingRows(*m_userInfo);
}

void UserInfoViewController::buildCells()
{
    const int side = int(kAvatarSide * fontScale());
    for (int row = 0; row < RowCount; ++row) {
        // Each row keeps its own cell: the labels are the screen's state.
        auto *cell = new ProfileCell(TableViewCell::CellStyle::Value1,
                                       QStringLiteral("profile.") + QString::fromLatin1(kRows[row].name));
        cell->setObjectName(QString::fromLatin1(kRows[row].name));
        cell->textLabel()->setText(QString::fromUtf8(kRows[row].caption));
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        // The rows stand in for the layout file: their texts take the chosen size.
        ChangeFontLabel::applySelectedFontSize(cell);
        // The table view owns the cells as their Qt parent, so they go when it goes. Without
        // hide(), a cell the table has not placed yet would appear in its corner once the table
        // shows.
        cell->setParent(tableView());
        cell->hide();
        m_cells[row] = cell;
    }
    auto *avatarCell = static_cast<ProfileCell *>(m_cells[Avatar].data());
    m_imgHead = new ImageView(avatarCell->contentView());
    m_imgHead->setObjectName(QStringLiteral("imgHead"));
    m_imgHead->setFixedSize(side, side);
    m_imgHead->setCornerRadius(1);
    m_imgHead->setContentMode(ImageView::ContentMode::AspectFill);
    m_imgHead->setImage(placeholder());
    avatarCell->avatar = m_imgHead;
}

void UserInfoViewController::setLabelText(Row row, const QString &text)
{
    Label *l = label(row);
    if (!l)
        return;
    l->setText(text);
    static_cast<ProfileCell *>(m_cells[row].data())->relayout();
}

void UserInfoViewController::setAvatar(const QString &address)
{
    if (!m_imgHead)
        return;
    if (address.isEmpty()) {
        // A load still running for the former address could finish later and cover the
        // placeholder, so it is cancelled first.
        CacheImageView::cancelCurrentImageLoad(m_imgHead);
        m_imgHead->setImage(placeholder());
        return;
    }
    CacheImageView::setImageWithURL(m_imgHead, thumbnail(address), placeholder());
}

// Only status 1 shows the stored number or address; for other values the row reads kUnbound, even
// if the record still holds a text.
void UserInfoViewController::setBindingRows(const UserInfoData &record)
{
    setLabelText(Mobile, record.mobileStatus == 1 ? record.mobile : kUnbound);
    setLabelText(Email, record.emailStatus == 1 ? record.email : kUnbound);
}

// Blank fields leave their label as it is, so a partly filled record does not wipe what is shown.
// Sex, phone and e-mail are set each time; for sex, 1 gives 男, 2 gives 女 and anything else a
// space. Before the view is loaded there are no cells to fill, hence the early return.
void UserInfoViewController::setUserView(const std::shared_ptr<UserInfoData> &record)
{
    if (!record || !isViewLoaded())
        return;
    auto setIfAny = [this](Row row, const QString &text) {
        if (NSStrUtil::notEmptyOrNull(text))
            setLabelText(row, text);
    };
    setIfAny(Name, record->displayName());
    setLabelText(Sex, record->sex == 1 ? QStringLiteral("男") : record->sex == 2 ? QStringLiteral("女") : QStringLiteral(" "));
    setIfAny(Sign, record->mSign);
    setIfAny(PelmoNo, record->mNo);
    setIfAny(City, record->cityName);
    setBindingRows(*record);
    setIfAny(ShortCode, record->shortCode);
    if (!record->mLogo.isEmpty())
        setAvatar(record->mLogo);
    tableView()->reloadData();
}

// Asks the module to refresh and ignores the body of the answer: the labels are redrawn from
// m_userInfo, so this depends on the module refreshing that same object. A failed refresh leaves
// the rows alone.
void UserInfoViewController::update()
{
    UserModule *module = users();
    if (!module)
        return;
    QPointer<UserInfoViewController> self(this);
    module->updateUserInfo([self](bool success, const QVRResponsePtr &) {
        if (self && success)
            self->setUserView(self->m_userInfo);
    });
}

void UserInfoViewController::setSexText(const QString &text)
{
    setLabelText(Sex, text);
}

// The picker calls this just before its finish callback. The id and the text wait here until that
// callback, set in changeCity, reads them and queues the change; the row already shows the new
// city meanwhile.
void UserInfoViewController::changeCityViewController(ViewController *, int selectId, const QString &selectText)
{
    m_selectCityID = selectId;
    setLabelText(City, selectText);
}

// ------------------------------------------------------------------ table

int UserInfoViewController::numberOfSections(TableView *)
{
    return 4;
}

int UserInfoViewController::numberOfRowsInSection(TableView *, int section)
{
    return section >= 0 && section < 4 ? kSectionRows[section] : 0;
}

// The reverse of indexPathOf: section 2, row 1 gives 1 + 4 + 3 = 8, the city row.
TableViewCell *UserInfoViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    int row = indexPath.row;
    for (int s = 0; s < indexPath.section; ++s)
        row += kSectionRows[s];
    if (row < 0 || row >= RowCount || !m_cells[row])
        return nullptr;
    // The row's own cell, taken back from the pool the table keeps it in.
    tableView->dequeueReusableCell(m_cells[row]->reuseIdentifier());
    return m_cells[row].data();
}

int UserInfoViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    const int base = indexPath == indexPathOf(Avatar) ? 80 : 44;
    return int(base * fontScale());
}

int UserInfoViewController::heightForHeaderInSection(TableView *, int)
{
    return 18;
}

// Taps do nothing until the record is there; changeMobile and changeEmail read it without a test
// of their own and depend on this.
void UserInfoViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    if (!m_userInfo)
        return;
    if (indexPath == indexPathOf(Avatar)) {
        table->deselectRow(indexPath, false);
        if (!m_userInfo->mLogo.isEmpty()) {
            ViewController *viewer =
                ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("KDImageLookViewController"));
            if (!viewer)
                return;
            viewer->setProperty("bigUrl", m_userInfo->mLogo);
            viewer->setProperty("moreLook", m_userInfo->mLogo);
            viewer->setTitle(QStringLiteral("个人头像"));
            QPointer<UserInfoViewController> self(this);
            if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(viewer)) {
                comm->setFinishActionCallback([self](const QVariant &address) {
                    if (self)
                        self->setAvatar(address.toString());
                });
            }
            pushIdentifier(viewer);
        } else {
            changeMlogo();
        }
        return;
    }
    // Indexed by Row, so the order must follow the enum. The null entries are the avatar, handled
    // above, and the QR code row, which the loop handles before it turns to this table; a call
    // through either would be undefined.
    static const std::array<void (UserInfoViewController::*)(), RowCount> actions = {
        nullptr,
        &UserInfoViewController::changeName,
        &UserInfoViewController::changePelmoNo,
        &UserInfoViewController::changeMobile,
        nullptr,
        &UserInfoViewController::changeShortCode,
        &UserInfoViewController::changeEmail,
        &UserInfoViewController::changeSex,
        &UserInfoViewController::changeCity,
        &UserInfoViewController::changeSign,
        &UserInfoViewController::changePassword,
    };
    for (int row = Name; row < RowCount; ++row) {
        if (indexPathOf(Row(row)) != indexPath)
            continue;
        if (row == QRCard)
            pushIdentifier(
                ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("QRCodeViewController")));
        else
            (this->*actions[row])();
    }
    table->deselectRow(indexPath, true);
}

// Takes ownership of the screen: the navigation stack gets it, or it is deleted when there is no
// stack. Null is accepted, so callers can pass on a failed lookup without a test.
void UserInfoViewController::pushIdentifier(ViewController *screen)
{
    if (!screen)
        return;
    if (NavigationController *nav = navigationController())
        nav->pushViewController(screen, true);
    else
        delete screen;
}

// ------------------------------------------------------------------ changes

QString UserInfoViewController::recordText(Row row) const
{
    if (!m_userInfo)
        return labelText(row);
    const UserInfoData &r = *m_userInfo;
    switch (row) {
    case Name: return r.displayName();
    case PelmoNo: return r.mNo;
    case ShortCode: return r.shortCode;
    // Must map the numbers as setUserView does, or the row would change its text when a change
    // settles.
    case Sex: return r.sex == 1 ? QStringLiteral("男") : r.sex == 2 ? QStringLiteral("女") : QStringLiteral(" ");
    case City: return r.cityName;
    case Sign: return r.mSign;
    default: return labelText(row);
    }
}

void UserInfoViewController::sendChange(Row row, const QString &key, const QString &value,
                                        std::function<void(UserInfoData &)> accept)
{
    if (!m_userInfo)
        return;
    m_changes->queued.push_back({row, key, value, std::move(accept)});
    sendNextChange(m_changes, this, m_userInfo);
}

// Works without the screen: the queue and the record are held by shared pointers, and only the
// redraw needs self. Each answer calls it again until the queue is empty, so a refused change does
// not hold up those behind it.
void UserInfoViewController::sendNextChange(const std::shared_ptr<Changes> &changes,
                                             QPointer<UserInfoViewController> self,
                                             const std::shared_ptr<UserInfoData> &record)
{
    UserModule *module = users();
    if (!module || changes->sending || changes->queued.empty())
        return;
    // Two changes on their way at once may reach the server in either order.
    changes->sending = true;
    // A copy, because the answer pops the front of the queue and still uses the change afterwards.
    const Changes::Change change = changes->queued.front();
    module->changeUserInfo(
        [change](const std::shared_ptr<ServiceParam> &param) { param->put(change.key, change.value); },
        [changes, self, record, change](bool success, const QVRResponsePtr &response) {
            // Both steps come before changeSettled, which scans the queue for later changes and
            // must not find this one. sending also has to be false before the next call, which
            // would otherwise return at once.
            changes->sending = false;
            changes->queued.pop_front();
            // The record is the user module's: a fresh screen shows what the
            // server took, also before (or without) the reload.
            if (success && record && change.accept)
                change.accept(*record);
            if (self)
                self->changeSettled(change.row, success, response);
            sendNextChange(changes, self, record);
        });
}

// Say the signature is changed to A, then to B while A is on its way. If A is taken, its answer
// finds B queued and leaves the row at B; if B is then refused, the row goes back to A, which
// accept had put into the record.
void UserInfoViewController::changeSettled(Row row, bool success, const QVRResponsePtr &response)
{
    const auto showRecord = [this, row] {
        for (const Changes::Change &later : m_changes->queued) {
            if (later.row == row)
                return;  // the row shows the change still to come
        }
        setLabelText(row, recordText(row));
    };
    // Done for success and failure alike: after a refusal it puts the recorded value back in place
    // of one shown early.
    showRecord();
    // No answer: the server may have taken the change all the same. The
    // user module shows the server's reason; a lost connection has none.
    if (success || !std::dynamic_pointer_cast<QVRNetErrorModel>(response))
        return;
    if (AccountScreenSupport::failureMessage(response).isEmpty())
        AccountScreenSupport::toast(this, NetErrorHandle::kConnectionText);
    // Reads the record afresh, since it is unknown whether the change got through. The queue is
    // checked again when that answer comes. showRecord holds a bare this, so self has to be tested
    // before it is called.
    if (UserModule *module = users()) {
        QPointer<UserInfoViewController> self(this);
        module->updateUserInfo([self, showRecord](bool ok, const QVRResponsePtr &) {
            if (self && ok)
                showRecord();
        });
    }
}

// Opens an editor for one line of text and gives it its texts and pattern as properties, by name.
// A screen without the callback protocol could not return a value and is deleted; a failed lookup
// takes the same way out, as both the cast and the delete accept null.
void UserInfoViewController::openLineEditor(const QString &identifier, Row row, const QString &pattern,
                                            const QString &error, const QString &empty, const QString &key)
{
    ViewController *editor = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(editor);
    if (!comm) {
        delete editor;
        return;
    }
    editor->setProperty("string", labelText(row));
    editor->setProperty("regexstring", pattern);
    editor->setProperty("errorstring", error);
    editor->setProperty("emptyString", empty);
    editor->setTitle(QString::fromUtf8(kRows[row].caption));
    QPointer<UserInfoViewController> self(this);
    // The accept function knows two fields, mName for the name row and mNo for anything else, so
    // another row needs its own branch before it can use this editor.
    comm->setFinishActionCallback([self, key, row](const QVariant &value) {
        if (!self)
            return;
        const QString text = value.toString();
        // Shown only once the server took it.
        self->sendChange(row, key, text, [row, text](UserInfoData &record) {
            (row == Name ? record.mName : record.mNo) = text;
        });
    });
    pushIdentifier(editor);
}

void UserInfoViewController::changeName()
{
    openLineEditor(QStringLiteral("ChangeViewController"), Name, kNameRegex, kNameError, kNameEmpty,
                   QStringLiteral("mName"));
}

void UserInfoViewController::changePelmoNo()
{
    openLineEditor(QStringLiteral("ChangePelmoViewController"), PelmoNo, kPelmoNoRegex, ProfileFieldRules::kPelmoNoError,
                   kPelmoNoEmpty, QStringLiteral("mNo"));
}

void UserInfoViewController::changeShortCode()
{
    ViewController *editor =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ChangeShortCodeViewController"));
    auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(editor);
    if (!comm) {
        delete editor;
        return;
    }
    editor->setProperty("shortCode", labelText(ShortCode));
    QPointer<UserInfoViewController> self(this);
    comm->setFinishActionCallback([self](const QVariant &value) {
        if (!self)
            return;
        const QString text = value.toString();
        // Shown before the server answers, unlike the name; if the change is refused,
        // changeSettled brings back the recorded code.
        self->setLabelText(ShortCode, text);
        self->sendChange(ShortCode, QStringLiteral("shortCode"), text,
                         [text](UserInfoData &record) { record.shortCode = text; });
    });
    pushIdentifier(editor);
}

void UserInfoViewController::changeSign()
{
    ViewController *editor =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ChangeSignViewController"));
    auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(editor);
    if (!comm) {
        delete editor;
        return;
    }
    editor->setProperty("sign", labelText(Sign));
    QPointer<UserInfoViewController> self(this);
    comm->setFinishActionCallback([self](const QVariant &value) {
        if (!self)
            return;
        const QString text = value.toString();
        self->setLabelText(Sign, text);
        self->sendChange(Sign, QStringLiteral("mSign"), text, [text](UserInfoData &record) { record.mSign = text; });
    });
    pushIdentifier(editor);
}

void UserInfoViewController::changeSex()
{
    auto *picker = new ChangeSexViewController();
    picker->controller = this;
    picker->sex = labelText(Sex);
    QPointer<UserInfoViewController> self(this);
    picker->setFinishActionCallback([self](const QVariant &value) {
        if (!self)
            return;
        const int sex = value.toInt();
        self->setSexText(sex == 1 ? QStringLiteral("男") : QStringLiteral("女"));
        self->sendChange(Sex, QStringLiteral("sex"), QString::number(sex),
                         [sex](UserInfoData &record) { record.sex = quint64(sex); });
    });
    pushIdentifier(picker);
}

// The picker is presented in a navigation stack of its own, which it dismisses when done.
// shouldInputDetailAddress keeps its default of false, so choosing a city ends the picker and no
// street is asked for.
void UserInfoViewController::changeCity()
{
    ViewController *provinces =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ChangeProvinceViewController"));
    auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(provinces);
    if (!comm) {
        delete provinces;
        return;
    }
    provinces->setProperty("delegate", QVariant::fromValue<QObject *>(this));
    QPointer<UserInfoViewController> self(this);
    // The picker tells the delegate first, so the id and text are set before this runs.
    comm->setFinishActionCallback([self](const QVariant &) {
        if (!self)
            return;
        // Copied now, because another pick may overwrite m_selectCityID and the label before the
        // server answers this one. Only the id is sent; the text, such as "广东深圳", goes into the
        // record as cityName.
        const int cityId = self->m_selectCityID;
        const QString text = self->labelText(City);
        self->sendChange(City, QStringLiteral("cityId"), QString::number(cityId), [cityId, text](UserInfoData &record) {
            record.cityId = cityId;
            record.cityName = text;
        });
    });
    presentViewController(new BaseNavViewController(provinces), true);
}

void UserInfoViewController::changeMobile()
{
    const bool unbound = m_userInfo->mobileStatus == 2;
    ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(
        unbound ? QStringLiteral("BindMobileHaveNoViewController") : QStringLiteral("BindMobieHaveAlreadyViewController"));
    // The number itself, never the "未绑定" the row may show.
    if (next && !unbound)
        next->setProperty("phoneNumber", m_userInfo->mobile);
    pushIdentifier(next);
}

void UserInfoViewController::changeEmail()
{
    pushIdentifier(ControllerManager::instantiateViewControllerWithIdentifier(
        m_userInfo->emailStatus == 1 ? QStringLiteral("BindEmailHaveAlreadViewController")
                                     : QStringLiteral("BindEmailHaveNoViewController")));
}

void UserInfoViewController::changePassword()
{
    ViewController *screen =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ChangePasswordViewController"));
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(screen)) {
        QPointer<UserInfoViewController> self(this);
        comm->setFinishActionCallback([self](const QVariant &) {
            if (self && self->navigationController())
                self->navigationController()->popToRootViewController(true);
        });
    }
    pushIdentifier(screen);
}

// ------------------------------------------------------------------ avatar

void UserInfoViewController::changeMlogo()
{
    auto tool = std::make_shared<SelectSingleImageEditedTool>();
    QPointer<UserInfoViewController> self(this);
    // An invalid or null result ends the flow here, with no upload and the avatar unchanged.
    tool->operate(this, {}, [self](const QVariant &result) {
        if (self && result.isValid() && !result.isNull())
            self->uploadAvatar(result);
    });
}

// Runs in two steps: the upload yields an address, then that address is sent as mLogo. The picture
// changes only when both succeed, so a failure at either step leaves the old one in place.
void UserInfoViewController::uploadAvatar(const QVariant &pickedPhoto)
{
    auto upload = FileTransferRegistration::uploadModule();
    if (!upload) {
        Log::warning(QStringLiteral("profile: no upload module for the avatar"));
        return;
    }
    ProgressHUD::showHUDAddedTo(this, true);
    QPointer<UserInfoViewController> self(this);
    upload->uploadUnknownFile(
        pickedPhoto, ServiceParam::param(310), 10,
        [self](bool success, const PelmoFileModelPtr &file, const QVRResponsePtr &response) {
            if (!self)
                return;
            // Hidden before the result is looked at, so that none of the early returns below
            // leaves the indicator on screen.
            ProgressHUD::hideAllHUDsForView(self, true);
            // A file without an address would clear the avatar: no change.
            if (!success || !file || file->url.isEmpty()) {
                const QString message = AccountScreenSupport::failureMessage(response);
                if (!message.isEmpty())
                    AccountScreenSupport::toast(self, message);
                return;
            }
            UserModule *module = users();
            if (!module)
                return;
            const QString url = file->url;
            module->changeUserInfo(
                [url](const std::shared_ptr<ServiceParam> &param) { param->put(QStringLiteral("mLogo"), url); },
                [self, url](bool ok, const QVRResponsePtr &) {
                    if (!ok || !self)
                        return;
                    self->setAvatar(url);
                    PelmoMainModule *hub = PelmoMainModule::mainModule();
                    // The hub and its operation are both optional, so each is tested before the
                    // call.
                    if (hub && hub->operations().updateJRMFIconForced)
                        hub->operations().updateJRMFIconForced(true);
                });
        });
}
