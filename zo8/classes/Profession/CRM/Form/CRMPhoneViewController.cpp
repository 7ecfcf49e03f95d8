/*
 * Lists phone-book entries as rows and turns the picked ones either into a single result for the
 * opener or into queued client creations. Both modes share `type`, read through multipleChoice():
 * viewDidLoad adds the finishing button by it, and later each row and tap checks it again, so it
 * must be set before the view loads. The tick itself lives in the entry's `selected`, written by
 * the row's button and by a tap on the row, and read back when a cell is filled and when the
 * import runs.
 */
#include "CRMPhoneViewController.h"

#include "Profession/CRM/Model/CRMLinkData.h"
#include "Profession/CRM/Screens/CRMClientRequests.h"
#include "Profession/Contact/Model/LocalPhoneContactData.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRJSONSerializingDictionary.h"

#include "foundation/Log.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

CRMPhoneTableViewCell::CRMPhoneTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent), m_phoneImage(new QLabel(contentView())),
      m_phoneName(new QLabel(contentView())), m_btnSelect(new QPushButton(contentView()))
{
    auto *layout = new QHBoxLayout(contentView());
    layout->setContentsMargins(10, 0, 10, 0);
    m_phoneImage->setFixedSize(40, 40);
    m_phoneImage->setAlignment(Qt::AlignCenter);
    m_phoneImage->setStyleSheet(QStringLiteral("background:#A8C8E8;color:white;border-radius:20px;font-size:16px;"));
    m_phoneName->setStyleSheet(QStringLiteral("font-size:16px;color:#333333;"));
    m_btnSelect->setCheckable(true);
    m_btnSelect->setFixedSize(24, 24);
    m_btnSelect->setStyleSheet(QStringLiteral("QPushButton{border:1px solid #B0B0B0;border-radius:12px;background:white;}"
                                              "QPushButton:checked{background:#44ADFF;border-color:#44ADFF;}"));
    layout->addWidget(m_phoneImage);
    layout->addSpacing(10);
    layout->addWidget(m_phoneName, 1);
    layout->addWidget(m_btnSelect);
    // clicked fires on the user's press but not on setChecked(), so filling a reused cell never
    // writes to an entry. The handler reads m_model at the time of the press and therefore reaches
    // the entry shown now, not an earlier one.
    connect(m_btnSelect, &QPushButton::clicked, this, [this](bool checked) {
        if (m_model)
            m_model->selected = checked;
    });
}

void CRMPhoneTableViewCell::configuration(const std::shared_ptr<LocalPhoneContactData> &entry, bool ticks)
{
    m_model = entry;
    const QString name = entry ? entry->displayName() : QString();
    // A person without a name is known by the number (greyed): the row is
    // not left blank.
    const QString shown = NSStrUtil::notEmptyOrNull(name) ? name
                          : entry && NSStrUtil::notEmptyOrNull(entry->mobile) ? entry->mobile
                          : entry ? entry->email : QString();
    m_phoneName->setText(shown);
    // The style is set for named entries too, because a reused cell may still be grey from a
    // nameless one.
    m_phoneName->setStyleSheet(NSStrUtil::notEmptyOrNull(name) ? QStringLiteral("font-size:16px;color:#333333;")
                                                                : QStringLiteral("font-size:16px;color:#909095;"));
    // The badge takes the first character of the name only. An entry shown by its number or e-mail
    // keeps an empty circle.
    m_phoneImage->setText(name.left(1));
    m_btnSelect->setVisible(ticks);
    m_btnSelect->setChecked(entry && entry->selected);
}

CRMPhoneViewController::CRMPhoneViewController(QWidget *parent) : FriendPhoneContactsViewController(parent)
{
    setObjectName(kIdentifier);
    setScreenIdentifier(kIdentifier);
    tableView()->registerCell(CRMPhoneTableViewCell::kIdentifier, [] { return new CRMPhoneTableViewCell(); });
}

void CRMPhoneViewController::viewDidLoad()
{
    FriendPhoneContactsViewController::viewDidLoad();
    // cellForRow dequeues the same identifier from whichever table asks, so the search results
    // table needs its own registration. It is fetched after the base class has loaded and may be
    // null.
    if (TableView *results = searchResultsTableView())
        results->registerCell(CRMPhoneTableViewCell::kIdentifier, [] { return new CRMPhoneTableViewCell(); });
    if (multipleChoice()) {
        // The button keeps this handler, so it holds a guarded pointer that turns null once the
        // screen is destroyed.
        QPointer<CRMPhoneViewController> self(this);
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("完成"), [self] {
            if (self)
                self->rightBtnAccomplishAction();
        });
    }
}

