/*
 * Shows a person's profile: a header with name, sex, role badge and buttons, a table of his
 * fields, and a menu by which administrators change his role or remove him. viewDidLoad() shows
 * the record from the local store first and then requests the server's; both go through setData(),
 * which refills header and table by update() and then decides on the menu button. Network answers
 * hold the screen through a QPointer, since it can be closed before they arrive. The header's
 * layout is redone whenever the header is resized, from base positions that buildHeader() stores.
 * Changes to this person announced elsewhere make the screen read his friend state and record
 * again.
 */
#include "ContactInfoViewController.h"

#include "ContactPhoneActions.h"
#include "ContactRowSupport.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Foundation/NSStrUtil.h"
#include "Image/CacheImageView.h"
#include "Network/QVRNetworkResponseParserProtocol.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/Account/Screens/AccountScreenSupport.h"
#include "Profession/Contact/ContactModule.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Profession/Public/PublicImages.h"
#include "UIKit/QVRFewImageShowTool.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/SettingColor.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "component/control/attach/QVRShowFileCells.h"

#include "foundation/Log.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"
#include "ui/TableViewCell.h"
#include "utils/ChosenFontScale.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

// Ties a field key to the cell's identifier, its caption and the number in the value label's
// object name. The pictures of the "fileList" row carry names of their own, set in cellForRow().
struct RowLook {
    const char *key;
    const char *cell;
    const char *caption;
    int tag;
};

const RowLook kRowLooks[] = {
    {"lab", "cellLabel", "标签", 201},          {"departmentName", "cellDepartment", "部门", 202},
    {"mobile", "cellPhone", "手机", 203},       {"short_code", "cellMail", "短号", 204},
    {"mSign", "cellSign", "个性签名", 205},     {"fileList", "cellDynamic", "同事圈", 0},
};

// Null for a key without an entry, for which cellForRow() makes no cell.
const RowLook *lookOf(const QString &key)
{
    for (const RowLook &look : kRowLooks)
        if (key == QLatin1String(look.key))
            return &look;
    return nullptr;
}

struct Badge {
    const char *text;
    int color;
};

// Role badge by role_id; 1 and unknown roles show none.
const Badge *badgeOf(quint64 role)
{
    static const Badge badges[] = {{"部门管理员", 0x96C930}, {"超级管理员", 0x65AFF2}, {"企业管理员", 0xE6BF64}};
    // The range is checked before the subtraction, so the index stays within 0 to 2: role 3 takes
    // the second badge, while 0, 1 or 5 give null.
    return role >= 2 && role <= 4 ? &badges[role - 2] : nullptr;
}

QString tagName(int tag)
{
    return QStringLiteral("view%1").arg(tag);
}

PelmoMainModule *infoHub()
{
    return ContactRowSupport::hub();
}

}  // namespace

ContactInfoViewController::ContactInfoViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setScreenIdentifier(kIdentifier);
}

ContactInfoViewController::~ContactInfoViewController() = default;

QVRShortcutsPupopViewController *ContactInfoViewController::pupopView() const
{
    return m_pupopView.data();
}

Button *ContactInfoViewController::sendButton() const
{
    return m_button.data();
}

Button *ContactInfoViewController::addFriendButton() const
{
    return m_btnAddFriend.data();
}

// The number in each pair is the role_id the entry asks for, with 0 standing for removal. A viewer
// of role 2 can only switch a colleague between 1 and 2; roles 3 and 4 share one set of entries.
// For viewer 3 and colleague 4 these are removal, 2 and 1. An empty list means no menu at all,
// which showMenuButton() relies on.
QList<QPair<QString, int>> ContactInfoViewController::menuEntries(int viewerRole, int colleagueRole)
{
    const QPair<QString, int> remove{QStringLiteral("移出公司"), 0};
    const QPair<QString, int> setDept{QStringLiteral("设为部门管理员"), 2};
    const QPair<QString, int> unsetDept{QStringLiteral("取消部门管理员"), 1};
    if (viewerRole == 2) {
        if (colleagueRole == 1)
            return {setDept};
        if (colleagueRole == 2)
            return {unsetDept};
        return {};
    }
    if (viewerRole != 3 && viewerRole != 4)
        return {};
    switch (colleagueRole) {
    case 1:
        return {remove, setDept, {QStringLiteral("设为企业管理员"), 4}};
    case 2:
        return {remove, unsetDept, {QStringLiteral("设为企业管理员"), 4}};
    case 3:
        return {remove};
    case 4:
        return {remove, setDept, {QStringLiteral("取消企业管理员"), 1}};
    default:
        return {};
    }
}

// Translates a wanted role_id into the request's "status" text: 2 becomes "4", 1 becomes "5" and 4
// becomes "6". Others, 0 and 3 among them, give an empty text, on which manageRole() sends
// nothing.
QString ContactInfoViewController::roleStatus(int newRole)
{
    switch (newRole) {
    case 2:
        return QStringLiteral("4");
    case 1:
        return QStringLiteral("5");
    case 4:
        return QStringLiteral("6");
    default:
        return QString();
    }
}

QString ContactInfoViewController::screenCoId() const
{
    return UIViewControllerPelmo::coId(this);
}

void ContactInfoViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    tableView()->setSeparatorColor(SettingColor::colorWithIntegerValue(0xE1E1E1));
    tableView()->setBackgroundColor(SettingColor::colorWithIntegerValue(0xF8F8F8));
    // The header has to exist before readFriendState() and the lines after it, which use its
    // buttons without a null check.
    buildHeader();

    const QString me = PelmoMainModuleProtocol::currentMid();
    const QString coId = screenCoId();
    PelmoMainModule *h = infoHub();
    readFriendState();
    if (m_friendMid == me) {
        m_button->hide();
    } else if (h && h->loginUser() && h->loginUser()->joinStatus == 1) {
        // Shown once the colleague's role gives the menu an entry.
        m_menuAllowed = h->userRoleId(coId) >= 2;
    }

    // Starts from an empty record, so the page can be filled even when the local store does not
    // know this person. The mid is then put in by hand, because the administrator requests send
    // m_data->mid.
    auto record = std::make_shared<ContactEmployeeData>();
    if (const auto stored = ContactData::getContact(m_friendMid, coId))
        record->copyData(*stored);
    if (record->mid.isEmpty())
        record->mid = m_friendMid;
    setData(record);
    loadDetail();
    setTitle(QStringLiteral("详细资料"));
    using Kind = PelmoRecordChange::Kind;
    QPointer<ContactInfoViewController> self(this);
    // Created last, when the header and a first record are there for its handler to work on. A
    // change with an empty id counts as meant for everybody and passes the filter; one with an id
    // passes when it is this person's.
    m_follower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<Kind>{Kind::Member, Kind::Friend},
        [self](Kind, const QString &id) { return self && (id.isEmpty() || id == self->m_friendMid); },
        [self] {
            if (!self)
                return;
            self->readFriendState();
            self->loadDetail();
        });
}

// Looks for a friend row with status 1 in the local database and adapts the add button to the
// result. Without a database the former answer stands. The button is hidden on one's own profile;
// for others it is shown or hidden only when the logged-in user's joinStatus is 1.
void ContactInfoViewController::readFriendState()
{
    const QString me = PelmoMainModuleProtocol::currentMid();
    PelmoMainModule *h = infoHub();
    if (h && h->dbModule())
        m_isFriend = h->dbModule()->searchSingle<FriendContactData>(QVRDBWhere(
                         QStringLiteral("userMid=? and mid=? and status=?"), {me, m_friendMid, 1}))
                     != nullptr;
    if (m_friendMid == me)
        m_btnAddFriend->hide();
    else if (h && h->loginUser() && h->loginUser()->joinStatus == 1)
        m_btnAddFriend->setVisible(!m_isFriend);
    // The number of sections depends on m_isFriend, so the table has to ask again. On the first
    // call there is no record yet, and setData() does the reload later.
    if (m_data)
        tableView()->reloadData();
}

void ContactInfoViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    const QList<ViewController *> stack = nav->viewControllers();
    const qsizetype i = stack.indexOf(this);
    // Looks at the screen directly below this one. With the stack [TalkViewController, this] the
    // index is 1 and entry 0 is read; as the lowest screen, or outside the stack, the index gives
    // -1 or -2 and m_fromTalk keeps its value. sendMessage() uses the result.
    if (i - 1 >= 0 && i - 1 < stack.size())
        m_fromTalk = stack.at(i - 1)->screenIdentifier() == QLatin1String("TalkViewController");
}

