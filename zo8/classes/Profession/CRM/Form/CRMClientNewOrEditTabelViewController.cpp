/*
 * Builds the form that creates a client or shows and edits a stored one; a non-empty m_customerId
 * picks the second mode and has to be set before viewDidLoad, which branches on it once. The table
 * cells are bound to m_client, m_links and m_contacts, so what is typed or picked lands there and
 * is turned into request parameters by saveFields. In edit mode the detail answer fills those
 * members and then their comparison copies, and hasChanges sets the two against each other to
 * decide about the question on leaving and about reloading. A save goes through the outbox and
 * comes back in saved, while loads and deletions go straight to the network module. Answers arrive
 * later than the calls, so the callbacks hold a QPointer to the form and a generation number keeps
 * old contact lists out.
 */
#include "CRMClientNewOrEditTabelViewController.h"

#include "Core/Hub/PelmoRecordChange.h"

#include "CRMClientFormCells.h"

#include "Profession/CRM/Model/AreaObject.h"
#include "Profession/CRM/Model/CRMClientData.h"
#include "Profession/CRM/Model/CRMClientInofData.h"
#include "Profession/CRM/Model/CRMLinkData.h"
#include "Profession/CRM/Model/CrmEnum.h"
#include "Profession/CRM/Screens/CRMClientRequests.h"
#include "Profession/CRM/Screens/CRMMyLientListcViewController.h"
#include "Profession/Contact/Model/LocalPhoneContactData.h"
#include "Profession/Contact/Picker/ContactCollectionViewDataSource.h"
#include "Profession/Contact/Picker/ContactsEditTableViewCell.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Contact/Screens/ContactPhoneActions.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Message/Sender/PelmoOutboxFailures.h"
#include "Profession/Profile/RegionPickers.h"

#include "Core/Database/RegionDatabase.h"
#include "Core/Database/SqliteUtil.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/File/TransferStorage.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRJSONSerializingDictionary.h"
#include "UIKit/QVREventBlockAlertView.h"
#include "UIKit/QVRLinkShowTool.h"
#include "utils/ChangeFontLabel.h"
#include "utils/ChosenFontScale.h"

#include "foundation/Log.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/OptionPicker.h"
#include "ui/ProgressHUD.h"
#include "ui/Window.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace {

// The position in this list is the stored code less one: saveFields sends index + 1, so "报价" at
// index 2 goes out as "3". Reordering or inserting a text would change the meaning of what is
// saved.
const QStringList &statusTexts()
{
    static const QStringList texts{QStringLiteral("潜在"), QStringLiteral("意向"), QStringLiteral("报价"),
                                   QStringLiteral("成交"), QStringLiteral("暂缓")};
    return texts;
}

// Item name, its key in a stored client and the client property it shows.
struct KnownItem {
    // The property has to be one that CRMClientData declares, since it is looked up by name at run
    // time; a misspelt one compiles and the write then does nothing. It also serves as the reuse
    // identifier of the item's cell.
    QString name, key, property;
};
// saveFields walks this list to build the stored choices, so its order is the order of the entries
// in the saved array.
const QList<KnownItem> &knownItems()
{
    static const QList<KnownItem> items{
        {QStringLiteral("客户分类"), QStringLiteral("customer_class"), QStringLiteral("clientClassify")},
        {QStringLiteral("客户分级"), QStringLiteral("customer_level"), QStringLiteral("clientLevel")},
        {QStringLiteral("所属行业"), QStringLiteral("customer_trade"), QStringLiteral("clientIndustry")}};
    return items;
}
// The pointer leads into the static list above and stays valid for the whole run. Callers have to
// expect null, because the items come from the server and can carry names that are not in the
// list.
const KnownItem *knownByName(const QString &name)
{
    for (const KnownItem &item : knownItems())
        if (item.name == name)
            return &item;
    return nullptr;
}

// Takes a map or a list at the top level. An empty list gives "[]", which is how a save says that
// a client has no contact persons.
QString json(const QVariant &value)
{
    return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
}

// Reduces a place to one string that can be compared, made of address, name and the two
// coordinates; province, city, district and street do not take part. A place with all four empty
// gives "|||", a null place gives a null string, and the two count as different.
QString placeKey(const PelmoAddressModel *place)
{
    return place ? QStringList{place->addr, place->adName, place->pointx, place->pointy}.join(QLatin1Char('|'))
                 : QString();
}

// Keeps the order of the people, so the same followers in another order give a different list and
// hasChanges reports a change.
QStringList midsOf(const QList<std::shared_ptr<ContactData>> &people)
{
    QStringList mids;
    for (const auto &person : people)
        if (person)
            mids.append(person->mid);
    return mids;
}

// Turns contact persons into plain maps so that two lists can be compared by content. Comparing
// the shared pointers would tell nothing, as the comparison list holds copies at other addresses.
QList<QVariantMap> linkMaps(const QList<std::shared_ptr<CRMLinkData>> &links)
{
    QList<QVariantMap> out;
    for (const auto &link : links)
        if (link)
            out.append(link->toDictionary());
    return out;
}

// Reads the fields that the contact cell lists, by name through the meta-object, and stops at the
// first that holds text. A field added to the cell's list is thereby covered here without a
// change.
bool emptyLink(const CRMLinkData &link)
{
    for (const QString &name : CRMCreateClientLinkManGroupTableViewCell::fieldNames())
        if (NSStrUtil::notEmptyOrNull(CRMLinkData::staticMetaObject.property(
                                          CRMLinkData::staticMetaObject.indexOfProperty(name.toUtf8().constData()))
                                          .readOnGadget(&link)
                                          .toString()))
            return false;
    return true;
}

// A grey strip that serves as section header. With an empty text it makes no label and is plain
// spacing.
class HeaderLabel : public QWidget {
public:
    HeaderLabel(const QString &text, int labelY, int fontSize, int height)
    {
        setAutoFillBackground(true);
        setStyleSheet(QStringLiteral("background:#F5F5F5;"));
        setFixedHeight(height);
        if (!text.isEmpty()) {
            auto *label = new QLabel(text, this);
            label->setStyleSheet(QStringLiteral("color:#909095;font-size:%1px;")
                                     .arg(CRMCreateTableViewCell::fontPixels(fontSize)));
            // The label ends at 40 pixels at most. For a height of 44 and a labelY of 7 it is 40 -
            // 7 = 33 high and spans 7 to 40; for a height of 35 and a labelY of 0 it fills all 35.
            label->setGeometry(10, labelY, 400, qMin(height, 40) - (labelY > 0 ? 7 : 0));
        }
    }
};

// Reports a tap on the bare part of the widget. A mouse release that a child leaves unhandled
// travels up to its parent, so the position is checked against the children; without that, a tap
// on the picker panel could close it.
class TapCover : public QWidget {
public:
    explicit TapCover(QWidget *parent, std::function<void()> tapped) : QWidget(parent), m_tapped(std::move(tapped)) {}

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!childAt(event->position().toPoint()) && m_tapped)
            m_tapped();
    }

private:
    std::function<void()> m_tapped;
};

}  // namespace

// Takes over the screen in either case: the navigation controller gets it, or it is deleted here
// because nothing else would own it. The caller must not touch the pointer afterwards, so
// properties and callbacks are set before this call.
void CRMClientNewOrEditTabelViewController::push(ViewController *screen)
{
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        delete screen;
}

CRMClientNewOrEditTabelViewController::CRMClientNewOrEditTabelViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
}

CRMClientNewOrEditTabelViewController::~CRMClientNewOrEditTabelViewController()
{
    // The cover is created without a parent and shown as a child of the window, so Qt's ownership
    // does not remove it together with this form. Deleting it also deletes the panel, the wheels
    // and the confirm button, which are its children.
    delete m_coverView;
}

// The id alone decides the mode, and with it the number of sections and rows, the request numbers
// and whether contact persons are edited in place or on a screen of their own.
bool CRMClientNewOrEditTabelViewController::isDetail() const
{
    return NSStrUtil::notEmptyOrNull(m_customerId);
}

QString CRMClientNewOrEditTabelViewController::screenCoId() const
{
    return CRMClientRequests::companyOf(this);
}

