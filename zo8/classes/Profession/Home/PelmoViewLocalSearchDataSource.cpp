#include "PelmoViewLocalSearchDataSource.h"

#include "utils/ChosenFontScale.h"

#include "PelmoConversationOpening.h"
#include "PelmoSearchCells.h"
#include "PelmoViewController.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Core/Utils/RegexUtil.h"
#include "Profession/Contact/ContactModule.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/MsgGroup/SearchMsgGroupCells.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"

#include "foundation/Dispatch.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <algorithm>


namespace {
enum Section { kLookupSection = 0, kContactSection = 1, kConversationSection = 2 };

// Ends each folded text: a noncharacter, so no typed text reaches across.
constexpr char16_t kTextEnd = 0xFFFF;

// Each code point case-folded as a case-insensitive comparison folds it,
// so a plain search of folded texts finds what contains(..., Qt::CaseInsensitive) finds.
void appendFolded(QString &out, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(unit, text.at(i + 1).unicode()));
            out.append(QChar::fromUcs4(folded));
            ++i;
        } else {
            out.append(QChar(char16_t(QChar::toCaseFolded(char32_t(unit)))));
        }
    }
}

}  // namespace

PelmoViewLocalSearchDataSource::PelmoViewLocalSearchDataSource() : m_alive(std::make_shared<bool>(true))
{
    // A changed or new row, or any refresh, makes the next keystroke read
    // the conversations again.
    std::weak_ptr<bool> alive = m_alive;
    auto stale = [this, alive](const Notification &) {
        if (alive.lock())
            m_searchDataStale = true;
    };
    // A message arriving while results are shown changes their rows in
    // place: the order stays as the finger saw it until the next search.
    auto arrived = [this, alive](const Notification &) {
        if (!alive.lock())
            return;
        m_searchDataStale = true;
        dispatchMainAsync([this, alive] {
            if (alive.lock())
                redrawShownResults();
        });
    };
    NotificationCenter &centre = NotificationCenter::defaultCenter();
    m_tokens.append(centre.addObserver(PelmoMsgGroupData::kAddNotification, arrived));
    m_tokens.append(centre.addObserver(PelmoViewController::kUpdateNotification, arrived));
    m_tokens.append(centre.addObserver(PelmoViewControllerUpdate::notificationName(), arrived));
    // The partners' names are folded with the rows.
    m_tokens.append(centre.addObserver(ContactModule::kFriendContactsChangedNotification, stale));
    m_tokens.append(centre.addObserver(PelmoMainModule::kContactLoadProgressNotification, stale));
}

PelmoViewLocalSearchDataSource::~PelmoViewLocalSearchDataSource()
{
    for (NotificationCenter::Token token : std::as_const(m_tokens))
        NotificationCenter::defaultCenter().removeObserver(token);
    delete m_searchBackView;
}

void PelmoViewLocalSearchDataSource::setSearchBar(CustomSearchBar *bar)
{
    m_searchBar = bar;
    if (!bar)
        return;
    std::weak_ptr<bool> alive = m_alive;
    bar->setTextChangedHandler([this, alive](const QString &text) {
        if (alive.lock())
            searchBarTextDidChange(text);
    });
}

CustomSearchBar *PelmoViewLocalSearchDataSource::searchBar() const
{
    return m_searchBar;
}

void PelmoViewLocalSearchDataSource::setDisplayController(CustomSearchDisplayController *controller)
{
    m_displayController = controller;
    if (!controller)
        return;
    TableView *results = controller->searchResultsTableView();
    results->setDataSource(this);
    results->setDelegate(this);
    results->setTableFooterView(new QWidget());
    results->setSeparatorColor(QColor(0xE1E1E1));
    PelmoSearchCells::registerCells(results);
    std::weak_ptr<bool> alive = m_alive;
    QObject::connect(controller, &CustomSearchDisplayController::activeChanged, controller, [this, alive](bool active) {
        if (!alive.lock())
            return;
        if (active)
            searchDisplayControllerWillBeginSearch();
        else
            searchDisplayControllerWillEndSearch();
    });
}

TableView *PelmoViewLocalSearchDataSource::resultsTable() const
{
    return m_displayController ? m_displayController->searchResultsTableView() : nullptr;
}