// Builds the header once at the chosen font size. The positions set here suit a short name without
// a badge; placeFirstLine() and placeButtons() correct them for the real text and width.
void ContactInfoViewController::buildHeader()
{
    auto *header = new QWidget();
    header->setObjectName(QStringLiteral("header"));
    // The name, number and detail lines grow with the chosen size, and the
    // header and its buttons move down by as much.
    QFont nameFont = UIStyle::font(17);
    nameFont.setPointSize(17);
    const int nameHeight = ChosenFontScale::grown(24, nameFont);
    const int detailHeight = ChosenFontScale::grown(26, 17);
    // The number's line is at least its font's whole line, so that its
    // descenders are not cut; the room above the buttons takes it.
    const int numberHeight = qMax(ChosenFontScale::grown(20, 17), QFontMetrics(ChosenFontScale::font(17)).height());
    // The bottom edge of the detail button, added up from the top: with heights of 24, 20 and 26
    // it is 15+24+5+20+3+26 = 93.
    const int detailBottom = 15 + nameHeight + 5 + numberHeight + 3 + detailHeight;
    // The buttons' designed top is 100 and has to stay 2 points clear of the detail button. A
    // bottom edge of 93 gives -5, so without text growth nothing moves; a number line of 30 makes
    // it 103, and the buttons and the header's end move down by 5.
    const int grown = qMax((nameHeight - 24) + (ChosenFontScale::grown(20, 17) - 20) + (detailHeight - 26),
                           detailBottom + 2 - 100);
    // These three are the base for a name on one line without a badge below it. placeFirstLine()
    // adds its offset to them each time, so they must not be changed afterwards.
    m_headerHeight = 150 + grown;
    m_buttonsTop = 100 + grown;
    // placeFirstLine() takes the 5 points and the name's top off again to get the name's line
    // height, so the gap has to be the same in both places.
    m_numberTop = 15 + nameHeight + 5;
    header->setFixedHeight(m_headerHeight);
    m_mLogo = new ImageView(header);
    m_mLogo->setObjectName(QStringLiteral("mLogo"));
    m_mLogo->setGeometry(15, 15, 60, 60);
    m_mLogo->setCornerRadius(3);
    m_mLogo->setContentMode(ImageView::ContentMode::AspectFill);
    m_mLogo->setImage(publicImage(QStringLiteral("people")));
    auto *logoTap = new Button(header);
    // update() finds this button by its object name and enables it once the record has a logo;
    // until then a tap does nothing.
    logoTap->setObjectName(QStringLiteral("mLogoTap"));
    logoTap->setGeometry(m_mLogo->geometry());
    logoTap->setEnabled(false);
    logoTap->setAction([this] { lookImageAction(); });
    m_mName = new Label(header);
    m_mName->setObjectName(QStringLiteral("mName"));
    m_mName->setGeometry(88, 15, 150, nameHeight);
    m_mName->setTextFont(ChosenFontScale::scaled(nameFont));
    m_sex = new Label(header);
    m_sex->setObjectName(QStringLiteral("sex"));
    m_sex->setGeometry(240, 15, 24, 24);
    m_roleId = new Label(header);
    m_roleId->setObjectName(QStringLiteral("roleId"));
    m_roleId->setGeometry(266, 18, 84, 20);
    m_roleId->setTextAlignment(Qt::AlignCenter);
    m_roleId->setTextColor(Qt::white);
    m_roleId->hide();
    // Resizes are watched from here on, while the number line and the buttons do not exist yet.
    // placeFirstLine() and placeButtons() return early as long as one of the views they need is
    // missing.
    header->installEventFilter(this);
    m_mNo = new Label(header);
    m_mNo->setObjectName(QStringLiteral("mNo"));
    m_mNo->setGeometry(88, m_numberTop, 250, numberHeight);
    m_mNo->setTextColor(QColor(0x88, 0x88, 0x88));
    m_detailButton = new Button(QStringLiteral("详细资料 >"), header);
    m_detailButton->setObjectName(QStringLiteral("detailButton"));
    m_detailButton->setGeometry(88, m_mNo->geometry().bottom() + 3, 200, detailHeight);
    m_detailButton->setContentAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_detailButton->setContentEdgeInsets(QMargins());
    m_detailButton->setTitleColor(QColor(0x3A, 0x8E, 0xE6));
    m_detailButton->setAction([this] { tapAction(); });
    m_button = new Button(QStringLiteral("发消息"), header);
    m_button->setObjectName(QStringLiteral("button"));
    m_button->setGeometry(15, m_buttonsTop, 165, 38);
    m_button->setBackgroundColor(QColor(0x3A, 0x8E, 0xE6));
    m_button->setTitleColor(Qt::white);
    m_button->setCornerRadius(3);
    m_button->setAction([this] { sendMessage(); });
    m_btnAddFriend = new Button(QStringLiteral("加为好友"), header);
    m_btnAddFriend->setObjectName(QStringLiteral("btnAddFriend"));
    m_btnAddFriend->setGeometry(195, m_buttonsTop, 165, 38);
    m_btnAddFriend->setBackgroundColor(QColor(0xFF, 0xFF, 0xFF));
    m_btnAddFriend->setBorder(QColor(0xD0, 0xD0, 0xD0), 1);
    m_btnAddFriend->setCornerRadius(3);
    m_btnAddFriend->setAction([this] { btnAddFriendAction(); });
    tableView()->setTableHeaderView(header);
}

void ContactInfoViewController::setData(const std::shared_ptr<ContactEmployeeData> &record)
{
    m_data = record;
    // The labels are kept apart from the record, so applyLabels() can show a new choice before the
    // server has accepted it and return to the record's own if it is refused.
    m_labels = record ? record->labels() : FriendLabelList();
    update();
    showMenuButton();
}

// Works from the current roles, so it has to run again after each change of the record's role.
// Without a main module the viewer counts as 1, and without a record the colleague as 0; both give
// an empty menu and no button.
void ContactInfoViewController::showMenuButton()
{
    PelmoMainModule *h = infoHub();
    const int viewer = h ? h->userRoleId(screenCoId()) : 1;
    const int colleague = m_data ? int(m_data->role_idValue()) : 0;
    // A button whose menu would be empty is not shown.
    const bool shown = m_menuAllowed && !menuEntries(viewer, colleague).isEmpty();
    // The button is touched when its state changes, not on each refresh of the record.
    if (shown == m_menuButton)
        return;
    m_menuButton = shown;
    if (shown)
        UIViewControllerPelmo::setRightBtnImage(this, AttachImages::image(QStringLiteral("title_btn_menu_normal")),
                                              [this] { btDetailViewClick(); });
    else
        navigationItem()->setRightBarButtonItem(nullptr);
    // An open menu would otherwise stay on screen without the button that closes it.
    if (!shown && m_pupopView)
        m_pupopView->hide();
}

// Requests this person's record for the screen's company. A failure has no handler: the page keeps
// showing what it had, from the store or an earlier answer.
void ContactInfoViewController::loadDetail()
{
    PelmoMainModule *h = infoHub();
    const auto network = h ? h->networkModule() : nullptr;
    if (!network)
        return;
    auto param = ServiceParam::param(kDetailRequest, screenCoId());
    param->put(QStringLiteral("memberId"), m_friendMid);
    QPointer<ContactInfoViewController> self(this);
    auto request = network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            auto fresh = std::dynamic_pointer_cast<ContactEmployeeData>(
                response->getSingleObject(&ContactEmployeeData::staticMetaObject));
            if (!self || !fresh)
                return;
            // The colleague row of the store follows the server's record.
            if (!fresh->storedCoId().isEmpty() || !self->screenCoId().isEmpty()) {
                // The row is stored for the logged-in member under the record's own company id, or
                // the screen's if the record has none. With neither, storing is skipped, but the
                // page is still filled.
                auto row = std::make_shared<CompanyContactData>();
                row->copyData(*fresh);
                if (row->storedCoId().isEmpty())
                    row->setCoId(self->screenCoId());
                row->setUserMid(PelmoMainModuleProtocol::currentMid());
                row->updateToStorage();
            }
            self->setData(fresh);
        },
        {});
    UIViewControllerPelmo::setRequest(this, request);
}