// The variant carries the shared pointer, so whoever reads it sees the object the form is editing
// and not a snapshot.
QVariant CRMClientNewOrEditTabelViewController::clientValue() const
{
    return QVariant::fromValue(m_client);
}

// A value of another type is ignored and the present client stays. A null client given before the
// view loads is replaced there by an empty one.
void CRMClientNewOrEditTabelViewController::setClientValue(const QVariant &value)
{
    if (value.canConvert<CRMClientDataPtr>())
        m_client = value.value<CRMClientDataPtr>();
}

QVariant CRMClientNewOrEditTabelViewController::linksValue() const
{
    return QVariant::fromValue(m_links);
}

// The list is taken over but its elements stay shared with the giver, so typing in a contact block
// changes the giver's objects too. Edit mode empties the list in viewDidLoad and waits for the
// server's.
void CRMClientNewOrEditTabelViewController::setLinksValue(const QVariant &value)
{
    if (value.canConvert<QList<CRMLinkDataPtr>>())
        m_links = value.value<QList<CRMLinkDataPtr>>();
}

// Sets up in an order that later steps lean on: the client first, then the region data and picker,
// then the mode's own start values, then the grid, and the table last, because its first reload
// asks for all of these.
void CRMClientNewOrEditTabelViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    // The cells, saveFields and takeDetail use m_client without checking it, so it has to exist
    // before the table is first filled.
    if (!m_client)
        m_client = std::make_shared<CRMClientData>();
    loadEnableDataFromService();
    m_repeat = false;

    // Region picker: the cover over the window, the panel at its bottom.
    m_locate = std::make_unique<AreaObject>();
    // These names count as picked until a wheel is turned. Confirming straight away takes the
    // region's text from here but its id from the selected row of the third wheel, so they have to
    // agree with the first rows that the queries below fetch.
    m_locate->p_name = QStringLiteral("北京市");
    m_locate->c_name = QStringLiteral("北京市");
    m_locate->a_name = QStringLiteral("东城区");
    const QString regionPath = RegionDatabase::path();
    m_regionDb = std::make_unique<SqliteUtil>(regionPath);
    // Rows are read by the keys "name" and "id" throughout the class, not by the column names in
    // the queries, so the delegate has to be set before the first fetch.
    m_regionDb->setDelegate(std::make_shared<RegionRows>());
    m_province = regionRows(QStringLiteral("select * from 'province_data'"), {});
    // The wheels start on the first province's data: the cities of province 1 and the areas of
    // city 1.
    m_city = regionRows(QStringLiteral("select * from 'city_data' where province_i=?"), {1});
    m_county = regionRows(QStringLiteral("select area_id,area_name from 'area_data' where city_id=?"), {1});
    // The handlers and network callbacks below can fire after the form is gone. The QPointer turns
    // null at that moment, so each of them tests it before touching a member.
    QPointer<CRMClientNewOrEditTabelViewController> self(this);
    m_coverView = new TapCover(nullptr, [self] {
        if (self)
            self->handleSingleTapFrom();
    });
    m_coverView->setObjectName(QStringLiteral("coverView"));
    m_coverView->setAttribute(Qt::WA_StyledBackground, true);
    m_coverView->setAutoFillBackground(true);
    QPalette dim = m_coverView->palette();
    // Black with an alpha of 77 out of 255, about 30 percent, so the form stays visible behind the
    // picker.
    dim.setColor(QPalette::Window, QColor(0, 0, 0, 77));
    m_coverView->setPalette(dim);
    m_coverView->hide();
    m_pickerView = new QWidget(m_coverView);
    m_pickerView->setObjectName(QStringLiteral("pickerView"));
    m_pickerView->setAutoFillBackground(true);
    QPalette panel = m_pickerView->palette();
    panel.setColor(QPalette::Window, QColor(0xE6, 0xE6, 0xE7));
    m_pickerView->setPalette(panel);
    m_areaPicker = new OptionPicker(m_pickerView);
    m_areaPicker->setObjectName(QStringLiteral("areaPicker"));
    auto names = [](const QVariantList &rows) {
        QStringList out;
        for (const QVariant &row : rows)
            out.append(row.toMap().value(QStringLiteral("name")).toString());
        return out;
    };
    // Column 0 holds provinces, 1 cities and 2 areas. pickerDidSelectRow and selectAddressProvince
    // use these numbers directly.
    m_areaPicker->setColumns({names(m_province), names(m_city), names(m_county)});
    // The picker reports the column first and the row second, while pickerDidSelectRow takes them
    // the other way round. Both are ints, so a mix-up would compile.
    m_areaPicker->setSelectionHandler([self](int column, int row) {
        if (self)
            self->pickerDidSelectRow(row, column);
    });
    auto *confirm = new Button(QStringLiteral("确定"), m_pickerView);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    confirm->setTitleFont(ChosenFontScale::font(16));
    confirm->setTitleColor(QColor(0x44, 0xAD, 0xFF));
    connect(confirm, &Button::clicked, this, [self] {
        if (self)
            self->selectAddressProvince();
    });

    m_contacts.clear();
    // Gives the form an empty place to start from. saveFields reads it without a null check, which
    // holds because setAddress refuses a null one.
    m_address = std::make_shared<PelmoAddressModel>();
    if (isDetail()) {
        ProgressHUD::showHUDAddedTo(this, true);
        m_links.clear();
        // hasChanges answers no as long as this object is missing, so it is made before the first
        // load is sent.
        m_comparison = std::make_shared<CRMClientData>();
        // A load that fails leaves the form as it opened: nothing to ask on leaving.
        m_comparisonPlace = placeKey(m_address.get());
        navigationItem()->setTitle(QStringLiteral("客户详细资料"));
        loadDataFromService();
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("保存"), [self] {
            if (self)
                self->rightBtnAccomplishAction();
        });
    } else {
        navigationItem()->setTitle(QStringLiteral("新建客户"));
        // A new client opens with one blank block to type in, unless contact persons were handed
        // over before. If the block stays blank, saveFields leaves it out.
        if (m_links.isEmpty())
            m_links.append(std::make_shared<CRMLinkData>());
        // The member who creates the client starts as its follower. If the lookup finds no contact
        // for him, the list starts empty.
        if (const auto own = ContactData::getContact(PelmoMainModuleProtocol::currentMid(), screenCoId()))
            m_contacts.append(own);
        // The first status text, which saveFields sends as "1" unless another one is picked.
        m_client->busiStatus = QStringLiteral("潜在");
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("完成"), [self] {
            if (self)
                self->rightBtnAccomplishAction();
        });
    }

    // One data source serves the followers' row for the life of the form. It works on a copy of
    // m_contacts that heightForRow and cellForRow renew, so changes go into m_contacts and are
    // followed by a reload.
    m_grid = std::make_shared<ContactCollectionViewDataSource>();
    m_grid->setFatherController(this);
    m_grid->addContactsDescription = QStringLiteral("选择跟进人");
    m_grid->coId = screenCoId();
    m_grid->displayOmitMore = true;
    m_grid->scope = 3;
    m_grid->type = 4;
    m_grid->couldDelete = true;
    m_grid->couldEdit = true;
    m_grid->addContactsCallback = [self](const QList<Person> &people,
                                         const QList<ContactCollectionViewDataSource::Department> &,
                                         NavContactViewController *picker) {
        if (self)
            self->_addContacts(people, picker);
    };
    m_grid->deleteContactCallback = [self](const Person &member) {
        if (self)
            self->_deleteContact(member);
    };
    // Unfolding the grid changes the height of its row, and the reload makes the table ask for
    // that height again.
    m_grid->showMoreContactCallback = [self] {
        if (self)
            self->tableView()->reloadData();
    };

    TableView *table = tableView();
    // For these two identifiers the table can build a cell itself, so cellForRow uses what it
    // dequeues without a null check. The other reusable cells are not registered here and are
    // created there when none is waiting.
    table->registerCell(ContactsEditTableViewCell::kIdentifier, [] { return new ContactsEditTableViewCell(); });
    table->registerCell(CRMCreateClientLinkManGroupTableViewCell::kIdentifier,
                        [] { return new CRMCreateClientLinkManGroupTableViewCell(); });
    auto *footer = new QWidget();
    footer->setFixedHeight(44);
    table->setTableFooterView(footer);
    table->setBackgroundColor(QColor(0xF5, 0xF5, 0xF5));
    table->reloadData();
    // Another follower's save reaches the open client; what this member is
    // editing stays as he typed it.
    if (isDetail()) {
        // An empty id in an announcement counts as a change to any client. The reload is skipped
        // while hasChanges says yes, because takeDetail would write the stored values over the
        // typed ones.
        m_follower = std::make_unique<PelmoRecordChangeFollower>(
            this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::CRMClient},
            [self](PelmoRecordChange::Kind, const QString &id) { return self && (id.isEmpty() || id == self->m_customerId); },
            [self] {
                if (self && !self->hasChanges())
                    self->loadDataFromService();
            });
    }
}

