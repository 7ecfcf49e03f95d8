/*
 * Shows the information page of one discussion as a grouped table, from the members grid down to
 * the closing buttons. On loading it fills itself from the stored record, then asks the server and
 * merges the answer into m_discuss, which is stored and drawn again. The table callbacks, the
 * rights and the pushed screens all read m_discuss, which stays null until the database or the
 * server yields a record. Followers repeat the request when a change concerns this discussion.
 * Taps and switches lead to the edit actions, and leaving through backAction reports the record
 * and whether the chat was emptied.
 */
#include "DiscussEditViewController.h"
#include "DiscussTextEditors.h"

#include "utils/ChosenFontScale.h"

#include "DiscussMembersEditTableViewCell.h"
#include "DiscussScreenSupport.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/NSStrUtil.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Contact/Picker/ContactCollectionViewDataSource.h"
#include "Profession/Contact/Screens/MembersListScreen.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Discuss/DiscussRegistration.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Discuss/Model/DiscussProgressData.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/text/BaseTextParserHandle.h"
#include "utils/ErrorView.h"
#include "utils/ViewUtil.h"

#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Switch.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QHash>
#include <QVBoxLayout>
#include <QtMath>

using namespace DiscussScreenSupport;

namespace {

// The captions of the rows; the rows that show a value carry it in
// `value`, a switch in `toggle`, a button in `button`.
const QHash<QString, QString> &captions()
{
    // An empty caption marks a row whose text goes into its value label or its button when the
    // cell is filled.
    static const QHash<QString, QString> table{
        {QStringLiteral("cellTitle"), QStringLiteral("会议主题")},
        {QStringLiteral("cellName"), QStringLiteral("管理员")},
        {QStringLiteral("cellCode"), QStringLiteral("会议二维码")},
        {QStringLiteral("cellHistory"), QStringLiteral("查找聊天记录")},
        {QStringLiteral("cellFiles"), QStringLiteral("文件")},
        {QStringLiteral("cellRead"), QStringLiteral("通告")},
        {QStringLiteral("cellRemark"), QStringLiteral("备忘录")},
        {QStringLiteral("cellBackground"), QStringLiteral("聊天背景")},
        {QStringLiteral("cellSound"), QStringLiteral("消息免打扰")},
        {QStringLiteral("cellCouldAddMan"), QStringLiteral("允许成员添加参与人")},
        {QStringLiteral("cellAddManPrompt"), QStringLiteral("关闭后，只有管理员可以添加会议成员")},
        {QStringLiteral("cellEmptyRecord"), QStringLiteral("清空聊天记录")},
        {QStringLiteral("cellSuoshu"), QString()},
        {QStringLiteral("cellComplete"), QString()},
        {QStringLiteral("cellLeave"), QString()},
    };
    return table;
}

// The identifier decides once, at construction, which parts a cell has. Cells are registered and
// dequeued by that same identifier, so cellForRow uses value, toggle or button without testing for
// null. A new row that needs one of them must be added to the branches here as well.
class DiscussInfoCell : public TableViewCell {
public:
    explicit DiscussInfoCell(const QString &identifier) : TableViewCell(CellStyle::Default, identifier)
    {
        textLabel()->setText(captions().value(identifier));
        if (identifier == QLatin1String("cellSound") || identifier == QLatin1String("cellCouldAddMan")) {
            toggle = new Switch(this);
            setAccessoryView(toggle);
            setSelectionStyle(SelectionStyle::None);
        } else if (identifier == QLatin1String("cellComplete") || identifier == QLatin1String("cellLeave")) {
            button = new Button(contentView());
            button->setTitleColor(Qt::white);
            setSelectionStyle(SelectionStyle::None);
            setBackgroundColor(Qt::transparent);
        } else if (identifier == QLatin1String("cellTitle") || identifier == QLatin1String("cellName")
                   || identifier == QLatin1String("cellRemark") || identifier == QLatin1String("cellSuoshu")) {
            value = new Label(contentView());
            value->setTextColor(QColor(0x88, 0x88, 0x88));
            if (identifier == QLatin1String("cellRemark")) {
                // The limit of three lines and the font size of 14 must match the measurement in
                // heightForRow, or the memo would be cut off or leave a gap.
                value->setNumberOfLines(3);
                value->setTextFont(ChosenFontScale::font(14));
            }
        }
        // "cellSuoshu" passes through both chains: it gets its label above and has the colour and
        // font replaced here. "cellAddManPrompt" has just the caption, hence the test of value.
        if (identifier == QLatin1String("cellAddManPrompt") || identifier == QLatin1String("cellSuoshu")) {
            textLabel()->setTextColor(QColor(0x99, 0x99, 0x99));
            textLabel()->setTextFont(ChosenFontScale::font(12));
            setSelectionStyle(SelectionStyle::None);
            setBackgroundColor(Qt::transparent);
            if (value) {
                value->setTextFont(ChosenFontScale::font(12));
                value->setTextColor(QColor(0x99, 0x99, 0x99));
            }
        }
    }