void PelmoViewLocalSearchDataSource::searchDisplayControllerWillBeginSearch()
{
    m_searchDataStale = true;
    QWidget *host = m_displayController ? m_displayController->searchContentsController() : nullptr;
    if (!m_searchBackView && host) {
        // Covers the contents below the bar until something is typed.
        auto *view = new QWidget(host);
        view->setObjectName(QStringLiteral("ZTPelmoSearchDefaultDisplay"));
        view->setAutoFillBackground(true);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, QColor(0xF2F2F2));
        view->setPalette(palette);
        auto *hint = new Label(view);
        hint->setText(QStringLiteral("搜索联系人、聊天记录"));
        hint->setTextColor(QColor(0x999999));
        hint->setAlignment(Qt::AlignCenter);
        hint->setGeometry(0, 40, host->width(), 30);
        m_searchBackView = view;
    }
    if (m_searchBackView && host) {
        m_searchBackView->setGeometry(0, 44, host->width(), host->height() - 44);
        m_searchBackView->setVisible(true);
        m_searchBackView->raise();
    }
}

void PelmoViewLocalSearchDataSource::searchDisplayControllerWillEndSearch()
{
    if (m_searchBackView)
        m_searchBackView->setVisible(false);
}

bool PelmoViewLocalSearchDataSource::isPureNumandCharacters(const QString &text)
{
    int start = 0;
    int end = int(text.size());
    while (start < end && text.at(start).isDigit() && text.at(start).unicode() < 128)
        ++start;
    while (end > start && text.at(end - 1).isDigit() && text.at(end - 1).unicode() < 128)
        --end;
    return start == end;
}

bool PelmoViewLocalSearchDataSource::offersLookup(const QString &text)
{
    return isPureNumandCharacters(text) || RegexUtil::regex(QStringLiteral("^([\\d_]{0,1})\\w{4,50}$"), text);
}

QList<PelmoViewLocalSearchDataSource::Row> PelmoViewLocalSearchDataSource::searchData()
{
    if (m_searchDataStale) {
        m_searchData = PelmoViewController::readRows();
        m_searchDataStale = false;
        m_foldedTexts.clear();
        m_rowStarts.clear();
        m_rowStarts.reserve(size_t(m_searchData.size()) + 1);
        for (const Row &row : std::as_const(m_searchData)) {
            m_rowStarts.push_back(m_foldedTexts.size());
            const std::optional<QString> name = row->partnerNameForMatch();
            const QString *texts[] = {&row->title, &row->lastMessage, name ? &*name : nullptr};
            for (const QString *text : texts) {
                if (text && !text->isEmpty()) {
                    appendFolded(m_foldedTexts, *text);
                    m_foldedTexts.append(QChar(kTextEnd));
                }
            }
        }
        m_rowStarts.push_back(m_foldedTexts.size());
    }
    return m_searchData;
}

QList<PelmoViewLocalSearchDataSource::Row> PelmoViewLocalSearchDataSource::matchingRows(const QString &text)
{
    const QList<Row> rows = searchData();
    QList<Row> found;
    if (text.isEmpty() || text.contains(QChar(kTextEnd))) {
        for (const Row &row : rows)
            if (row->isMatchForText(text))
                found.append(row);
        return found;
    }
    QString needle;
    appendFolded(needle, text);
    const QStringView texts(m_foldedTexts);
    qsizetype from = 0;
    auto start = m_rowStarts.cbegin();
    for (qsizetype at; (at = texts.indexOf(needle, from)) >= 0;) {
        // The row holding the match; the search goes on at the next row.
        start = std::upper_bound(start, m_rowStarts.cend(), at) - 1;
        found.append(rows.at(start - m_rowStarts.cbegin()));
        from = *++start;
    }
    return found;
}

void PelmoViewLocalSearchDataSource::searchBarTextDidChange(const QString &text)
{
    if (m_searchBackView)
        m_searchBackView->setVisible(text.isEmpty());
    auto answer = [&](const ContactModule::FriendList &friends, const std::optional<ContactModule::ColleagueList> &colleagues) {
        friendContacts = friends;
        companyContacts = colleagues.value_or(ContactModule::ColleagueList());
        searchDetail = false;
        phoneDetail = offersLookup(text);
        searchText = text;
        datas = matchingRows(text);
        // The groups show the first few; the rest are counted when their
        // more row is chosen.
        PelmoMsgGroupData::calculateUnReadCounts(datas.mid(0, kGroupRows));
        if (TableView *results = resultsTable())
            results->reloadData();
    };
    // An empty text leaves the results as they were. A keystroke shows a
    // few people of each kind: only those are read, the whole list once
    // "more" is chosen.
    if (ContactModule *store = ContactModule::shared()) {
        store->searchPelmoContacts(answer, 1, text, kGroupRows + 1);
        m_contactsCut = true;
    } else if (!text.trimmed().isEmpty()) {
        answer({}, std::nullopt);
    }
}

