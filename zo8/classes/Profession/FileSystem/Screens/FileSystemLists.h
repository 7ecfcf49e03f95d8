#pragma once

// What the browser and the deleted-files list share: the row of an entry,
// the screen's company, the answer's message, and the pull-down and
// load-more steps of a list paged by number.

#include <QString>
#include <functional>
#include <memory>

class FileSystemFileData;
class QObject;
class QVRRefreshBaseViewController;
class QVRRefreshControlProtocol;
class TableView;
class TableViewCell;
class ViewController;
class QVRNetworkResponseParserProtocol;

namespace FileSystemLists {

// A folder row for a folder, a file row for anything else, configured for
// the list; `host` is the rows' delegate and edit delegate.
TableViewCell *row(TableView *table, const std::shared_ptr<FileSystemFileData> &entry, bool last, qint64 ownerType,
                   bool deleted, QObject *host);
// The answer's message; empty when it has none.
QString failureText(const std::shared_ptr<QVRNetworkResponseParserProtocol> &error);
// The company set on the screen, else the member's current one.
QString company(const ViewController *screen);
// Pull-down loads page 1, load-more `currentPage + 1`; the control
// finishes when `load` calls back. False for another control.
bool beginLoad(QVRRefreshBaseViewController *screen, QVRRefreshControlProtocol *control, int currentPage,
               const std::function<void(int page, std::function<void()> finished)> &load);

}  // namespace FileSystemLists