    void layoutSubviews() override
    {
        // The base class lays out first, so that the geometry set below is what remains.
        TableViewCell::layoutSubviews();
        const QRect area = contentView()->rect();
        if (button)
            button->setGeometry(15, 6, area.width() - 30, area.height() - 12);
        if (!value)
            return;
        // Caption and memo share one height that grows with the chosen text size. At a height of
        // 22 the memo starts at 30, and in a row 60 high it gets 60 - 12 - 22 = 26, which ends 4
        // above the bottom edge.
        const int titleHeight = ChosenFontScale::grown(22, 17);
        if (reuseIdentifier() == QLatin1String("cellRemark"))
            value->setGeometry(15, 8 + titleHeight, area.width() - 30, area.height() - 12 - titleHeight);
        else if (reuseIdentifier() == QLatin1String("cellSuoshu"))
            value->setGeometry(15, 0, area.width() - 30, area.height());
        else
            value->setGeometry(110, 0, area.width() - 120, area.height());
        if (reuseIdentifier() == QLatin1String("cellRemark"))
            textLabel()->setGeometry(15, 6, 200, titleHeight);
        // Title and manager sit at the right, opposite their captions. In an area 320 wide their
        // label starts at 110 and is 200 wide, so it ends 10 before the edge.
        value->setTextAlignment(reuseIdentifier() == QLatin1String("cellTitle")
                                        || reuseIdentifier() == QLatin1String("cellName")
                                    ? Qt::AlignRight | Qt::AlignVCenter
                                    : Qt::AlignLeft | Qt::AlignVCenter);
    }

    // Null unless the identifier asked for it, as are the two pointers below; layoutSubviews
    // therefore tests before use.
    Label *value = nullptr;
    Switch *toggle = nullptr;
    Button *button = nullptr;
};

// The rows of each section, in display order. numberOfRowsInSection can shorten a section just by
// cutting from its end, so optional rows such as "cellCode" and "cellSuoshu" must stay last.
// Section 5 is the exception, where cellForRow swaps the single row. The section must lie in 0 to
// 5.
const QStringList &identifiersOf(int section)
{
    static const QList<QStringList> rows{
        {DiscussMembersEditTableViewCell::kIdentifier},
        {QStringLiteral("cellTitle"), QStringLiteral("cellName"), QStringLiteral("cellCode")},
        {QStringLiteral("cellHistory"), QStringLiteral("cellFiles"), QStringLiteral("cellRead"), QStringLiteral("cellRemark")},
        {QStringLiteral("cellBackground"), QStringLiteral("cellSound"), QStringLiteral("cellCouldAddMan"),
         QStringLiteral("cellAddManPrompt")},
        {QStringLiteral("cellEmptyRecord"), QStringLiteral("cellSuoshu")},
        {QStringLiteral("cellComplete"), QStringLiteral("cellLeave")},
    };
    return rows.at(section);
}

}  // namespace

DiscussEditViewController::DiscussEditViewController(QWidget *parent)
    : BaseViewController(parent), m_contacts(std::make_shared<QList<Person>>())
{
    // Other screens can find this page in a navigation stack by its object name, as leaveDisscus
    // does with "DiscussViewController".
    setObjectName(QStringLiteral("DiscussEditViewController"));
}

DiscussEditViewController::~DiscussEditViewController() = default;

Switch *DiscussEditViewController::switchSound() const
{
    return m_switchSound;
}