// Places name, sex and badge, then moves what follows down by the height they need beyond one
// line. It measures the label texts and reads the badge's hidden flag, so update() has to set
// these first. The badge stands beside the name or on a line below it, and a name with the line to
// itself may wrap to two. Positions are computed from the stored base values, not from the current
// ones, so repeated calls do not add up.
void ContactInfoViewController::placeFirstLine()
{
    if (!m_roleId || !m_sex || !m_mName || !m_mNo || !m_detailButton || !m_button || !m_btnAddFriend)
        return;
    QWidget *header = m_roleId->parentWidget();
    // The right edge for the first line, 10 points inside the header: 365 on a width of 375. The
    // screen's width stands in while the header has none.
    const int right = (header && header->width() > 0 ? header->width() : QVRScreen::width()) - 10;
    // Without a tag (or with the tag below) the sex sits at 240 and the name
    // has 150 points before it; a longer name pushes the sex along up to the
    // row's end, and wraps only where the line holds no more.
    int sexLeft = qMin(240, right - 24);
    const int nameBeside = sexLeft - 2 - m_mName->x();
    // The name's designed line box (at the chosen size).
    const int nameLine = m_numberTop - 5 - m_mName->y();
    // Back to one line first, so that the size hints below give the unwrapped width even if an
    // earlier pass had wrapped the name.
    m_mName->setNumberOfLines(1);
    bool lineOfItsOwn = true;
    bool tagBelow = false;
    int tagWidth = 0;
    int tagHeight = 0;
    if (!m_roleId->isHidden()) {
        // A tag too wide for the line at the chosen size takes room from the
        // name instead of running past the edge, and a narrower window (the
        // phone turned) moves it in again; where the name would not show
        // whole beside it, the tag takes a line of its own under the name.
        tagWidth = m_roleId->sizeHint().width() + 10;
        tagHeight = ChosenFontScale::grown(20, 17.0);
        // The tag keeps its place while the name fits before it; a longer
        // name pushes it along, up to the row's end.
        const int lastTagLeft = right - tagWidth;
        const int designedTagLeft = qMin(266, lastTagLeft);
        // The 28 points hold the sex's 24 with 2 on either side. With a badge 84 wide and a right
        // edge of 365, a name of 120 leaves it at 266, a name of 160 pushes it to 276, and one of
        // 200 would need 316 but stops at 281, leaving the name 165.
        const int tagLeft = qBound(designedTagLeft, m_mName->x() + m_mName->sizeHint().width() + 28, lastTagLeft);
        const int nameRoom = tagLeft - 28 - m_mName->x();
        // At the standard size the tag stays beside while the name keeps at
        // least its designed room there, the name giving way only at the
        // row's end; at a grown size a name that does not show whole beside
        // the tag gets the line to itself.
        const bool designedLine =
            ChosenFontScale::factor() <= 1.0 && designedTagLeft - 28 - m_mName->x() >= nameBeside;
        // For that name of 200 the badge stays beside it at the standard size, since the designed
        // place leaves the name its 150 points. At a larger size the badge goes below.
        if (m_mName->sizeHint().width() <= nameRoom || designedLine) {
            m_roleId->setGeometry(tagLeft, 18, tagWidth, tagHeight);
            sexLeft = tagLeft - 26;
            lineOfItsOwn = false;
        } else {
            tagBelow = true;
        }
    }
    if (lineOfItsOwn)
        sexLeft = qBound(sexLeft, m_mName->x() + m_mName->sizeHint().width() + 2, right - 24);
    m_sex->move(sexLeft, m_sex->y());
    // With a right edge of 365 and no badge, a name of 200 moves the sex to 290 and keeps its full
    // width; one of 300 stops the sex at 341, gets 251 and has to wrap.
    const int nameWidth = sexLeft - 2 - m_mName->x();
    // A name longer than a line of its own goes on over a second line (the
    // sex staying beside the first), and what follows moves down by it.
    int nameHeight = nameLine;
    if (lineOfItsOwn && m_mName->sizeHint().width() > nameWidth) {
        m_mName->setNumberOfLines(2);
        nameHeight = qMax(nameLine + m_mName->fontMetrics().lineSpacing(), m_mName->heightForWidth(nameWidth));
    }
    m_mName->resize(nameWidth, nameHeight);
    // Zero for a name on one line. A badge below adds its height and 4 points: with a badge 20
    // high the number line moves from 44 to 68.
    int below = nameHeight - nameLine;
    if (tagBelow) {
        m_roleId->setGeometry(m_mName->x(), m_mName->geometry().bottom() + 4, tagWidth, tagHeight);
        below += tagHeight + 4;
    }
    // What follows the first line moves down by the name's second line and
    // the tag's line.
    m_mNo->move(m_mNo->x(), m_numberTop + below);
    m_detailButton->move(m_detailButton->x(), m_mNo->geometry().bottom() + 3);
    m_button->move(m_button->x(), m_buttonsTop + below);
    m_btnAddFriend->move(m_btnAddFriend->x(), m_buttonsTop + below);
    // Changing the height sends a resize, which comes back here through eventFilter(). The second
    // pass finds the height already right and stops; without this comparison the calls would have
    // no such end.
    if (header && header->height() != m_headerHeight + below) {
        header->setFixedHeight(m_headerHeight + below);
        // While buildHeader() is still at work the table does not have this header yet, and it is
        // handed over at the end there.
        if (tableView()->tableHeaderView() == header)
            tableView()->setTableHeaderView(header);
    }
}

