/*
 * Fills a fixed menu whose rows() table pairs a row's cell identifier with the name of the screen
 * it opens. cellForRow draws the row from that identifier and a parallel table of looks, and
 * didSelectRow pushes the named screen. The company id has no member here: company() and
 * setCompany() go through UIViewControllerPelmo, and a tap hands the id on to the pushed screen.
 */
#include "AskContactTableViewController.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"

#include "ui/NavigationItem.h"
#include "ui/TableViewCell.h"

#include <QColor>

const QList<QPair<QString, QString>> &AskContactTableViewController::rows()
{
    static const QList<QPair<QString, QString>> table = {
        {QStringLiteral("secondRowCell"), QStringLiteral("PhoneContactViewController")},
        {QStringLiteral("thirdRowCell"), QStringLiteral("AskContactViewController")},
        {QStringLiteral("fourthRowCell"), QStringLiteral("FaceAskViewController")},
    };
    return table;
}

AskContactTableViewController::AskContactTableViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setObjectName(kIdentifier);
}

QString AskContactTableViewController::company() const
{
    return UIViewControllerPelmo::coId(this);
}

void AskContactTableViewController::setCompany(const QString &coId)
{
    UIViewControllerPelmo::setCoId(this, coId);
}

void AskContactTableViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("邀请同事"));
    UIViewControllerPelmo::setBackButton(this, QStringLiteral("取消"));
    tableView()->setBackgroundColor(QColor(0xF8, 0xF8, 0xF8));
    tableView()->setSeparatorColor(QColor(0xE1, 0xE1, 0xE1));
}

int AskContactTableViewController::numberOfRowsInSection(TableView *, int)
{
    return int(rows().size());
}

int AskContactTableViewController::heightForRow(TableView *, const IndexPath &)
{
    return 55;
}

TableViewCell *AskContactTableViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    struct Look {
        const char *title;
        QColor color;
        const char *glyph;
    };
    // Indexed by the same row as rows(), so both tables need the same length and order; the clamp
    // below bounds the index by rows().size() alone.
    static const Look looks[] = {
        {"从手机通讯录邀请", QColor(0x4C, 0xAF, 0x50), "通"},
        {"通过手机号或邮箱邀请", QColor(0x1E, 0x90, 0xFF), "邀"},
        {"当面邀请", QColor(0xFF, 0x95, 0x00), "码"},
    };
    const int row = std::clamp(indexPath.row, 0, int(rows().size()) - 1);
    const QString identifier = rows().at(row).first;
    // Title, colour and glyph are set only when a cell is made. That works because each row has
    // its own identifier: with a shared one, a reused cell could bring another row's text.
    TableViewCell *cell = tableView->dequeueReusableCell(identifier);
    if (!cell)
        cell = ContactRowSupport::makeEntryCell(identifier, QString::fromUtf8(looks[row].title), looks[row].color,
                                                QString::fromUtf8(looks[row].glyph));
    return cell;
}

void AskContactTableViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= rows().size())
        return;
    // Read at the tap and captured by value, so the callback needs nothing from this screen.
    const QString coId = company();
    ContactRowSupport::pushScreen(this, rows().at(indexPath.row).second,
                                  [coId](ViewController *screen) { UIViewControllerPelmo::setCoId(screen, coId); });
}