void PelmoViewLocalSearchDataSource::redrawShownResults()
{
    TableView *results = resultsTable();
    if (!results || !results->isVisible() || datas.isEmpty())
        return;
    PelmoMsgGroupData::calculateUnReadCounts(searchDetail ? datas : datas.mid(0, kGroupRows));
    results->reloadData();
}

void PelmoViewLocalSearchDataSource::loadEveryContact()
{
    ContactModule *store = ContactModule::shared();
    if (!m_contactsCut || !store)
        return;
    m_contactsCut = false;
    store->searchPelmoContacts(
        [this](const ContactModule::FriendList &friends, const std::optional<ContactModule::ColleagueList> &colleagues) {
            friendContacts = friends;
            companyContacts = colleagues.value_or(ContactModule::ColleagueList());
        },
        1, searchText);
}

QList<std::shared_ptr<ContactData>> PelmoViewLocalSearchDataSource::contacts() const
{
    QList<std::shared_ptr<ContactData>> all;
    for (const auto &c : companyContacts)
        all.append(c);
    for (const auto &f : friendContacts)
        all.append(f);
    return all;
}

int PelmoViewLocalSearchDataSource::groupRows(int found)
{
    if (found == 0)
        return 0;
    return found < kGroupRows ? found + 1 : kGroupRows + 2;
}

bool PelmoViewLocalSearchDataSource::isTitleRow(const IndexPath &indexPath) const
{
    return !searchDetail && indexPath.section != kLookupSection && indexPath.row == 0;
}

bool PelmoViewLocalSearchDataSource::isMoreRow(const IndexPath &indexPath) const
{
    return !searchDetail && indexPath.section != kLookupSection && indexPath.row == kGroupRows + 1;
}

int PelmoViewLocalSearchDataSource::numberOfSections(TableView *)
{
    return searchDetail ? 1 : 3;
}

int PelmoViewLocalSearchDataSource::numberOfRowsInSection(TableView *, int section)
{
    if (searchDetail) {
        const int people = int(contacts().size());
        return people > 0 ? people : int(datas.size());
    }
    switch (section) {
    case kLookupSection: return phoneDetail ? 1 : 0;
    case kContactSection: return groupRows(int(companyContacts.size() + friendContacts.size()));
    case kConversationSection: return groupRows(int(datas.size()));
    default: return 0;
    }
}

TableViewCell *PelmoViewLocalSearchDataSource::contactCell(TableView *tableView, const std::shared_ptr<ContactData> &contact)
{
    if (contact && contact->source() == ContactData::Colleague) {
        auto *cell = static_cast<PelmoSearchContactListTableViewCell *>(
            tableView->dequeueReusableCell(PelmoSearchContactListTableViewCell::kIdentifier));
        cell->keyword = searchText;
        cell->configuration(contact, 0);
        return cell;
    }
    auto *cell = static_cast<PelmoSearchFriendListTableViewCell *>(
        tableView->dequeueReusableCell(PelmoSearchFriendListTableViewCell::kIdentifier));
    if (cell->btnSelect())
        cell->btnSelect()->hide();
    cell->keyword = searchText;
    cell->configuration(contact);
    return cell;
}

TableViewCell *PelmoViewLocalSearchDataSource::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto conversationCell = [&](const Row &row) -> TableViewCell * {
        auto *cell = static_cast<SearchPelmoBaseMsgGroupTableViewCell *>(
            tableView->dequeueReusableCell(searchMsgGroupCellIdentifier(row ? row->dataType : 0)));
        cell->setKeyword(searchText);
        if (row)
            cell->configuration(row);
        return cell;
    };
    auto textCell = [&](const QString &identifier, const QString &text) {
        TableViewCell *cell = tableView->dequeueReusableCell(identifier);
        if (Label *label = PelmoSearchCells::textLabel(cell))
            label->setText(text);
        return cell;
    };
    TableViewCell *cell = nullptr;
    const int index = indexPath.row - 1;
    const auto people = contacts();
    if (searchDetail) {
        cell = people.isEmpty() ? conversationCell(datas.value(indexPath.row)) : contactCell(tableView, people.value(indexPath.row));
    } else if (indexPath.section == kLookupSection) {
        cell = textCell(PelmoSearchCells::kLookup, QStringLiteral("查找帐号/手机号: %1").arg(searchText));
    } else if (isTitleRow(indexPath)) {
        cell = textCell(PelmoSearchCells::kTitle,
                        indexPath.section == kContactSection ? QStringLiteral("通讯录") : QStringLiteral("聊天记录"));
    } else if (isMoreRow(indexPath)) {
        cell = textCell(PelmoSearchCells::kMore, indexPath.section == kContactSection ? QStringLiteral("查看更多联系人")
                                                                                    : QStringLiteral("查看更多聊天记录"));
    } else if (indexPath.section == kContactSection) {
        cell = contactCell(tableView, people.value(index));
    } else {
        cell = conversationCell(datas.value(index));
    }
    return cell;
}