void ContactInfoViewController::placeButtons()
{
    if (!m_button || !m_btnAddFriend)
        return;
    // Two halves of the header's width, 15 points at the sides and between:
    // 165 points each on a 375-wide window.
    const QWidget *header = m_button->parentWidget();
    const int width = header && header->width() > 0 ? header->width() : QVRScreen::width();
    // Rounding leaves an odd point in the middle gap: a width of 376 gives two halves of 165 with
    // the second at 196. Height and vertical position are kept, since placeFirstLine() sets those.
    const int half = qMax(0, (width - 3 * kButtonMargin) / 2);
    m_button->setGeometry(kButtonMargin, m_button->y(), half, m_button->height());
    m_btnAddFriend->setGeometry(width - kButtonMargin - half, m_btnAddFriend->y(), half, m_btnAddFriend->height());
}

bool ContactInfoViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The header has no member of its own and is recognised as the badge's parent. The event is
    // passed on to the base class in either case.
    if (m_roleId && watched == m_roleId->parentWidget() && event->type() == QEvent::Resize) {
        placeFirstLine();
        placeButtons();
    }
    return BaseTableViewController::eventFilter(watched, event);
}

// Fills header and rows from m_data; without a record or a header it does nothing. Inside this
// class a call to update() means this method and not QWidget's repaint. An empty name or number
// leaves the label's former text standing.
void ContactInfoViewController::update()
{
    if (!m_data || !m_mName)
        return;
    const ContactEmployeeData &d = *m_data;
    if (NSStrUtil::notEmptyOrNull(d.displayName()))
        m_mName->setText(d.displayName());
    if (const Badge *badge = badgeOf(d.role_idValue())) {
        m_roleId->setText(QString::fromUtf8(badge->text));
        // The colour is written as six hexadecimal digits padded with zeros, as a style sheet
        // needs: 0x96C930 becomes #96c930.
        m_roleId->setStyleSheet(QStringLiteral("background-color:#%1;color:white;border-radius:1px;")
                                    .arg(badge->color, 6, 16, QLatin1Char('0')));
        m_roleId->show();
    } else {
        m_roleId->hide();
    }
    // Runs after the name and the badge have been set, because it measures both, and a hidden
    // badge gives its room to the name.
    placeFirstLine();
    const quint64 sex = d.sexValue();
    if (sex == 1 || sex == 2) {
        m_sex->setText(sex == 1 ? QStringLiteral("♂") : QStringLiteral("♀"));
        m_sex->setTextColor(sex == 1 ? QColor(0x3A, 0x8E, 0xE6) : QColor(0xF0, 0x62, 0x92));
    }
    if (NSStrUtil::notEmptyOrNull(d.mNoValue()))
        m_mNo->setText(QStringLiteral("佩莫号:%1").arg(d.mNoValue()));
    const QString logo = d.mLogoValue();
    auto *tap = findChild<Button *>(QStringLiteral("mLogoTap"));
    if (NSStrUtil::notEmptyOrNull(logo)) {
        CacheImageView::setImageWithURL(m_mLogo, logo + QStringLiteral("&th=4"), publicImage(QStringLiteral("people")));
        if (tap)
            tap->setEnabled(true);
    } else {
        // A picture still loading for an earlier logo would otherwise arrive later and replace the
        // placeholder.
        CacheImageView::cancelCurrentImageLoad(m_mLogo);
        m_mLogo->setImage(publicImage(QStringLiteral("people")));
    }
    // The rows are kept until the next update(), so the table's count, heights and cells all work
    // from the same list.
    m_rows = d.detailedInformationCount(m_friendMid);
    tableView()->reloadData();
}

// Each entry is a map whose first key names the field. A row outside the list gives an empty key,
// which matches no row look and no case in the table methods.
QString ContactInfoViewController::rowKey(int row) const
{
    const QVariantMap entry = m_rows.value(row).toMap();
    return entry.isEmpty() ? QString() : entry.firstKey();
}

QString ContactInfoViewController::departmentPath() const
{
    PelmoMainModule *h = infoHub();
    if (!m_data || !h || !h->dbModule())
        return QString();
    const auto depart = h->dbModule()->searchSingle<DepartmentData>(
        QVRDBWhere(QStringLiteral("userMid=? and departmentId=?"),
                   {PelmoMainModuleProtocol::currentMid(), m_data->departmentIdValue()}));
    return depart ? depart->fullDepartPath() : QString();
}

// ------------------------------------------------------------------ table

int ContactInfoViewController::numberOfSections(TableView *)
{
    // The second section is a single row leading to the friend's own page, and exists for friends
    // only.
    return m_isFriend ? 2 : 1;
}

int ContactInfoViewController::numberOfRowsInSection(TableView *, int section)
{
    if (section == 0)
        return int(m_rows.size());
    return section == 1 && m_isFriend ? 1 : 0;
}