void CRMClientNewOrEditTabelViewController::viewWillDisappear(bool animated)
{
    BaseTableViewController::viewWillDisappear(animated);
    // The cover lies in the window and not in this view, so without this it would stay on top of
    // the next screen.
    if (m_coverView && m_coverView->isVisible())
        m_coverView->hide();
}

void CRMClientNewOrEditTabelViewController::keyToast(const QString &text)
{
    // A toast on the window outlives this form. That matters after a good save, where the form
    // goes back right after the message; without a key window the form itself has to do.
    QWidget *key = Window::keyWindow();
    CRMClientRequests::toast(key ? key : static_cast<QWidget *>(this), text);
}

// ---- loading

void CRMClientNewOrEditTabelViewController::loadDataFromService()
{
    // Asks for the whole client. The answer goes to takeDetail; a failure leaves the fields as
    // they are and shows the server's text.
    auto param = ServiceParam::param(1502, screenCoId());
    param->put(QStringLiteral("customerId"), m_customerId);
    QPointer<CRMClientNewOrEditTabelViewController> self(this);
    // Each request that brings contact persons takes the next number. If this one gets 1 and
    // loadLinks then takes 2, the answer to 1 still fills the client's own fields, but its contact
    // persons and followers are dropped as out of date.
    const quint64 generation = ++m_linksGeneration;
    PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
        param,
        [self, generation](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            self->takeDetail(answer ? answer->object : QVariant(), generation == self->m_linksGeneration);
        },
        [self](const QVRResponsePtr &result) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            CRMClientRequests::toast(self, result ? result->getErrorObject().toString() : QString());
        });
}

// Copies the answer into the existing client and address objects, then takes the comparison
// copies. An answer that cannot be read as a client leaves all values alone and merely redraws the
// table.
void CRMClientNewOrEditTabelViewController::takeDetail(const QVariant &object, bool current)
{
    ProgressHUD::hideAllHUDsForView(this, true);
    const auto info = CRMClientInofData::fromObject(object);
    if (!info) {
        tableView()->reloadData();
        return;
    }
    // Two different things are called adName. The client's one holds the typed detail address,
    // from addr here and sent back as the customer's addr; the one in m_address further down is
    // the name of the place picked on the map.
    m_client->customerName = info->customerName;
    m_client->adName = info->addr;
    m_client->areaName = info->areaName;
    // Kept so an edit save repeats the client's region.
    m_client->areaId = info->areaId;
    m_client->info = info->info;
    // The info text is itself a JSON array with one object per chosen item. A text that is empty
    // or not valid JSON yields an empty array, so the loop has nothing to do.
    const QJsonArray stored = QJsonDocument::fromJson(info->info.toUtf8()).array();
    for (const QJsonValue &value : stored) {
        const QVariantMap choice = value.toObject().toVariantMap();
        // Matches by key and files by name. An entry with dictKey "customer_level" and dictValue
        // "A" is stored whole under "客户分级", and clientLevel becomes "A". An entry with a key
        // outside the known items is passed over.
        for (const KnownItem &item : knownItems()) {
            if (choice.value(QStringLiteral("dictKey")).toString() != item.key)
                continue;
            m_chosen.insert(item.name, choice);
            CRMClientData::staticMetaObject.property(
                CRMClientData::staticMetaObject.indexOfProperty(item.property.toUtf8().constData()))
                .writeOnGadget(m_client.get(), choice.value(QStringLiteral("dictValue")).toString());
        }
    }
    // Tests for null and not for empty: a place name that came as an empty text is kept, and the
    // address steps in when there was none at all.
    m_client->orientationName = !info->adName.isNull() ? info->adName : info->customerAddress;
    // The server sends a number and the form works with the text. saveFields later looks this text
    // up in statusTexts to get a number again.
    m_client->busiStatus = CrmEnum::getCrmBusiStatus(info->busiStatus.toULongLong());
    m_client->summary = info->summary;
    *m_comparison = *m_client;
    // The copies are taken after the last client field and choice is set. Anything filled in later
    // would look like an edit by the member and bring up the question on leaving.
    m_comparisonChosen = m_chosen;
    m_address->pointx = info->px;
    m_address->pointy = info->py;
    m_address->addr = info->customerAddress;
    m_address->adName = info->adName;
    m_address->prov = info->province;
    m_address->city = info->city;
    m_address->dist = info->district;
    m_address->street = info->street;
    m_address->stNum = info->street_number;
    // Has to follow the assignments above, since the key is built from the address, name and
    // coordinates just stored.
    m_comparisonPlace = placeKey(m_address.get());
    if (current)
        takeLinks(*info);
    tableView()->reloadData();
}

// Replaces contact persons and followers together, along with what they are compared to. Both the
// full load and loadLinks end here, so the lists and their comparison copies stay in step.
void CRMClientNewOrEditTabelViewController::takeLinks(const CRMClientInofData &info)
{
    m_links = info.getLinkMans();
    m_comparisonLinks.clear();
    // Each person is copied as an object, because the cells edit the ones in m_links. With copied
    // pointers both lists would show the same edits and hasChanges would miss them. The loop
    // dereferences each link, so the list must hold no null.
    for (const auto &link : std::as_const(m_links))
        m_comparisonLinks.append(std::make_shared<CRMLinkData>(*link));
    m_contacts.clear();
    // The followers arrive as one comma-separated text; "a,,b" gives a and b. An id for which no
    // contact is found is left out.
    for (const QString &mid : info.mids.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const auto person = ContactData::getContact(mid, screenCoId()))
            m_contacts.append(person);
    // Taken from the resolved contacts and not from the text, so an id left out above does not
    // count as a change.
    m_comparisonMids = midsOf(m_contacts);
}

// Sends the same request as the full load but uses just the contact persons and followers from the
// answer, so a name or status that is typed and not yet saved survives. It runs after a contact
// person was deleted or an outbox entry for one reported its state.
void CRMClientNewOrEditTabelViewController::loadLinks()
{
    ProgressHUD::showHUDAddedTo(this, true);
    auto param = ServiceParam::param(1502, screenCoId());
    param->put(QStringLiteral("customerId"), m_customerId);
    QPointer<CRMClientNewOrEditTabelViewController> self(this);
    const quint64 generation = ++m_linksGeneration;
    PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
        param,
        [self, generation](const QVRResponsePtr &response) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            // An older answer never overwrites a newer one.
            if (generation != self->m_linksGeneration)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto info = CRMClientInofData::fromObject(answer ? answer->object : QVariant());
            if (!info)
                return;
            self->takeLinks(*info);
            self->tableView()->reloadData();
        },
        [self](const QVRResponsePtr &result) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            CRMClientRequests::toast(self, result ? result->getErrorObject().toString() : QString());
        });
}