TableViewCell *CRMPhoneViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // The unchecked cast relies on this identifier being registered with CRMPhoneTableViewCell in
    // both tables.
    auto *cell = static_cast<CRMPhoneTableViewCell *>(tableView->dequeueReusableCell(CRMPhoneTableViewCell::kIdentifier));
    cell->configuration(entryAt(tableView, indexPath), multipleChoice());
    return cell;
}

void CRMPhoneViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    // The table is passed along because the same index path can mean different entries in the full
    // list and in the search results.
    const Entry entry = entryAt(tableView, indexPath);
    if (!entry)
        return;
    if (multipleChoice()) {
        entry->selected = !entry->selected;
        // An entry may be visible in both tables, so both reload and show the new tick.
        this->tableView()->reloadData();
        if (TableView *results = searchResultsTableView())
            results->reloadData();
        return;
    }
    // The opener gets the entry before the pop starts. Without a callback the screen just closes.
    if (finishActionCallback())
        finishActionCallback()(QVariant::fromValue(entry));
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

// Builds the text fields that rightBtnAccomplishAction copies into the request. An entry named
// "Li" with mobile "555" gives a `customer` object with customerName "Li" and busiStatus "1", and
// a `linkMans` array of one person whose linkMobile is "555". The name goes into the customer
// only; linkName stays unset. The array holds one person even when the entry has neither mobile
// nor e-mail.
QVariantMap CRMPhoneViewController::importFields(const LocalPhoneContactData &entry) const
{
    const QVariantMap customer{{QStringLiteral("customerName"), entry.name}, {QStringLiteral("busiStatus"), QStringLiteral("1")}};
    CRMLinkData link;
    if (NSStrUtil::notEmptyOrNull(entry.mobile))
        link.linkMobile = entry.mobile;
    if (NSStrUtil::notEmptyOrNull(entry.email))
        link.linkEmail = entry.email;
    QVariantMap fields{
        {QStringLiteral("customer"), QVRJSONSerializingDictionary::QVRJSONString(customer)},
        {QStringLiteral("linkMans"),
         QString::fromUtf8(QJsonDocument::fromVariant(QVariantList{link.toDictionary()}).toJson(QJsonDocument::Compact))}};
    // The follower is the current member's own contact record in this company. When none is found,
    // the `mids` key is left out rather than sent empty.
    const QString coId = CRMClientRequests::companyOf(this);
    if (const auto own = ContactData::getContact(PelmoMainModuleProtocol::currentMid(), coId))
        fields.insert(QStringLiteral("mids"), own->mid);
    return fields;
}

// Queues one request per ticked entry and then closes the screen, whatever the answers turn out to
// be. With three ticked entries, one of them nameless, two requests go out and `skipped` ends at
// 1.
void CRMPhoneViewController::rightBtnAccomplishAction()
{
    ProgressHUD::showHUDAddedTo(this, true);
    // The cast yields null if the main module's sender is of another type, hence the check before
    // use in the loop.
    const auto outbox = std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle());
    const QString coId = CRMClientRequests::companyOf(this);
    int skipped = 0;
    for (const Entry &entry : phoneContacts()) {
        if (!entry || !entry->selected)
            continue;
        // A ticked entry without a name is passed over; the others still go.
        if (!NSStrUtil::notEmptyOrNull(entry->name)) {
            ++skipped;
            continue;
        }
        if (!outbox)
            break;
        // Each entry gets a fresh parameter object, so no field carries over from the previous
        // client.
        auto param = ServiceParam::param(1500, coId);
        const QVariantMap fields = importFields(*entry);
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            param->put(it.key(), it.value());
        outbox->sendMsg(
            param, nullptr, [](const std::shared_ptr<PelmoMsgSenderModel> &e) { e->msgType = kImportOutboxKind; }, nullptr,
            [](bool success, const QVRResponsePtr &result) {
                // The callback captures nothing of this screen and shows its message on the key
                // window, since the screen may be gone when the answer comes. The text exists only
                // in a PelmoResponseModel, so the result is cast first.
                const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(result);
                if (!success && answer)
                    CRMClientRequests::toast(Window::keyWindow(), answer->msg);
            });
    }
    if (skipped)
        Log::info(QStringLiteral("phone-book import: %1 ticked entries without a name passed over").arg(skipped));
    ProgressHUD::hideAllHUDsForView(this, true);
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