TableViewCell *ContactInfoViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    if (indexPath.section == 1) {
        auto *cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("cellFriend"));
        cell->setObjectName(QStringLiteral("cellFriend"));
        cell->textLabel()->setText(QStringLiteral("好友资料"));
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    const QString key = rowKey(indexPath.row);
    const RowLook *look = lookOf(key);
    if (!look || !m_data)
        return nullptr;
    table->dequeueReusableCell(QString::fromLatin1(look->cell));
    auto *cell = new TableViewCell(TableViewCell::CellStyle::Value1, QString::fromLatin1(look->cell));
    cell->setObjectName(QString::fromLatin1(look->cell));
    cell->textLabel()->setText(QString::fromUtf8(look->caption));
    Label *value = cell->detailTextLabel();
    value->setObjectName(tagName(look->tag));
    const ContactEmployeeData &d = *m_data;
    if (key == QLatin1String("lab")) {
        QStringList titles;
        // Reads m_labels and not the record, so a new choice shows before the server has answered.
        // Labels without a title are left out; two titled A and B give "A、B".
        for (const FriendLabelDataPtr &label : m_labels)
            if (label && !label->title.isEmpty())
                titles << label->title;
        value->setText(titles.join(QStringLiteral("、")));
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    } else if (key == QLatin1String("departmentName")) {
        value->setText(departmentPath());
    } else if (key == QLatin1String("mobile") || key == QLatin1String("short_code")) {
        const bool mobile = key == QLatin1String("mobile");
        value->setText(mobile ? d.mobileValue() : d.short_code);
        // The same tag names the button and tells callBackAction() which of the record's numbers
        // to use.
        const int tag = mobile ? kMobileTag : kShortCodeTag;
        auto *call = new Button(QStringLiteral("☎"));
        call->setObjectName(QStringLiteral("call%1").arg(tag));
        call->setFixedSize(36, 36);
        call->setTitleColor(QColor(0x3A, 0x8E, 0xE6));
        call->setAction([this, tag] { callBackAction(tag); });
        cell->setAccessoryView(call);
    } else if (key == QLatin1String("mSign")) {
        value->setText(d.mSignValue());
        // Zero lets the signature wrap over as many lines as it needs; heightForRow() sets the
        // limit on the row.
        value->setNumberOfLines(0);
    } else if (key == QLatin1String("fileList")) {
        auto files = d.files().value_or(QVariantList());
        QList<PelmoFileModelPtr> models;
        for (const QVariant &f : files) {
            auto model = std::make_shared<PelmoFileModel>();
            model->initWithDictionary(f.toMap());
            models.append(model);
        }
        // Earliest first; files of the same date keep the order in which they came.
        std::stable_sort(models.begin(), models.end(),
                         [](const PelmoFileModelPtr &a, const PelmoFileModelPtr &b) { return a->createDate < b->createDate; });
        // The names run backwards from left to right: view208 at 90, view207 at 150, view206 at
        // 210. With two files the first two are filled and view206 is hidden.
        const int tags[] = {208, 207, 206};
        for (int i = 0; i < 3; ++i) {
            auto *picture = new ImageView(cell->contentView());
            picture->setObjectName(tagName(tags[i]));
            picture->setGeometry(90 + i * 60, 8, 54, 54);
            picture->setContentMode(ImageView::ContentMode::AspectFill);
            picture->setVisible(i < models.size());
            if (i < models.size())
                CacheImageView::setImageWithURL(picture, models[i]->imageUrlForTag(3), QImage());
        }
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    }
    return cell;
}

int ContactInfoViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 1 || m_rows.isEmpty())
        return 44;
    const QString key = rowKey(indexPath.row);
    // The 54-point pictures of cellForRow() with 8 points above and below.
    if (key == QLatin1String("fileList"))
        return 70;
    if (key == QLatin1String("mSign") && m_data) {
        QFont font;
        font.setPixelSize(15);
        // The text is wrapped at a width of 200 and counted up to 100 high, with 26 points added
        // for the margins. A box of 18 gives the least height of 44, a box of 60 gives 86, and 126
        // is the most.
        const QRect box = QFontMetrics(font).boundingRect(QRect(0, 0, 200, 100), Qt::TextWordWrap, m_data->mSignValue());
        return std::max(44, std::min(box.height(), 100) + 26);
    }
    return 44;
}

void ContactInfoViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    if (indexPath.section == 1) {
        const QString mid = m_friendMid;
        ContactRowSupport::pushScreen(this, QStringLiteral("FriendDetailInfoViewController"),
                                      [mid](ViewController *s) { s->setProperty("friendMid", mid); });
        return;
    }
    const QString key = rowKey(indexPath.row);
    if (key == QLatin1String("fileList")) {
        const auto record = m_data;
        ContactRowSupport::pushScreen(this, QStringLiteral("PeopleMainShareViewController"),
                                      [record](ViewController *s) {
                                          // The record is handed over as its base type, since a
                                          // QVariant remembers the exact pointer type it was
                                          // given.
                                          s->setProperty("contact", QVariant::fromValue(std::static_pointer_cast<ContactData>(record)));
                                      });
    } else if (key == QLatin1String("lab") && m_friendMid != PelmoMainModuleProtocol::currentMid()) {
        // The labels and the record are copied now and passed to the new screen; a server answer
        // that replaces m_data meanwhile does not change them. On one's own profile the row opens
        // nothing.
        const auto current = m_labels;
        const auto record = m_data;
        QPointer<ContactInfoViewController> self(this);
        ContactRowSupport::pushScreen(this, QStringLiteral("FriendSelectLabelsViewController"),
                                      [self, current, record](ViewController *s) {
                                          if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(s))
                                              comm->setFinishActionCallback([self](const QVariant &chosen) {
                                                  if (self)
                                                      self->applyLabels(chosen.value<FriendLabelList>());
                                              });
                                          s->setProperty("currentLabels", QVariant::fromValue(current));
                                          s->setProperty("currentContact",
                                                         QVariant::fromValue(std::static_pointer_cast<ContactData>(record)));
                                      });
    }
}