// Fetches which extra items the client section shows. The answer decides the row count of section
// 0, so the rows from the fourth index on appear when it is in; after a failure the fixed rows
// remain.
void CRMClientNewOrEditTabelViewController::loadEnableDataFromService()
{
    auto param = ServiceParam::param(1527, screenCoId());
    param->put(QStringLiteral("mid"), PelmoMainModuleProtocol::currentMid());
    QPointer<CRMClientNewOrEditTabelViewController> self(this);
    PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const QVariantList list = answer ? answer->list.toList() : QVariantList();
            // An empty answer keeps the items there are.
            if (!list.isEmpty()) {
                self->m_enableData.clear();
                for (const QVariant &value : list) {
                    const QVariantMap item = value.toMap();
                    // Going through a string accepts the status both as a number and as text.
                    // Items with any other status get no row.
                    if (item.value(QStringLiteral("status")).toString().toInt() == 1)
                        self->m_enableData.append(item);
                }
            }
            // Has to wait for the list above, as it sends one request for each item in it.
            self->loadCustomClassifyDataFromService();
            self->tableView()->reloadData();
        },
        [self](const QVRResponsePtr &result) {
            if (self)
                CRMClientRequests::toast(self, result ? result->getErrorObject().toString() : QString());
        });
}

// Asks for the choices of each item separately. The answers can come in any order, so each is
// filed under the item name its callback captured and redraws the table by itself.
void CRMClientNewOrEditTabelViewController::loadCustomClassifyDataFromService()
{
    QPointer<CRMClientNewOrEditTabelViewController> self(this);
    for (const QVariantMap &item : std::as_const(m_enableData)) {
        auto param = ServiceParam::param(1528, screenCoId());
        param->put(QStringLiteral("mid"), PelmoMainModuleProtocol::currentMid());
        param->put(QStringLiteral("dictKey"), item.value(QStringLiteral("dictKey")));
        param->put(QStringLiteral("isDefault"), item.value(QStringLiteral("isDefault")));
        const QString name = item.value(QStringLiteral("dictName")).toString();
        PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
            param,
            [self, name](const QVRResponsePtr &response) {
                if (!self)
                    return;
                const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
                QList<QVariantMap> options;
                for (const QVariant &value : answer ? answer->list.toList() : QVariantList())
                    if (value.typeId() == QMetaType::QVariantMap)
                        options.append(value.toMap());
                // Choices of an unknown item are not kept, and an empty answer does not wipe
                // choices that are already there.
                if (!options.isEmpty() && knownByName(name))
                    self->m_options.insert(name, options);
                self->tableView()->reloadData();
            },
            [self](const QVRResponsePtr &result) {
                if (self)
                    CRMClientRequests::toast(self, result ? result->getErrorObject().toString() : QString());
            });
    }
}

QVariantMap CRMClientNewOrEditTabelViewController::chosenOption(const QString &dictName) const
{
    // An item without a choice gives an empty map, which saveFields takes as nothing to send.
    return m_chosen.value(dictName);
}

QList<QVariantMap> CRMClientNewOrEditTabelViewController::options(const QString &dictName) const
{
    return m_options.value(dictName);
}

// Receives the map screen's result. A null address, or one whose description is null, leaves the
// present place standing, so the form does not lose it when the map returns nothing usable. The
// new place takes effect in m_address, which saveFields reads.
void CRMClientNewOrEditTabelViewController::setAddress(const std::shared_ptr<PelmoAddressModel> &address)
{
    if (!address || address->addrDescription().isNull())
        return;
    m_address = address;
    m_client->orientationName = address->adName;
    tableView()->reloadData();
}

// ---- leaving, saving, deleting

bool CRMClientNewOrEditTabelViewController::hasChanges() const
{
    // A new client has no stored state to compare with, so leaving its form asks nothing.
    if (!isDetail() || !m_comparison)
        return false;
    // comparisonClientData answers true when the two are equal, hence the negation.
    if (!m_client->comparisonClientData(*m_comparison))
        return true;
    // The region id and the chosen maps are compared here on top of the client's own comparison.
    // Choices are compared whole, so another option with the same shown text still counts as a
    // change.
    if (m_client->areaId != m_comparison->areaId || m_chosen != m_comparisonChosen)
        return true;
    // Both sides are flat values taken at load time. Removing a follower and adding him again at
    // the end changes the order and therefore counts.
    if (placeKey(m_address.get()) != m_comparisonPlace || midsOf(m_contacts) != m_comparisonMids)
        return true;
    return linkMaps(m_links) != linkMaps(m_comparisonLinks);
}

void CRMClientNewOrEditTabelViewController::backAction()
{
    // The picker is closed first, so it does not cover the question that may follow.
    handleSingleTapFrom();
    if (!hasChanges()) {
        BaseTableViewController::backAction();
        return;
    }
    auto *alert = new AlertView(QStringLiteral("是否退出此次编辑？"), QString(), QStringLiteral("取消"),
                                {QStringLiteral("确定")});
    QPointer<CRMClientNewOrEditTabelViewController> self(this);
    QVREventBlockAlertView::showWithBlock(alert, [self](int, const QString &title) {
        // The base method is called by name. Calling the form's own backAction would run
        // hasChanges again and repeat the question without end.
        if (self && title == QStringLiteral("确定"))
            self->BaseTableViewController::backAction();
    });
}

// Builds what is sent in three forms: the place as flat fields, the client and its contact persons
// as JSON texts, and the followers as one comma-separated text. Empty flat values are left out,
// while customer and linkMans are present in each save, the latter as "[]" when nobody is listed.
QVariantMap CRMClientNewOrEditTabelViewController::saveFields() const
{
    QVariantMap fields;
    auto put = [&fields](const QString &key, const QString &value) {
        if (NSStrUtil::notEmptyOrNull(value))
            fields.insert(key, value);
    };
    if (isDetail())
        put(QStringLiteral("customerId"), m_customerId);
    put(QStringLiteral("addr"), m_address->addr);
    put(QStringLiteral("adName"), m_address->adName);
    put(QStringLiteral("prov"), m_address->prov);
    put(QStringLiteral("city"), m_address->city);
    put(QStringLiteral("dist"), m_address->dist);
    put(QStringLiteral("street"), m_address->street);
    put(QStringLiteral("stNum"), m_address->stNum);
    put(QStringLiteral("pointx"), m_address->pointx);
    put(QStringLiteral("pointy"), m_address->pointy);

    QVariantMap customer{{QStringLiteral("customerName"), m_client->customerName}};
    // "意向" stands at index 1 and is sent as "2". A text outside the list gives -1, and the status
    // is then left out instead of being sent as 0.
    const int status = int(statusTexts().indexOf(m_client->busiStatus));
    if (status >= 0)
        customer.insert(QStringLiteral("busiStatus"), QString::number(status + 1));
    if (!m_client->adName.isEmpty())
        customer.insert(QStringLiteral("addr"), m_client->adName);
    if (!m_client->summary.isEmpty())
        customer.insert(QStringLiteral("summary"), m_client->summary);
    if (!m_client->areaId.isEmpty())
        customer.insert(QStringLiteral("areaId"), m_client->areaId);
    QVariantList info;
    for (const KnownItem &item : knownItems())
        if (!m_chosen.value(item.name).isEmpty())
            info.append(m_chosen.value(item.name));
    // The choices are encoded to text first and put into the customer map, which is encoded again,
    // so info is a JSON text inside a JSON text. takeDetail parses it as a text of its own and
    // relies on that.
    if (!info.isEmpty())
        customer.insert(QStringLiteral("info"), json(info));
    fields.insert(QStringLiteral("customer"), json(customer));

    // Blocks left empty are no contact persons.
    QVariantList links;
    for (const auto &link : m_links)
        if (link && !emptyLink(*link))
            links.append(link->toDictionary());
    fields.insert(QStringLiteral("linkMans"), json(links));
    put(QStringLiteral("mids"), midsOf(m_contacts).join(QLatin1Char(',')));
    return fields;
}