int PelmoViewLocalSearchDataSource::heightForRow(TableView *, const IndexPath &indexPath)
{
    // Rows grow as the conversation list's do; a title row with its text.
    if (isTitleRow(indexPath) || isMoreRow(indexPath))
        return ChosenFontScale::grown(kTitleHeight, 14.0);
    return qRound(SearchPelmoBaseMsgGroupTableViewCell::calculate(nullptr));
}

int PelmoViewLocalSearchDataSource::heightForHeaderInSection(TableView *, int section)
{
    if (searchDetail)
        return 0;
    const bool people = !companyContacts.isEmpty() || !friendContacts.isEmpty();
    if (section == kContactSection)
        return people && phoneDetail ? 10 : 0;
    if (section == kConversationSection)
        return !datas.isEmpty() && (people || phoneDetail) ? 10 : 0;
    return 0;
}

QWidget *PelmoViewLocalSearchDataSource::viewForHeaderInSection(TableView *, int)
{
    auto *view = new ImageView();
    view->setImage(PelmoImage::imageNamed(QStringLiteral("contact_catelog.png")));
    return view;
}

void PelmoViewLocalSearchDataSource::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    const auto people = contacts();
    if (searchDetail) {
        if (!people.isEmpty())
            _didSelect(people.value(indexPath.row));
        else
            _didPelmo(datas.value(indexPath.row));
        return;
    }
    if (indexPath.section == kLookupSection) {
        lookUpMember();
        return;
    }
    if (indexPath.section == kConversationSection)
        tableView->deselectRow(indexPath, true);
    if (isTitleRow(indexPath))
        return;
    if (isMoreRow(indexPath)) {
        searchDetail = true;
        if (indexPath.section == kContactSection) {
            loadEveryContact();
            datas.clear();
        } else {
            friendContacts.clear();
            companyContacts.clear();
            PelmoMsgGroupData::calculateUnReadCounts(datas.mid(kGroupRows));
        }
        tableView->reloadData();
        return;
    }
    if (indexPath.section == kContactSection)
        _didSelect(people.value(indexPath.row - 1));
    else
        _didPelmo(datas.value(indexPath.row - 1));
}

void PelmoViewLocalSearchDataSource::_didSelect(const std::shared_ptr<ContactData> &contact)
{
    if (!contact || !nav)
        return;
    ContactRowSupport::openProfile(nav->topViewController(), contact, contact->coIdValue());
}

void PelmoViewLocalSearchDataSource::_didPelmo(const Row &row)
{
    PelmoConversationOpening opening;
    opening.nav = nav;
    opening.table = contentTableView;
    opening.fromSearch = true;
    opening.open(row);
}

void PelmoViewLocalSearchDataSource::lookUpMember()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network)
        return;
    const QString asked = searchText;
    auto param = ServiceParam::param(kLookupRequest);
    param->put(QStringLiteral("keyword"), asked);
    std::weak_ptr<bool> alive = m_alive;
    network->baseNetworkTask(
        param,
        [this, alive, asked](const QVRResponsePtr &response) {
            // An answer for an older text is dropped.
            if (!alive.lock() || searchText != asked)
                return;
            QString mid;
            if (auto *answer = dynamic_cast<PelmoResponseModel *>(response.get())) {
                const auto found = answer->getArrayObjects(&FriendSearchResultData::staticMetaObject);
                if (found && !found->isEmpty())
                    if (auto first = std::dynamic_pointer_cast<FriendSearchResultData>(found->first()))
                        mid = first->mid;
            }
            lookupAnswered(mid);
        },
        [](const QVRResponsePtr &response) {
            const QString text = response ? response->getErrorObject().toString() : QString();
            if (Window *key = Window::keyWindow())
                ProgressHUD::showToast(key, text);
        });
}

void PelmoViewLocalSearchDataSource::lookupAnswered(const QString &mid)
{
    if (!mid.isEmpty()) {
        ViewController *screen =
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FriendDetailInfoViewController"));
        if (screen) {
            screen->setProperty("friendMid", mid);
            if (nav)
                nav->pushViewController(screen, true);
            else
                delete screen;
        }
    } else {
        auto *alert = new AlertView(QStringLiteral("用户不存在"), QStringLiteral("无法找到该用户,请检查你填写的帐号是否正确"),
                                    QStringLiteral("确定"));
        alert->show();
    }
    if (TableView *results = resultsTable())
        results->reloadData();
}