Switch *DiscussEditViewController::switchCouldAddMan() const
{
    return m_switchCouldAddMan;
}

QString DiscussEditViewController::recordDId() const
{
    // The dId passed in serves until a record with a dId of its own is there, so the other screens
    // and the follower have an id even before the first answer.
    return m_discuss && !m_discuss->dId.isEmpty() ? m_discuss->dId : m_dId;
}

void DiscussEditViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("会议信息"));
    m_tableView = new TableView(TableView::Style::Grouped, this);
    m_tableView->setBackgroundColor(QColor(0xF8, 0xF8, 0xF8));
    m_tableView->setSeparatorColor(QColor(0xE1, 0xE1, 0xE1));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    UIViewControllerPelmo::setBackButton(this);

    // The order matters: the stored record must be read before loadDataFromServer builds the
    // members from it. The request comes last and improves on what is already shown.
    loadDbDiscussDetail();
    loadDataFromServer();
    loadDiscussDetail();

    // loadDataFromServer ran before this object existed, so its call of setGridRights returned
    // early. That is why the rights are set once more below, after the object is filled.
    m_collectionViewDataSource = std::make_shared<ContactCollectionViewDataSource>();
    m_collectionViewDataSource->setFatherController(this);
    m_collectionViewDataSource->addContactsDescription = QStringLiteral("添加会议成员");
    m_collectionViewDataSource->scope = 0;
    m_collectionViewDataSource->type = 4;
    QPointer<DiscussEditViewController> self(this);
    m_collectionViewDataSource->addContactsCallback = [self](const QList<Person> &people, const auto &departs,
                                                             NavContactViewController *picker) {
        if (self)
            self->_addContacts(people, departs, picker);
    };
    // The stored record decides at once: 902 may answer late or not at all.
    setGridRights();

    m_tableView->registerCell(DiscussMembersEditTableViewCell::kIdentifier,
                              [] { return new DiscussMembersEditTableViewCell(); });
    // Section 0 has a cell class of its own and is registered above; the loop covers the five
    // sections made of DiscussInfoCell.
    for (int section = 1; section < 6; ++section) {
        // The factory is called later, so it holds its own copy of the identifier and not the
        // loop's reference.
        for (const QString &identifier : identifiersOf(section))
            m_tableView->registerCell(identifier, [identifier] { return new DiscussInfoCell(identifier); });
    }
    // The source is connected after the registration, because cellForRow dequeues by these
    // identifiers.
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_follower = followerOn(this);
}

// Makes a follower for the given screen, which may be this page or one pushed from it; the filter
// and the reload belong to this page in either case. That lets the members and memo screens be
// brought up to date through loadDiscussDetail.
std::unique_ptr<PelmoRecordChangeFollower> DiscussEditViewController::followerOn(QWidget *screen)
{
    using Kind = PelmoRecordChange::Kind;
    QPointer<DiscussEditViewController> self(this);
    return std::make_unique<PelmoRecordChangeFollower>(
        screen, QList<Kind>{Kind::Discussion, Kind::Member},
        [self](Kind kind, const QString &id) {
            // A member change counts whatever its id, as the names shown may be affected. A
            // discussion change counts if it names no id or this one. recordDId is read at each
            // change, so a record loaded later is respected.
            return self && (kind == Kind::Member || id.isEmpty() || id == self->recordDId());
        },
        [self] {
            if (self)
                self->loadDiscussDetail();
        });
}

void DiscussEditViewController::loadDbDiscussDetail()
{
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    // Without a database or a matching row m_discuss stays null, and the server's answer is then
    // inserted as a new row.
    if (!db)
        return;
    // The list row (temp 0) before the conversation copy.
    m_discuss = db->searchSingle<DiscussData>(QVRDBWhere(QStringLiteral("userMid=? and dId=?"), {me(), m_dId}),
                                              QStringLiteral("temp"), true);
}