void CRMClientNewOrEditTabelViewController::rightBtnAccomplishAction()
{
    // Takes the focus away from the field that is being typed in before the client's values are
    // read.
    setFocus();
    // The flag stays up from sending until a failure is reported, so a second tap cannot send the
    // same client again. After a success the form closes and it is not lowered.
    if (m_repeat) {
        keyToast(QStringLiteral("请不要重复提交~"));
        return;
    }
    if (!NSStrUtil::notEmptyOrNull(m_client->customerName)) {
        keyToast(QStringLiteral("请填写客户名称"));
        return;
    }
    const auto outbox = std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle());
    // Comes before the flag is raised. Leaving after that point without sending would block all
    // later attempts.
    if (!outbox)
        return;
    m_repeat = true;
    ProgressHUD::showHUDAddedTo(this, true);
    QPointer<CRMClientNewOrEditTabelViewController> self(this);
    // Runs for the first attempt and for repeats alike. The form may have been closed meanwhile;
    // the outbox entry does not depend on it, and the result is then ignored here.
    const auto done = [self](bool success, const QVRResponsePtr &result) {
        if (!self)
            return;
        const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(result);
        // A failure says the server's reason, else that it could not be reached.
        self->saved(success, answer ? answer->object : QVariant(),
                    success ? QString() : PelmoOutboxFailures::failureText(result));
    };
    // A stored client is changed with 1503, a new one created with 1500.
    auto param = ServiceParam::param(isDetail() ? 1503 : 1500, screenCoId());
    const QVariantMap fields = saveFields();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        param->put(it.key(), it.value());
    // A failed save goes again as the same outbox entry, carrying what the
    // form holds now: the server never gets the same client twice from it.
    if (m_transportId) {
        // If the outbox does not take the old entry up again, its id is forgotten and a fresh
        // entry is made below.
        if (CRMClientRequests::resend(*outbox, m_transportId, param, done))
            return;
        m_transportId = 0;
    }
    const auto entry = outbox->sendMsg(
        param, m_client, [](const std::shared_ptr<PelmoMsgSenderModel> &e) { e->msgType = kOutboxKind; }, nullptr,
        done);
    // Should the callback run while sendMsg is still working, the form may be gone or saved may
    // have lowered the flag after a failure. The id is therefore noted only if the form exists and
    // the save still counts as open; m_transportId is a member, so the first test has to come
    // before it.
    if (self && entry && self->m_repeat)
        m_transportId = entry->transportId();
}

// A failure lowers the flag and keeps the form and its transport id, so the next tap repeats the
// same entry. A success tells the other screens, hands the client to the opener and then leaves,
// in that order, because the form may not outlast the last step.
void CRMClientNewOrEditTabelViewController::saved(bool success, const QVariant &object, const QString &message)
{
    ProgressHUD::hideAllHUDsForView(this, true);
    if (!success) {
        m_repeat = false;
        keyToast(message);
        return;
    }
    m_transportId = 0;
    // Null when the answer holds no client. A new client is then announced with an empty id, which
    // followers such as the one in this form take as any client, and the opener's callback gets a
    // null pointer.
    const auto client = CRMClientData::fromObject(object);
    // The other screens that show the client follow (the statistics lists).
    PelmoRecordChange::announce(PelmoRecordChange::Kind::CRMClient,
                                isDetail() ? m_customerId : client ? client->customerId : QString());
    if (finishActionCallback())
        finishActionCallback()(QVariant::fromValue(client));
    keyToast(QStringLiteral("客户资料保存成功"));
    // Uses the base method, since the comparison values are still those from before the save and
    // the form's own backAction would ask whether to drop the edits.
    BaseTableViewController::backAction();
}

// Listens for outbox entries that concern contact persons, which are edited on another screen in
// edit mode. A notification about anything else gives a null entry or another kind and is passed
// over.
void CRMClientNewOrEditTabelViewController::uploadStatusChanged(const Notification &notification)
{
    const auto entry = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    if (entry && entry->msgType == kLinkManOutboxKind && isDetail())
        loadLinks();
}

// Runs after the member has confirmed. A failure leaves the form open with the server's text.
void CRMClientNewOrEditTabelViewController::deleteClient()
{
    auto param = ServiceParam::param(1505, screenCoId());
    param->put(QStringLiteral("customerId"), m_customerId);
    ProgressHUD::showHUDAddedTo(this, true);
    QPointer<CRMClientNewOrEditTabelViewController> self(this);
    PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            NavigationController *navigation = self->navigationController();
            if (!navigation) {
                self->BaseTableViewController::backAction();
                return;
            }
            // The client lists below the form reload their first page.
            for (ViewController *screen : navigation->viewControllers())
                if (auto *list = qobject_cast<CRMMyLientListcViewController *>(screen))
                    list->update();
            // The client is gone, its own screens too: back to the second
            // screen of the stack (the list it was reached from).
            ViewController *target = navigation->viewControllers().value(1);
            // value(1) gives null when the stack has a single screen. If the form itself is the
            // second screen, popping to it would leave it standing, so in both cases it goes back
            // one step instead.
            if (target && target != self)
                navigation->popToViewController(target, true);
            else
                self->BaseTableViewController::backAction();
        },
        [self](const QVRResponsePtr &result) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            CRMClientRequests::toast(self, result ? result->getErrorObject().toString() : QString());
        });
}

// ---- table

int CRMClientNewOrEditTabelViewController::itemRowCount() const
{
    return int(m_enableData.size());
}

int CRMClientNewOrEditTabelViewController::numberOfSections(TableView *)
{
    // The sections are 0 client data, 1 contact persons, 2 the add button, 3 followers, 4 change
    // history and 5 deletion. The last two need a stored client. These numbers are used as
    // literals in the table methods below.
    return isDetail() ? 6 : 4;
}

int CRMClientNewOrEditTabelViewController::numberOfRowsInSection(TableView *, int section)
{
    switch (section) {
    case 0:
        // Section 0 has four fixed rows, then the items, then the files row in edit mode, then the
        // remark. With 3 items that makes 9 rows when editing: 0 to 3 fixed, 4 to 6 items, 7
        // files, 8 remark. A new client has 8, with the remark at 7.
        return itemRowCount() + (isDetail() ? 6 : 5);
    case 1:
        return int(m_links.size());
    default:
        return 1;
    }
}

int CRMClientNewOrEditTabelViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    switch (indexPath.section) {
    case 0:
        // The remark is found as the last row, as its index moves with the number of items.
        return indexPath.row == numberOfRowsInSection(nullptr, 0) - 1 ? 86 : 44;
    case 1:
        // The height depends on the contact person's content. A row without one gets height 0.
        return indexPath.row < m_links.size() && m_links.at(indexPath.row)
                   ? int(CRMCreateClientLinkManGroupTableViewCell::calculate(*m_links.at(indexPath.row)))
                   : 0;
    case 3:
        // calculate measures what the data source holds, so the current followers have to be put
        // in first; otherwise the row would keep the height for the previous set.
        m_grid->contacts = m_contacts;
        return int(ContactsEditTableViewCell::calculate(m_grid));
    default:
        return 44;
    }
}

// Zero means no header, and viewForHeaderInSection then returns no widget. The two have to agree,
// which is why that method asks this one for the height.
int CRMClientNewOrEditTabelViewController::heightForHeaderInSection(TableView *, int section)
{
    switch (section) {
    case 0:
        return 44;
    case 3:
        return 35;
    case 4:
    case 5:
        return 22;
    default:
        return 0;
    }
}

QWidget *CRMClientNewOrEditTabelViewController::viewForHeaderInSection(TableView *tableView, int section)
{
    const int height = heightForHeaderInSection(tableView, section);
    if (section == 0)
        return new HeaderLabel(QStringLiteral("客户信息"), 7, 12, height);
    if (section == 3)
        return new HeaderLabel(QStringLiteral("客户跟进人"), 0, 14, height);
    return height ? new HeaderLabel(QString(), 0, 12, height) : nullptr;
}