// ------------------------------------------------------------------ actions

void ContactInfoViewController::applyLabels(const FriendLabelList &chosen)
{
    // Shown at once, before the server answers. The record keeps its former labels until the
    // request succeeds, which is what makes the way back possible when it fails.
    m_labels = chosen;
    update();
    PelmoMainModule *h = infoHub();
    const auto network = h ? h->networkModule() : nullptr;
    if (!network)
        return;
    QStringList ids;
    for (const FriendLabelDataPtr &label : chosen)
        if (label)
            ids << QString::number(label->lid);
    auto param = ServiceParam::param(kLabelsRequest, screenCoId());
    param->put(QStringLiteral("fmid"), m_friendMid);
    // The ids are joined by commas, labels 3 and 8 as "3,8"; an empty choice sends an empty text.
    param->put(QStringLiteral("labels"), ids.join(QLatin1Char(',')));
    QPointer<ContactInfoViewController> self(this);
    const auto record = m_data;
    // Success works on the captured record and mid alone, so the labels are stored and the change
    // announced even if this screen was closed in between. The failure handler needs the screen
    // and returns without it.
    m_labelRequest = network->baseNetworkTask(
        param,
        [record, chosen, mid = m_friendMid](const QVRResponsePtr &) {
            if (record)
                record->setLabels(chosen);
            // Other screens of this person (on another tab's stack) ask again.
            PelmoRecordChange::announce(PelmoRecordChange::Kind::Friend, mid);
        },
        [self, record](const QVRResponsePtr &error) {
            if (!self)
                return;
            AccountScreenSupport::toast(self, AccountScreenSupport::failureMessage(error));
            // Refused: the row shows again the labels he really carries.
            self->m_labels = record ? record->labels() : FriendLabelList();
            self->update();
        });
}

void ContactInfoViewController::sendMessage()
{
    // Coming from the talk screen, going back leads to it again; pushing would put a second one on
    // the stack.
    if (m_fromTalk) {
        backAction();
        return;
    }
    const QString mid = m_friendMid;
    ContactRowSupport::pushScreen(this, QStringLiteral("TalkViewController"),
                                  [mid](ViewController *s) { s->setProperty("mid", mid); });
}

void ContactInfoViewController::btnAddFriendAction()
{
    const QString identifier = QStringLiteral("FriendValidateViewController");
    // Checked before creating, so that a build without this screen leaves a log line and the tap
    // does nothing more.
    if (!ControllerManager::contains(identifier)) {
        Log::info(QStringLiteral("contacts: \"%1\" is not part of this build; nothing opens").arg(identifier));
        return;
    }
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    if (!screen)
        return;
    screen->setProperty("mid", m_friendMid);
    // The new screen belongs to nobody until it is presented, so without a navigation controller
    // it has to be deleted here.
    if (NavigationController *nav = navigationController())
        nav->presentViewController(new BaseNavViewController(screen), true);
    else
        delete screen;
}

void ContactInfoViewController::tapAction()
{
    if (!m_data)
        return;
    const auto record = m_data;
    ContactRowSupport::pushScreen(this, QStringLiteral("ContactEmployeeInfoViewController"),
                                  [record](ViewController *s) {
                                      // The property's setter takes exactly this pointer type, so
                                      // the record goes over without a cast to its base. The empty
                                      // second value clears the company list and makes that screen
                                      // show this one record.
                                      s->setProperty("employ", QVariant::fromValue(record));
                                      s->setProperty("coIdNumber", QVariant());
                                  });
}

void ContactInfoViewController::callBackAction(int tag)
{
    if (!m_data)
        return;
    // A tag other than these two gives an empty number.
    const QString number = tag == kMobileTag ? m_data->mobileValue() : tag == kShortCodeTag ? m_data->short_code : QString();
    ContactPhoneActions::showSheet(this, number);
}

void ContactInfoViewController::lookImageAction()
{
    if (!m_data || !m_mLogo)
        return;
    QObject *view = m_mLogo.data();
    // The same logo address as in the header, with th=1 in place of the header's th=4. The
    // header's view is passed along as the one picture in the list.
    const QString url = QStringLiteral("%1&th=%2").arg(m_data->mLogoValue()).arg(1);
    std::make_shared<QVRFewImageShowTool>()->operate(
        this,
        [view, url](QVariantMap &options) {
            options.insert(QStringLiteral("QVRFewOriginalImageView"), QVariant::fromValue(view));
            options.insert(QStringLiteral("QVRFewImageViews"), QVariantList{QVariant::fromValue(view)});
            options.insert(QStringLiteral("QVRFewImageURLs"), QVariantList{url});
        },
        {});
}

// ------------------------------------------------------------------ administrator menu