// Asks the server for the record and spreads the answer in a fixed order: module, m_discuss,
// storage, members, then the screens above. An answer that can't be decoded leaves the stored
// record on display.
void DiscussEditViewController::loadDiscussDetail()
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(kLoadCode);
    param->put(QStringLiteral("dId"), m_dId);
    QPointer<DiscussEditViewController> self(this);
    const auto request = network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto loaded = answer ? DiscussJson::decode<DiscussData>(answer->object) : nullptr;
            if (!loaded)
                return;
            if (const auto module = DiscussRegistration::discussModule())
                module->changeDiscussRemind(loaded->remind.toLongLong(), loaded->dId);
            // Noted before m_discuss is assigned, because afterwards it is set in both cases and
            // could no longer tell an update from an insert.
            const bool stored = bool(self->m_discuss);
            // An existing record is filled in place, so requests under way that captured the
            // pointer still hold the same object as the page. It is replaced just when there was
            // none.
            if (stored)
                self->m_discuss->copyData(*loaded);
            else
                self->m_discuss = loaded;
            // Marks the record as the list row, the one that loadDbDiscussDetail prefers at the
            // next opening.
            self->m_discuss->temp = false;
            if (stored)
                self->m_discuss->updateToStorage();
            else
                self->m_discuss->inserToStorage();
            self->loadDataFromServer();
            // The members screen was given the same m_contacts, so it reloads after
            // loadDataFromServer has refilled that list.
            if (self->m_membersScreen && self->m_membersScreen->tableView())
                self->m_membersScreen->tableView()->reloadData();
            // Set by editDiscussRemark for a user who may not edit, so the new memo replaces no
            // typed text.
            if (self->m_remarkScreen)
                self->m_remarkScreen->showRemark(self->m_discuss->content);
        },
        [self](const QVRResponsePtr &error) {
            const QString message = serverMessage(error);
            // An error without a message is passed over, and the page keeps what it shows.
            if (self && NSStrUtil::notEmptyOrNull(message))
                ErrorView::ViewError(self, message);
        });
    UIViewControllerPelmo::setRequest(this, request);
}

// Rebuilds the members from the record in memory; despite the name nothing is requested. It must
// run after each change of m_discuss that affects the members or the rights.
void DiscussEditViewController::loadDataFromServer()
{
    // The list is emptied and refilled in place and never replaced, because the members screen is
    // given this same shared list.
    m_contacts->clear();
    if (m_discuss) {
        const QString coId = m_discuss->coId();
        for (const QVariant &element : DiscussJson::list(m_discuss->tMans)) {
            // An element may be a map or a plain id: {"mid": "7"} and "7" both give "7".
            const QString mid = element.typeId() == QMetaType::QVariantMap
                ? element.toMap().value(QStringLiteral("mid")).toString()
                : element.toString();
            // An id for which no contact is found is left out, and so is missing from the count
            // beside the heading as well.
            if (auto contact = DiscussData::contactOf(mid, coId))
                m_contacts->append(contact);
        }
    }
    setGridRights();
    if (m_tableView)
        m_tableView->reloadData();
}

// Called from loadDataFromServer too, so the right to add follows the record as it changes.
// Without a record there is no such right, and deleting is not offered in this grid.
void DiscussEditViewController::setGridRights()
{
    if (!m_collectionViewDataSource)
        return;
    m_collectionViewDataSource->couldDelete = false;
    m_collectionViewDataSource->couldEdit = m_discuss && m_discuss->couldEditMan();
}

// Cuts the members to a single row of the grid and keeps one place free for adding if the user may
// add. With four per row, such a user sees 3 of 4 members, or all of 3; another user sees all 4,
// and 4 of 5.
QList<DiscussEditViewController::Person> DiscussEditViewController::simpleContacts() const
{
    const int perRow = m_collectionViewDataSource ? m_collectionViewDataSource->rowCount() : 4;
    const bool mayAdd = m_discuss && m_discuss->couldEditMan();
    if (mayAdd && m_contacts->size() >= perRow)
        return m_contacts->mid(0, perRow - 1);
    if (!mayAdd && m_contacts->size() > perRow)
        return m_contacts->mid(0, perRow);
    return *m_contacts;
}

// The closing buttons are for the manager and the members; others, and a page without a record,
// don't get section 5. The ids are read from tMans and not from m_contacts, so a member whose
// contact can't be found still counts.
bool DiscussEditViewController::showsButtons() const
{
    if (!m_discuss)
        return false;
    const QString mine = me();
    if (m_discuss->managerMid() == mine)
        return true;
    for (const QVariant &element : DiscussJson::list(m_discuss->tMans)) {
        const QString mid = element.typeId() == QMetaType::QVariantMap
            ? element.toMap().value(QStringLiteral("mid")).toString()
            : element.toString();
        if (mid == mine)
            return true;
    }
    return false;
}