// Fills section 0 from the outside in: the remark and the files row are recognised by their
// distance from the end, and what is left is a fixed row or an item. The other sections each have
// one kind of cell.
TableViewCell *CRMClientNewOrEditTabelViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    const int last = numberOfRowsInSection(tableView, 0) - 1;
    if (indexPath.section == 0) {
        if (indexPath.row == last) {
            auto *cell = static_cast<CRMCreateRemarkTableViewCell *>(tableView->dequeueReusableCell(QStringLiteral("summaryCell")));
            if (!cell)
                cell = new CRMCreateRemarkTableViewCell(QStringLiteral("summaryCell"));
            cell->configuration(m_client.get(), &CRMClientData::staticMetaObject, QStringLiteral("summary"),
                                QStringLiteral("备注"));
            return cell;
        }
        // Has to be tested before the switch. With 3 items the files row is 7, and the default
        // branch would look for a fourth item at index 3 and show a row without a name.
        if (isDetail() && indexPath.row == last - 1) {
            auto *cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("customerFile"));
            cell->textLabel()->setText(QStringLiteral("客户文件"));
            cell->textLabel()->setStyleSheet(QStringLiteral("color:#333333;font-size:%1px;")
                                                 .arg(CRMCreateTableViewCell::fontPixels(15)));
            cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
            return cell;
        }
        QString property, caption;
        // False marks the rows where text is typed. The picked ones show an arrow and open a sheet
        // or picker in didSelectRow.
        bool picked = true;
        switch (indexPath.row) {
        case 0:
            property = QStringLiteral("customerName"), caption = QStringLiteral("客户名称"), picked = false;
            break;
        case 1:
            property = QStringLiteral("areaName"), caption = QStringLiteral("所在地区");
            break;
        case 2:
            property = QStringLiteral("adName"), caption = QStringLiteral("详细地址"), picked = false;
            break;
        case 3:
            property = QStringLiteral("busiStatus"), caption = QStringLiteral("跟进进度");
            break;
        default: {
            // The items start at row 4, so row 5 shows the entry at index 1. An index past the end
            // gives an empty map.
            const QString name = m_enableData.value(indexPath.row - 4).value(QStringLiteral("dictName")).toString();
            const KnownItem *item = knownByName(name);
            caption = name;
            property = item ? item->property : QString();
            if (!item) {
                // An item the form does not know: its name and chosen text.
                auto *cell = new TableViewCell(TableViewCell::CellStyle::Value1, QStringLiteral("itemCell"));
                cell->textLabel()->setText(name);
                if (cell->detailTextLabel())
                    cell->detailTextLabel()->setText(m_chosen.value(name).value(QStringLiteral("dictValue")).toString());
                ChangeFontLabel::applySelectedFontSize(cell);
                return cell;
            }
        }
        }
        // The property name is the reuse identifier, so a cell returns to the same field it showed
        // before. The cast relies on each identifier being used for one cell class.
        auto *cell = static_cast<CRMCreateTableViewCell *>(tableView->dequeueReusableCell(property));
        if (!cell)
            cell = new CRMCreateTableViewCell(property);
        // The cell gets a bare pointer and a property name and reaches the value through the
        // meta-object. It does not own the client, so the object has to stay alive as long as the
        // cell works with it.
        cell->configuration(m_client.get(), &CRMClientData::staticMetaObject, property, caption, picked);
        if (picked)
            cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        if (indexPath.row == 2)
            bindMapButton(cell);
        return cell;
    }
    if (indexPath.section == 1) {
        auto *cell = static_cast<CRMCreateClientLinkManGroupTableViewCell *>(
            tableView->dequeueReusableCell(CRMCreateClientLinkManGroupTableViewCell::kIdentifier));
        cell->setDelegate(this);
        // A stored contact person is changed on a separate screen, a new one directly in the
        // block.
        cell->setShowsEdit(isDetail());
        // The first block has no number and counting starts at the second: row 0 reads "联系人信息",
        // row 1 "联系人信息1".
        cell->setHeading(indexPath.row == 0 ? QStringLiteral("联系人信息")
                                            : QStringLiteral("联系人信息%1").arg(indexPath.row));
        cell->configuration(m_links.value(indexPath.row));
        return cell;
    }
    if (indexPath.section == 2) {
        auto *cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("addLinkmanCell"));
        auto *button = new QPushButton(QStringLiteral("+ 添加联系人"), cell->contentView());
        button->setObjectName(QStringLiteral("addLinkmanButton"));
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("color:#44ADFF;border:none;font-size:%1px;")
                                  .arg(CRMCreateTableViewCell::fontPixels(15)));
        button->setGeometry(0, 0, width(), 44);
        QPointer<CRMClientNewOrEditTabelViewController> self(this);
        connect(button, &QPushButton::clicked, this, [self] {
            if (self)
                self->addLinkmanAction();
        });
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return cell;
    }
    if (indexPath.section == 3) {
        auto *cell = static_cast<ContactsEditTableViewCell *>(tableView->dequeueReusableCell(ContactsEditTableViewCell::kIdentifier));
        // The grid keeps its own lists, so both are renewed from m_contacts each time the row is
        // drawn.
        m_grid->contacts = m_contacts;
        m_grid->unDeSelectContacts = m_contacts;
        cell->configuration(m_grid);
        return cell;
    }
    auto *cell = new TableViewCell(TableViewCell::CellStyle::Default,
                                   indexPath.section == 4 ? QStringLiteral("historyAmendlogCell")
                                                          : QStringLiteral("deleteClientCell"));
    if (indexPath.section == 4) {
        cell->textLabel()->setText(QStringLiteral("修改记录"));
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    } else {
        cell->textLabel()->setText(QStringLiteral("删除客户"));
        cell->textLabel()->setTextAlignment(Qt::AlignCenter);
        cell->textLabel()->setStyleSheet(QStringLiteral("color:#FF3B30;"));
    }
    return cell;
}

// Uses the same row arithmetic as cellForRow, and the two have to change together. Rows that are
// typed in, the contact blocks and the followers do nothing here, since their controls handle the
// taps.
void CRMClientNewOrEditTabelViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const int last = numberOfRowsInSection(tableView, 0) - 1;
    QPointer<CRMClientNewOrEditTabelViewController> self(this);
    if (indexPath.section == 0) {
        if (indexPath.row == 1)
            showAreaPicker();
        else if (indexPath.row == 3)
            showStatusSheet();
        else if (indexPath.row >= 4 && indexPath.row < 4 + itemRowCount())
            showOptionSheet(indexPath.row - 4);
        else if (isDetail() && indexPath.row == last - 1) {
            if (ViewController *files = makeOrSay(kFilesIdentifier)) {
                files->navigationItem()->setTitle(QStringLiteral("客户文件"));
                // Set before push, because push may delete the screen.
                files->setProperty("customerId", m_customerId);
                push(files);
            }
        }
        return;
    }
    if (indexPath.section == 4) {
        if (ViewController *history = makeOrSay(kHistoryIdentifier)) {
            history->setProperty("customerId", m_customerId);
            push(history);
        }
        return;
    }
    if (indexPath.section == 5) {
        auto *alert = new AlertView(QStringLiteral("你确定要删除吗？"), QString(), QStringLiteral("取消"),
                                    {QStringLiteral("确定")});
        // The alert reports the title of the tapped button; anything but the confirming one ends
        // without a request.
        QVREventBlockAlertView::showWithBlock(alert, [self](int, const QString &title) {
            if (self && title == QStringLiteral("确定"))
                self->deleteClient();
        });
    }
}

