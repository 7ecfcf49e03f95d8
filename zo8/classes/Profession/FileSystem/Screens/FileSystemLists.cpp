/*
 * Holds the steps that lists of entries have in common, as free functions that keep no state. One
 * picks and fills the cell of an entry, two small ones read the message and the company, and
 * beginLoad turns a pull on a refresh control into a page number and gives the caller's loader a
 * closure that ends the spinner.
 */
#include "FileSystemLists.h"

#include "Core/Network/PelmoResponseModel.h"

#include "Profession/FileSystem/Cells/FileGroupTableViewCell.h"
#include "Profession/FileTransfer/Cells/FileSingleTableViewCell.h"
#include "Profession/FileSystem/Model/FileSystemFileData.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"

#include "ui/TableView.h"

#include <QPointer>

namespace FileSystemLists {

// The table must have both identifiers registered with exactly these cell classes, because the
// casts are unchecked. A null entry takes the file branch.
TableViewCell *row(TableView *table, const std::shared_ptr<FileSystemFileData> &entry, bool last, qint64 ownerType,
                   bool deleted, QObject *host)
{
    if (entry && entry->isFolder()) {
        auto *cell = static_cast<FileGroupTableViewCell *>(table->dequeueReusableCell(QStringLiteral("FileGroupTableViewCell")));
        // A recycled cell still carries the last row's values, so the flag and delegates are set
        // on each use, before configuration.
        cell->isDeleted = deleted;
        cell->setDelegate(host);
        cell->setEditDelegate(host);
        cell->configuration(entry, last, ownerType);
        return cell;
    }
    auto *cell = static_cast<FileSingleTableViewCell *>(table->dequeueReusableCell(QStringLiteral("fileCell")));
    cell->isDeleted = deleted;
    cell->setDelegate(host);
    cell->setEditDelegate(host);
    // An entry of another kind has no form of its own: it shows as a file row.
    cell->configuration(entry, last, 0, ownerType);
    return cell;
}

QString failureText(const std::shared_ptr<QVRNetworkResponseParserProtocol> &error)
{
    const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
    return answer ? answer->msg : QString();
}

QString company(const ViewController *screen)
{
    const QString own = UIViewControllerPelmo::coId(screen);
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    // Without a hub the empty text is returned, so callers can get no company at all.
    return own.isEmpty() && hub ? hub->coId() : own;
}

bool beginLoad(QVRRefreshBaseViewController *screen, QVRRefreshControlProtocol *control, int currentPage,
               const std::function<void(int page, std::function<void()> finished)> &load)
{
    QPointer<QVRRefreshBaseViewController> self(screen);
    const bool head = control && control == static_cast<QVRRefreshControlProtocol *>(screen->headView());
    const bool foot =
        control && screen->footView() && control == static_cast<QVRRefreshControlProtocol *>(screen->footView());
    if (!head && !foot)
        return false;
    screen->setLoading(true);
    // The counter moves only when a page came: a failed load-more is asked
    // for again next time.
    load(head ? 1 : currentPage + 1, [self, head] {
        if (!self)
            return;
        // The spinner that was started is the one that ends. The foot view is looked up again
        // because it may be gone by now.
        if (head)
            self->headView()->loadFinish();
        else if (self->footView())
            self->footView()->loadFinish();
        self->setLoading(false);
    });
    return true;
}

}  // namespace FileSystemLists