// Both callbacks run before the base class leaves the page. The first hands over the record with
// its edits, the second tells whether the stored chat was emptied during this visit.
void DiscussEditViewController::backAction()
{
    if (const auto callback = backActionCallback())
        callback(wrap(m_discuss));
    if (const auto callback = finishActionCallback())
        callback(QVariantMap{{QStringLiteral("emptyRecord"), m_emptyRecord}});
    BaseViewController::backAction();
}

int DiscussEditViewController::numberOfSections(TableView *)
{
    return showsButtons() ? 6 : 5;
}

// The counts must fit identifiersOf. The code row needs the right to edit or addMan equal to 1,
// the company row needs a company id, and a user who may not edit gets one closing button instead
// of two.
int DiscussEditViewController::numberOfRowsInSection(TableView *, int section)
{
    const bool manager = m_discuss && m_discuss->couldEdit();
    switch (section) {
    case 1:
        return manager || (m_discuss && m_discuss->addMan == 1) ? 3 : 2;
    case 2:
    case 3:
        return 4;
    case 4:
        return m_discuss && !m_discuss->coId().isEmpty() ? 2 : 1;
    case 5:
        return manager ? 2 : 1;
    default:
        return 1;
    }
}

TableViewCell *DiscussEditViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    const bool manager = m_discuss && m_discuss->couldEdit();
    if (indexPath.section == 0) {
        auto *cell = static_cast<DiscussMembersEditTableViewCell *>(
            tableView->dequeueReusableCell(DiscussMembersEditTableViewCell::kIdentifier));
        // The grid gets the shortened list, while the full one goes to unDeSelectContacts and into
        // the count. With 10 members and four per row, 3 or 4 are drawn beside "10人".
        m_collectionViewDataSource->contacts = simpleContacts();
        m_collectionViewDataSource->unDeSelectContacts = *m_contacts;
        cell->setContainerViewController(this);
        cell->configuration(m_collectionViewDataSource);
        cell->customHeadTitle()->setText(QStringLiteral("会议成员"));
        cell->count()->setText(QStringLiteral("%1人").arg(m_contacts->size()));
        return cell;
    }
    QString identifier = identifiersOf(indexPath.section).value(indexPath.row);
    // With a single button, row 0 would otherwise give "cellComplete", the first entry of the
    // section.
    if (indexPath.section == 5 && !manager)
        identifier = QStringLiteral("cellLeave");
    auto *cell = static_cast<DiscussInfoCell *>(tableView->dequeueReusableCell(identifier));
    // Stands in while no record is loaded, so the branches below read fields without testing for
    // null. It is declared outside the conditional because record refers to it until the end.
    const DiscussData empty;
    const DiscussData &record = m_discuss ? *m_discuss : empty;
    if (identifier == QLatin1String("cellTitle")) {
        cell->value->setText(record.title);
        // The arrow follows the same right that didSelectRow tests before it opens the editor.
        cell->setAccessoryType(manager ? TableViewCell::AccessoryType::DisclosureIndicator : TableViewCell::AccessoryType::None);
    } else if (identifier == QLatin1String("cellName")) {
        const auto person = DiscussData::contactOf(record.managerMid(), UIViewControllerPelmo::coId(this));
        cell->value->setText(person ? person->displayName() : QString());
        cell->setAccessoryType(manager ? TableViewCell::AccessoryType::DisclosureIndicator : TableViewCell::AccessoryType::None);
    } else if (identifier == QLatin1String("cellRemark")) {
        cell->value->setText(record.content);
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    } else if (identifier == QLatin1String("cellSound")) {
        // Remembered at each filling, so that a refused request turns back the switch now in use
        // and not that of an earlier cell.
        m_switchSound = cell->toggle;
        setSwitchQuietly(cell->toggle, record.remind.toLongLong() != 1);
        QPointer<DiscussEditViewController> self(this);
        cell->toggle->setValueChangedHandler([self](bool on) {
            if (self)
                self->soundChange(on);
        });
    } else if (identifier == QLatin1String("cellCouldAddMan")) {
        m_switchCouldAddMan = cell->toggle;
        setSwitchQuietly(cell->toggle, record.addMan == 1);
        // Others see the setting but can't change it.
        cell->toggle->setEnabled(manager);
        QPointer<DiscussEditViewController> self(this);
        cell->toggle->setValueChangedHandler([self](bool on) {
            if (self)
                self->couldAddManChange(on);
        });
    } else if (identifier == QLatin1String("cellSuoshu")) {
        cell->value->setText(record.coName.isEmpty() ? QString() : QStringLiteral("所属企业:%1").arg(record.coName));
    } else if (identifier == QLatin1String("cellComplete")) {
        ViewUtil::setBtnBigBg(cell->button);
        // A reused button still has the connection from its last filling. Without this step one
        // tap would ask several times, and an old connection could carry the old status.
        cell->button->disconnect(this);
        const bool completed = record.status == 3;
        cell->button->setTitle(completed ? QStringLiteral("重启会议") : QStringLiteral("结束会议"));
        // completed is fixed at this moment, so the action matches the title on the button: status
        // 3 restarts, any other status ends the discussion.
        connect(cell->button, &QAbstractButton::clicked, this, [this, completed] {
            if (completed)
                reStartDiscuss();
            else
                completeDiscuss();
        });
    } else if (identifier == QLatin1String("cellLeave")) {
        ViewUtil::setBtnBigBg(cell->button, QStringLiteral("bt_common2"), QString());
        cell->button->setBackgroundColor(QColor(0xF2, 0x5E, 0x5E));
        cell->button->disconnect(this);
        // Compares prinId as leaveDisscus does, so the button and the question that follows agree
        // on deleting or leaving.
        cell->button->setTitle(record.prinId == me() ? QStringLiteral("删除会议") : QStringLiteral("退出会议"));
        connect(cell->button, &QAbstractButton::clicked, this, [this] { leaveDisscus(); });
    }
    return cell;
}

int DiscussEditViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 0)
        return DiscussMembersEditTableViewCell::calculate(m_collectionViewDataSource.get());
    const QString identifier = identifiersOf(indexPath.section).value(indexPath.row);
    // Rows grow with their texts at the chosen size.
    if (indexPath.section == 5)
        return ChosenFontScale::grown(55, 17);
    // These two rows hold small text of size 12, and their height grows from that size instead of
    // 17.
    if (identifier == QLatin1String("cellAddManPrompt") || identifier == QLatin1String("cellSuoshu"))
        return ChosenFontScale::grown(25, 12);
    if (identifier == QLatin1String("cellRemark")) {
        const QString memo = m_discuss ? m_discuss->content : QString();
        if (memo.isEmpty())
            return ChosenFontScale::grown(44, 17);
        // The width follows the screen: 277 at 320, and 277 + 55 = 332 at 375. The text is
        // measured with the font and line limit of the memo label, so a long memo adds three lines
        // at most.
        const auto size = QVRCoreLabelString::calculateSize(memo, ChosenFontScale::font(14), 277 + (QVRScreen::width() - 320), 3,
                                                            BaseTextParserHandle::shareHandle(), QVariant());
        // The 38 covers the caption and the space around the memo. If the measurement gives
        // nothing, the row keeps this base height.
        return ChosenFontScale::grown(38, 17) + (size ? qCeil(size->height) : 0);
    }
    return ChosenFontScale::grown(45, 17);
}

// Creates the screen, lets the caller fill it and then pushes it, so its properties are set before
// it is shown. prepare runs during this call, which is why callers use self in it untested. If the
// screen or the navigation is missing, prepare is not run at all.
void DiscussEditViewController::pushScreen(const QString &identifier, const std::function<void(ViewController *)> &prepare)
{
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    NavigationController *navigation = navigationController();
    if (!screen || !navigation)
        return;
    if (prepare)
        prepare(screen);
    navigation->pushViewController(screen, true);
}

void DiscussEditViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const bool manager = m_discuss && m_discuss->couldEdit();
    // In section 5 the rows have no branch below, as their buttons act through their own clicks;
    // the same goes for the two switches.
    const QString identifier = indexPath.section == 0 ? DiscussMembersEditTableViewCell::kIdentifier
                                                      : identifiersOf(indexPath.section).value(indexPath.row);
    QPointer<DiscussEditViewController> self(this);
    if (indexPath.section == 0) {
        pushScreen(QStringLiteral("DiscussMembersViewController"), [self](ViewController *screen) {
            screen->setProperty("discuss", wrap(self->m_discuss));
            // This passes the shared pointer and not a copy of the list, so a later refill reaches
            // the members screen as well.
            screen->setProperty("contacts", QVariant::fromValue(self->m_contacts));
            // The members shown follow the discussion while this screen is
            // below them.
            self->m_membersScreen = qobject_cast<MembersListScreen *>(screen);
            // Replaces the follower made for an earlier opening of the members screen, so that
            // visits don't add up.
            self->m_membersFollower = self->followerOn(screen);
            if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(screen)) {
                comm->setBackActionCallback([self](const QVariant &) {
                    if (self)
                        self->m_tableView->reloadData();
                });
            }
        });
    } else if (identifier == QLatin1String("cellTitle")) {
        // The row can be tapped by everyone, so the right is tested here and not just shown by the
        // missing arrow.
        if (manager)
            editDiscussTitle();
    } else if (identifier == QLatin1String("cellName")) {
        if (manager)
            chargeManAction();
    } else if (identifier == QLatin1String("cellCode")) {
        pushScreen(QStringLiteral("DiscussCodeViewController"),
                   [self](ViewController *screen) { screen->setProperty("discuss", wrap(self->m_discuss)); });
    } else if (identifier == QLatin1String("cellHistory")) {
        pushScreen(QStringLiteral("DiscussRemoteProgressViewController"), [self](ViewController *screen) {
            screen->setProperty("tkData", wrap(self->m_discuss));
            screen->setProperty("couldSearch", true);
        });
    } else if (identifier == QLatin1String("cellFiles")) {
        pushScreen(QStringLiteral("DiscussFilesViewController"), [self](ViewController *screen) {
            screen->setProperty("dId", self->recordDId());
            screen->navigationItem()->setTitle(QStringLiteral("文件"));
        });
    } else if (identifier == QLatin1String("cellRead")) {
        pushScreen(QStringLiteral("DiscussReadListViewController"),
                   [self](ViewController *screen) { screen->setProperty("dId", self->recordDId()); });
    } else if (identifier == QLatin1String("cellRemark")) {
        editDiscussRemark();
    } else if (identifier == QLatin1String("cellBackground")) {
        pushScreen(QStringLiteral("TalkBackgroundModeViewController"), [self](ViewController *screen) {
            screen->setProperty("friendMid", self->m_discuss ? self->m_discuss->dId : QString());
        });
    } else if (identifier == QLatin1String("cellEmptyRecord")) {
        emptyChatRecords();
    }
}

// Deletes the stored messages of this discussion for the signed-in account, after a confirmation.
// It works on the local database alone and sends no request.
void DiscussEditViewController::emptyChatRecords()
{
    QPointer<DiscussEditViewController> self(this);
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QStringLiteral("清空聊天记录"), {},
                                  [self](int, const QString &title) {
                                      // The choice is recognised by its title, so this text must
                                      // stay the same as the one given to the sheet above.
                                      if (!self || title != QStringLiteral("清空聊天记录"))
                                          return;
                                      QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
                                      const QString dId = self->m_discuss ? self->m_discuss->dId : QString();
                                      // A missing database counts as not deleted, so neither the
                                      // flag nor the toast follows.
                                      const bool deleted = db && db->deleteWithClass(
                                          QVRRecordClass::of<DiscussProgressData>(),
                                          QVRDBWhere(QStringLiteral("userMid=? and dId=?"), {me(), dId}));
                                      // Only a deletion that happened is reported.
                                      if (!deleted)
                                          return;
                                      // Kept until the page is left; backAction passes it on, so
                                      // the caller can learn that the messages are gone.
                                      self->m_emptyRecord = true;
                                      toast(self, QStringLiteral("记录已清空~"));
                                  });
    sheet->show(Window::keyWindow());
}