// Receives what the buttons in a contact block ask for, named by a string. The variant carries the
// same shared object that sits in m_links, so changing it changes the form's data; a value of
// another type gives null and is ignored.
void CRMClientNewOrEditTabelViewController::tableViewCell(TableViewCell *, const QString &operationType,
                                                          const QVariant &object)
{
    const auto link = object.value<CRMLinkDataPtr>();
    if (!link)
        return;
    QPointer<CRMClientNewOrEditTabelViewController> self(this);
    if (operationType == QLatin1String("delete")) {
        if (!isDetail()) {
            // Compares pointers and not contents, so of two blank blocks just the tapped one goes.
            m_links.removeAll(link);
            tableView()->reloadData();
            return;
        }
        // A stored contact person goes only after a question.
        auto *alert = new AlertView(QStringLiteral("你确定要删除吗？"), QString(), QStringLiteral("取消"),
                                    {QStringLiteral("确定")});
        // Capturing the link keeps the contact person alive while the question is open, even if a
        // reload replaces m_links meanwhile.
        QVREventBlockAlertView::showWithBlock(alert, [self, link](int, const QString &title) {
            if (!self || title != QStringLiteral("确定"))
                return;
            auto param = ServiceParam::param(1506, self->screenCoId());
            param->put(QStringLiteral("customerId"), self->m_customerId);
            param->put(QStringLiteral("linkManId"), link->linkManId);
            ProgressHUD::showHUDAddedTo(self, true);
            // The id is captured by value because other screens have to be told even if this form
            // has closed. loadLinks follows the announcement, so if that starts a full reload here
            // as well, loadLinks holds the newer generation and its list wins. It also removes the
            // progress display shown above.
            PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
                param, [self, customerId = self->m_customerId](const QVRResponsePtr &) {
                    // The screens below that name the client's contact persons follow.
                    PelmoRecordChange::announce(PelmoRecordChange::Kind::CRMClient, customerId);
                    if (self)
                        self->loadLinks();
                },
                [self](const QVRResponsePtr &result) {
                    if (!self)
                        return;
                    ProgressHUD::hideAllHUDsForView(self, true);
                    CRMClientRequests::toast(self, result ? result->getErrorObject().toString() : QString());
                });
        });
        return;
    }
    if (operationType == QLatin1String("edit")) {
        if (ViewController *editor = CRMClientRequests::make(QStringLiteral("CRMLinkMansInfoViewController"))) {
            editor->setProperty("linkData", QVariant::fromValue(link));
            editor->setProperty("customerId", m_customerId);
            push(editor);
        }
        return;
    }
    if (operationType == QLatin1String("phoneLeadEnter")) {
        ViewController *phone = CRMClientRequests::make(QStringLiteral("CRMPhoneViewController"));
        if (!phone)
            return;
        phone->setProperty("type", 0);
        // The screen takes its callback through a separate interface, hence the dynamic_cast. A
        // screen without that interface is still shown but returns nothing to the block.
        if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(phone))
            comm->setFinishActionCallback([self, link](const QVariant &value) {
                const auto entry = value.value<std::shared_ptr<LocalPhoneContactData>>();
                if (!self || !entry)
                    return;
                // Only what the entry has replaces the typed values.
                if (NSStrUtil::notEmptyOrNull(entry->name))
                    link->linkName = entry->name;
                if (NSStrUtil::notEmptyOrNull(entry->mobile))
                    link->linkMobile = entry->mobile;
                if (NSStrUtil::notEmptyOrNull(entry->email))
                    link->linkEmail = entry->email;
                self->tableView()->reloadData();
            });
        push(phone);
        return;
    }
    if (operationType == QLatin1String("makeTel"))
        dial(link->linkTelephone);
    else if (operationType == QLatin1String("makeMobile"))
        dial(link->linkMobile);
}

// Reduces the number to what can be dialled and hands it to the system as a tel: link. If nothing
// is left, a log line without the number is all that happens.
void CRMClientNewOrEditTabelViewController::dial(const QString &number)
{
    const QString dialable = ContactPhoneActions::dialable(number);
    if (dialable.isEmpty()) {
        Log::info(QStringLiteral("client form: a contact number that cannot be dialled"));
        return;
    }
    QVRLinkShowTool::openUrl(QUrl(QStringLiteral("tel:") + dialable));
}

// Says so when the screen does not exist, so a caller has nothing to do on null but stop.
ViewController *CRMClientNewOrEditTabelViewController::makeOrSay(const QString &identifier)
{
    ViewController *screen = CRMClientRequests::make(identifier);
    if (!screen)
        CRMClientRequests::toast(this, QStringLiteral("该功能暂不可用"));
    return screen;
}

void CRMClientNewOrEditTabelViewController::bindMapButton(CRMCreateTableViewCell *cell)
{
    // Without the map screen the button is not offered at all.
    const bool available = ControllerManager::contains(kMapIdentifier);
    QPushButton *button = cell->trailingButton(available);
    if (!button)
        return;
    // Set on each pass, since the cell may already have a button from an earlier one.
    button->setVisible(available);
    // The button is blue once a place with a description is chosen and grey before.
    const bool placed = m_address && NSStrUtil::notEmptyOrNull(m_address->addrDescription());
    button->setProperty("selected", placed);
    button->setText(QStringLiteral("地图"));
    button->setStyleSheet(QStringLiteral("color:%1;border:none;font-size:%2px;")
                              .arg(placed ? QStringLiteral("#44ADFF") : QStringLiteral("#909095"))
                              .arg(CRMCreateTableViewCell::fontPixels(14)));
    // The cell is reused and this method runs at each redraw. Without dropping the old
    // connections, a tap after three redraws would open the map three times.
    QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
    QPointer<CRMClientNewOrEditTabelViewController> self(this);
    connect(button, &QPushButton::clicked, this, [self] {
        if (self)
            self->navigationPlace();
    });
}

void CRMClientNewOrEditTabelViewController::navigationPlace()
{
    ViewController *map = makeOrSay(kMapIdentifier);
    if (!map)
        return;
    // The map gets the shared address object and not a copy. Its answer comes back through
    // setAddress, which decides whether it replaces the present one.
    map->setProperty("address", QVariant::fromValue(m_address));
    QPointer<CRMClientNewOrEditTabelViewController> self(this);
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(map))
        comm->setFinishActionCallback([self](const QVariant &value) {
            if (self)
                self->setAddress(value.value<PelmoAddressModelPtr>());
        });
    push(map);
}

// The limit is tested first and holds in both modes. For a stored client the list does not grow
// here but when a later answer from the server brings the new person; for a new client a blank
// block is added at once.
void CRMClientNewOrEditTabelViewController::addLinkmanAction()
{
    if (m_links.size() >= kMaxLinks) {
        CRMClientRequests::toast(this, QStringLiteral("最多可添加五百个联系人信息"));
        return;
    }
    if (isDetail()) {
        if (ViewController *editor = CRMClientRequests::make(QStringLiteral("CRMLinkMansInfoViewController"))) {
            editor->setProperty("customerId", m_customerId);
            push(editor);
        }
        return;
    }
    m_links.append(std::make_shared<CRMLinkData>());
    tableView()->reloadData();
}

void CRMClientNewOrEditTabelViewController::_addContacts(const QList<Person> &people, NavContactViewController *picker)
{
    // Closes the picker before looking at the result, so it also goes away when nobody was chosen.
    if (picker && picker->presentingViewController())
        picker->dismissViewController(true);
    if (people.isEmpty())
        return;
    m_contacts += people;
    tableView()->reloadData();
}

void CRMClientNewOrEditTabelViewController::_deleteContact(const Person &member)
{
    // At least one follower has to stay, so with a single one left the request is refused. With
    // two, one can still go.
    if (m_contacts.size() < 2) {
        CRMClientRequests::toast(this, QStringLiteral("至少选择一个跟进人"));
        return;
    }
    // Compares by mid, because the grid may hold another object for the same person, and removes
    // the first match. A null member skips the loop.
    for (int i = 0; member && i < m_contacts.size(); ++i) {
        if (m_contacts.at(i) && m_contacts.at(i)->mid == member->mid) {
            m_contacts.removeAt(i);
            break;
        }
    }
    tableView()->reloadData();
}

// ---- pickers

QVariantList CRMClientNewOrEditTabelViewController::regionRows(const QString &query, const QVariantList &values)
{
    // A missing database and a failed query both look like a result without rows, so the callers
    // have one case to handle.
    return m_regionDb ? m_regionDb->fetch(query, values).value_or(QVariantList()) : QVariantList();
}

// Places the cover and panel anew at each opening, because the window's size and the chosen font
// size may have changed since the last time.
void CRMClientNewOrEditTabelViewController::showAreaPicker()
{
    setFocus();
    QWidget *host = window();
    if (!host || !m_coverView)
        return;
    // Qt hides a widget when it moves to another parent, so show has to come after this line.
    m_coverView->setParent(host);
    m_coverView->setGeometry(host->rect());
    // 确定 keeps its place at the right end, as wide and as high as its title
    // needs at the chosen size; the panel grows by what its row grows.
    const int w = host->width();
    auto *confirm = m_pickerView->findChild<Button *>(QStringLiteral("confirmButton"));
    const int confirmWidth = confirm ? confirm->fittingWidth(60) : 60;
    const int confirmHeight = ChosenFontScale::grown(40, 16.0);
    // The panel is 240 high when the button row has its normal 40. If the row grows to 50, the
    // panel becomes 250 and the wheels, which start below the row, keep their full height.
    const int panelHeight = 240 + confirmHeight - 40;
    m_pickerView->setGeometry(0, host->height() - panelHeight, w, panelHeight);
    m_areaPicker->setGeometry(0, confirmHeight, w, OptionPicker::kRowHeight * OptionPicker::kVisibleRows);
    if (confirm)
        confirm->setGeometry(w - 10 - confirmWidth, 0, confirmWidth, confirmHeight);
    m_coverView->show();
    // Puts the cover above everything else in the window that was added before or after it.
    m_coverView->raise();
}

