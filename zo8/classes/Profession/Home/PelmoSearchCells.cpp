/*
 * Fills and registers the result rows of the local search. The person cells let their base class
 * fill the row and then write the name again with the search text marked, so keyword has to be set
 * before configuration is called. The look-up, title and more rows share one private label cell,
 * which callers reach through textLabel. registerCells has to run on a table before it is asked
 * for these cells.
 */
#include "PelmoSearchCells.h"

#include "utils/ChosenFontScale.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Message/MsgGroup/SearchMsgGroupCells.h"
#include "utils/ViewUtil.h"

#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"

namespace {
// An empty name goes in as plain text, which clears what a reused label showed and spares the
// helper an empty string.
void showName(Label *label, const QString &name, const QString &keyword)
{
    if (name.isEmpty())
        label->setText(name);
    else
        label->setAttributedText(ViewUtil::attributeStringWithContent(name, keyword));
}

// A plain row with one label (look-up, title, more).
class TextRowCell : public TableViewCell {
public:
    TextRowCell(const QString &identifier, int fontSize, const QColor &color)
        : TableViewCell(CellStyle::Default, identifier), m_label(new Label(this))
    {
        m_label->setTextFont(ChosenFontScale::font(fontSize));
        m_label->setTextColor(color);
        // The look-up and title rows carry this tag too, as all three are made here.
        m_label->setProperty("tag", PelmoSearchCells::kMoreLabelTag);
    }
    Label *label() const { return m_label; }

protected:
    void layoutSubviews() override
    {
        TableViewCell::layoutSubviews();
        m_label->setGeometry(15, 0, width() - 30, height());
    }

private:
    Label *m_label;
};
}  // namespace

PelmoSearchContactListTableViewCell::PelmoSearchContactListTableViewCell(QWidget *parent)
    : ContactBaseTableViewCell(kIdentifier, parent), m_coName(new Label(this))
{
    m_coName->setTextFont(UIStyle::font(12));
    m_coName->setTextColor(QColor(0x999999));
    m_coName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void PelmoSearchContactListTableViewCell::configuration(const std::shared_ptr<ContactData> &contact, int contactType)
{
    ContactBaseTableViewCell::configuration(contact, contactType);
    const auto colleague = std::dynamic_pointer_cast<CompanyContactData>(contact);
    // Set on each fill, so a reused cell does not keep the shift of a former colleague. A contact
    // of another type, a null one and a colleague without a department all give 0.
    m_nameCenter = colleague && !colleague->departmentNameValue().isEmpty() ? -10 : 0;
    if (contact)
        showName(name(), contact->displayName(), keyword);
    QString company;
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    if (hub && hub->dbModule() && contact) {
        // One look-up per filled row, by the login member and the contact's company id. Where
        // nothing is found company stays empty, which clears the former name from a reused cell.
        const auto info = hub->dbModule()->searchSingle<CoInfoData>(
            QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {hub->mid(), contact->coIdValue()}));
        if (info)
            company = info->coName;
    }
    // Set again on each fill, so a font size chosen later also reaches cells made before.
    m_coName->setTextFont(ChosenFontScale::font(12));
    m_coName->setText(company);
    layoutSubviews();
}

void PelmoSearchContactListTableViewCell::layoutSubviews()
{
    ContactBaseTableViewCell::layoutSubviews();
    // A column 120 points wide that ends 15 before the right edge: in a cell of 375 it runs from
    // 240 to 360.
    m_coName->setGeometry(width() - 135, 0, 120, height());
}

PelmoSearchFriendListTableViewCell::PelmoSearchFriendListTableViewCell(QWidget *parent)
    : FriendListTableViewCell(kIdentifier, parent)
{
}

void PelmoSearchFriendListTableViewCell::configuration(const std::shared_ptr<ContactData> &person)
{
    FriendListTableViewCell::configuration(person);
    if (person)
        showName(name(), person->displayName(), keyword);
}

namespace PelmoSearchCells {

void registerCells(TableView *tableView)
{
    registerSearchMsgGroupCells(tableView);
    // Each factory gives its cell the identifier it is registered under; apart from that only font
    // size and colour tell these three rows apart.
    tableView->registerCell(kLookup, [] { return new TextRowCell(kLookup, 15, QColor(0x333333)); });
    tableView->registerCell(kTitle, [] { return new TextRowCell(kTitle, 13, QColor(0x999999)); });
    tableView->registerCell(kMore, [] { return new TextRowCell(kMore, 14, QColor(0x1685FE)); });
    tableView->registerCell(PelmoSearchContactListTableViewCell::kIdentifier,
                            [] { return new PelmoSearchContactListTableViewCell(); });
    tableView->registerCell(PelmoSearchFriendListTableViewCell::kIdentifier,
                            [] { return new PelmoSearchFriendListTableViewCell(); });
}

Label *textLabel(TableViewCell *cell)
{
    // Another kind of cell, or a null one, fails the cast and gives null, so callers have to check
    // the result.
    auto *row = dynamic_cast<TextRowCell *>(cell);
    return row ? row->label() : nullptr;
}

}  // namespace PelmoSearchCells