void ContactInfoViewController::btDetailViewClick()
{
    // The entries are rebuilt on each tap, because either role may have changed since the last
    // one.
    setupPupopView();
    // A true result here makes a second tap close the menu instead of opening it again.
    if (m_pupopView->show()) {
        m_pupopView->hide();
        return;
    }
    // The navigation controller is preferred as host, so that the menu can lie over the bar as
    // well; the parent and then this screen stand in for it.
    QWidget *host = navigationController() ? static_cast<QWidget *>(navigationController()) : parentWidget();
    m_pupopView->showInView(host ? host : this);
}

void ContactInfoViewController::setupPupopView()
{
    // Created on the first tap and kept as a child of this screen; pupopView() is null until then.
    if (!m_pupopView)
        m_pupopView = new QVRShortcutsPupopViewController(this);
    PelmoMainModule *h = infoHub();
    // Both roles are worked out as in showMenuButton(). If the two differed, the button could
    // appear for an empty menu.
    const int viewer = h ? h->userRoleId(screenCoId()) : 1;
    const int colleague = m_data ? int(m_data->role_idValue()) : 0;
    QPointer<ContactInfoViewController> self(this);
    QList<QVRBasePupopItemPtr> items;
    for (const auto &[title, role] : menuEntries(viewer, colleague)) {
        // A structured binding cannot be captured by a lambda before C++20, so the role is copied
        // into a plain variable.
        const int newRole = role;
        items.append(std::make_shared<QVRBasePupopItem>(
            title, QImage(),
            [self, newRole] {
                if (!self)
                    return;
                if (newRole == 0)
                    self->askRemoval();
                else
                    self->manageRole(newRole);
            },
            0));
    }
    m_pupopView->setItems(items);
}

void ContactInfoViewController::notifyOpener()
{
    if (updateActionCallback())
        updateActionCallback()(QVariant());
}

// Asks the server for a new role and changes the record after it has agreed. Setting 2 on a
// colleague of role 1 sends the status "4"; on success the badge appears and the menu offers to
// take the role back.
void ContactInfoViewController::manageRole(int role)
{
    PelmoMainModule *h = infoHub();
    const auto network = h ? h->networkModule() : nullptr;
    if (!network || !m_data || roleStatus(role).isEmpty())
        return;
    auto param = ServiceParam::param(kRoleRequest, screenCoId());
    param->put(QStringLiteral("status"), roleStatus(role));
    param->put(QStringLiteral("mids"), m_data->mid);
    QPointer<ContactInfoViewController> self(this);
    // The company is noted when sending, so the later refresh concerns the one the request was
    // made for.
    const QString coId = screenCoId();
    m_adminRequest = network->baseNetworkTask(
        param,
        [self, role, coId](const QVRResponsePtr &) {
            if (!self)
                return;
            // The role has to be in the record before the next two calls, since the badge and the
            // menu entries are both derived from it. The company's contacts are then requested
            // again and the opening screen is told.
            if (self->m_data)
                self->m_data->setrole_idValue(quint64(role));
            self->update();
            self->showMenuButton();
            if (ContactModule *store = ContactModule::shared())
                store->updateCompanyContactsFromServer(ContactModule::SuccessCallback(), coId);
            self->notifyOpener();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                AccountScreenSupport::toast(self, AccountScreenSupport::failureMessage(error));
        },
        this);
}

void ContactInfoViewController::askRemoval()
{
    if (!m_data)
        return;
    QPointer<ContactInfoViewController> self(this);
    auto *alert = new AlertView(QStringLiteral("确定要将%1移出本公司?").arg(m_data->displayName()), QString(),
                                QStringLiteral("取消"), {QStringLiteral("确定")},
                                [self](int, const QString &title) {
                                    // The button is recognised by its title, so this text and the
                                    // one passed to the alert must stay equal. Cancelling does
                                    // nothing.
                                    if (self && title == QStringLiteral("确定"))
                                        self->removeColleague();
                                });
    alert->setObjectName(QStringLiteral("removalAlert"));
    alert->show(this);
}

void ContactInfoViewController::removeColleague()
{
    PelmoMainModule *h = infoHub();
    const auto network = h ? h->networkModule() : nullptr;
    if (!network || !m_data)
        return;
    auto param = ServiceParam::param(kRemoveRequest, screenCoId());
    param->put(QStringLiteral("mids"), m_data->mid);
    QPointer<ContactInfoViewController> self(this);
    const auto record = m_data;
    const QString coId = screenCoId();
    m_adminRequest = network->baseNetworkTask(
        param,
        [self, record, coId](const QVRResponsePtr &) {
            // The callback is copied first, because closing the screen can destroy it and the
            // QPointer would then be null.
            const auto callback = self ? self->updateActionCallback() : QVRViewControllerCommProtocol::Callback();
            if (self && self->navigationController())
                self->navigationController()->popViewController(true);
            // The stored row is removed even if the screen had been closed before the answer came:
            // record and company were captured when sending.
            if (ContactModule *store = ContactModule::shared()) {
                auto row = std::make_shared<CompanyContactData>();
                row->copyData(*record);
                row->setCoId(coId);
                row->setUserMid(PelmoMainModuleProtocol::currentMid());
                store->deleteCompanyContact(row);
            }
            // Called last, so the opener, when it reads the list again, finds the deletion already
            // asked for.
            if (callback)
                callback(QVariant());
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                AccountScreenSupport::toast(self, AccountScreenSupport::failureMessage(error));
        });
}