// Closing without confirming leaves the client untouched. The wheels and m_locate keep their
// positions, so the next opening continues where this one stopped.
void CRMClientNewOrEditTabelViewController::handleSingleTapFrom()
{
    if (m_coverView)
        m_coverView->hide();
}

// Keeps the three wheels consistent: a new province loads its cities and takes the first, and a
// new city loads its areas and takes the first. The picks are gathered in m_locate and reach the
// client when selectAddressProvince runs.
void CRMClientNewOrEditTabelViewController::pickerDidSelectRow(int row, int component)
{
    auto nameOf = [](const QVariant &v) { return v.toMap().value(QStringLiteral("name")).toString(); };
    auto idOf = [](const QVariant &v) { return v.toMap().value(QStringLiteral("id")).toString(); };
    auto names = [&nameOf](const QVariantList &rows) {
        QStringList out;
        for (const QVariant &r : rows)
            out.append(nameOf(r));
        return out;
    };
    auto areas = [this](const QString &cityId) {
        QVariantList rows = regionRows(QStringLiteral("select area_id,area_name from 'area_data' where city_id=?"),
                                       {cityId.toLongLong()});
        return rows;
    };
    // Changes the area list, the picked name and id and the third wheel together, so that none of
    // them still belongs to the previous city.
    auto takeAreas = [&](const QString &cityId) {
        m_county = areas(cityId);
        if (m_county.isEmpty()) {
            // A city without areas has no area to keep.
            m_locate->a_name.clear();
            m_pickedAreaId.clear();
            m_areaPicker->setOptions(2, {});
            return;
        }
        m_locate->a_name = nameOf(m_county.first());
        m_pickedAreaId = idOf(m_county.first());
        m_areaPicker->setOptions(2, names(m_county));
        // selectRow takes the row first and the column second, while setOptions takes the column
        // first. This selects row 0 of column 2.
        m_areaPicker->selectRow(0, 2);
    };
    if (component == 0 && row < m_province.size()) {
        m_locate->p_name = nameOf(m_province.at(row));
        // The id is held as text and turned into a number for the query, just as the first queries
        // bind the number 1.
        m_city = regionRows(QStringLiteral("select * from 'city_data' where province_i=?"),
                            {idOf(m_province.at(row)).toLongLong()});
        m_areaPicker->setOptions(1, names(m_city));
        if (!m_city.isEmpty()) {
            m_locate->c_name = nameOf(m_city.first());
            m_areaPicker->selectRow(0, 1);
            takeAreas(idOf(m_city.first()));
        }
    } else if (component == 1 && row < m_city.size()) {
        m_locate->c_name = nameOf(m_city.at(row));
        takeAreas(idOf(m_city.at(row)));
    } else if (component == 2 && row < m_county.size()) {
        m_locate->a_name = nameOf(m_county.at(row));
        m_pickedAreaId = idOf(m_county.at(row));
    }
}

void CRMClientNewOrEditTabelViewController::selectAddressProvince()
{
    // The id and the names change together, and only on confirm.
    if (NSStrUtil::notEmptyOrNull(m_locate->p_name) && NSStrUtil::notEmptyOrNull(m_locate->c_name)) {
        // The id is read from the row the third wheel stands on, so it is right even when no wheel
        // was turned. A city without areas clears it, so the id of an earlier region does not stay
        // behind.
        const int row = m_areaPicker->selectedRow(2);
        if (!m_county.isEmpty() && row >= 0 && row < m_county.size())
            m_client->areaId = m_county.at(row).toMap().value(QStringLiteral("id")).toString();
        else if (m_county.isEmpty())
            m_client->areaId.clear();
        // With an area the text has three parts, such as "北京市 北京市 东城区". Without one it has two,
        // which avoids a blank at the end.
        m_client->areaName = NSStrUtil::notEmptyOrNull(m_locate->a_name)
                                 ? QStringLiteral("%1 %2 %3").arg(m_locate->p_name, m_locate->c_name, m_locate->a_name)
                                 : QStringLiteral("%1 %2").arg(m_locate->p_name, m_locate->c_name);
    }
    handleSingleTapFrom();
    tableView()->reloadData();
}

void CRMClientNewOrEditTabelViewController::chooseStatus(const QString &title)
{
    // The sheet's cancel title is not among the texts, so cancelling changes nothing even if it is
    // reported here.
    if (statusTexts().contains(title))
        m_client->busiStatus = title;
    tableView()->reloadData();
}

void CRMClientNewOrEditTabelViewController::showStatusSheet()
{
    setFocus();
    QPointer<CRMClientNewOrEditTabelViewController> self(this);
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), statusTexts(),
                                  [self](int, const QString &title) {
                                      if (self)
                                          self->chooseStatus(title);
                                  });
    sheet->show(Window::keyWindow());
}

// Takes positions: item in m_enableData and index among that item's choices. showOptionSheet
// passes -1 for cancel, which like any other index outside the list leaves the choice as it was.
void CRMClientNewOrEditTabelViewController::chooseOption(int item, int index)
{
    const QVariantMap entry = m_enableData.value(item);
    const QString name = entry.value(QStringLiteral("dictName")).toString();
    const KnownItem *known = knownByName(name);
    const QList<QVariantMap> list = m_options.value(name);
    if (!known || index < 0 || index >= list.size()) {
        tableView()->reloadData();
        return;
    }
    QVariantMap option = list.at(index);
    // The chosen map is a copy that takes these three values from the item itself. takeDetail
    // finds a stored choice by its dictKey, so without the right one it would not be recognised on
    // the next load.
    for (const char *key : {"dictKey", "dictName", "isDefault"})
        option.insert(QLatin1String(key), entry.value(QLatin1String(key)));
    m_chosen.insert(name, option);
    // The map above is what gets saved and this property is what the cell shows. Both are set here
    // so that they cannot drift apart.
    CRMClientData::staticMetaObject.property(CRMClientData::staticMetaObject.indexOfProperty(known->property.toUtf8().constData()))
        .writeOnGadget(m_client.get(), option.value(QStringLiteral("dictValue")).toString());
    tableView()->reloadData();
}

void CRMClientNewOrEditTabelViewController::showOptionSheet(int item)
{
    const QString name = m_enableData.value(item).value(QStringLiteral("dictName")).toString();
    // An unknown item has no property to write to, so its row opens nothing.
    if (!knownByName(name))
        return;
    const QList<QVariantMap> list = m_options.value(name);
    if (list.isEmpty()) {
        CRMClientRequests::toast(this, QStringLiteral("该信息项没有字段请联系管理员添加字段~"));
        return;
    }
    QStringList titles;
    for (const QVariantMap &option : list)
        titles.append(option.value(QStringLiteral("dictValue")).toString());
    QPointer<CRMClientNewOrEditTabelViewController> self(this);
    // The sheet is made first and gets its handler afterwards, because the handler needs the
    // position of the cancel button. The titles keep the order of the choices, so a position in
    // one is a position in the other.
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), titles);
    // Buttons after the cancel button sit one place further down.
    const int cancel = sheet->cancelButtonIndex();
    sheet->setHandler([self, item, cancel](int index, const QString &) {
        // With cancel at 0, the first choice is reported as 1 and becomes 0. With cancel last, at
        // 3 for example, the choices 0 to 2 stay as they are. A negative position means there is
        // no cancel button and nothing is shifted.
        if (self)
            self->chooseOption(item, index == cancel ? -1 : (cancel >= 0 && index > cancel ? index - 1 : index));
    });
    sheet->show(Window::keyWindow());
}
