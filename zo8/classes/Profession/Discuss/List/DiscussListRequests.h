#pragma once

// The requests of the discussion list, grouping and label screens, and the
// reading of their answers. Callbacks run on the main thread.

#include "Network/QVRHttpRequest.h"
#include "Network/QVRNetworkProtocol.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class DiscussData;
class QVRRefreshBaseViewController;
class QVRRefreshControlProtocol;
class DiscussGroupLabelData;
class ServiceParam;
class QWidget;

class DiscussListRequests {
public:
    static constexpr int kListCode = 901;
    static constexpr int kCompleteCode = 909;
    static constexpr int kRestartCode = 910;
    static constexpr int kAddLabelCode = 942;
    static constexpr int kDeleteLabelCode = 943;
    static constexpr int kRenameLabelCode = 944;
    static constexpr int kFileLabelCode = 945;
    static constexpr int kGroupsCode = 946;

    using Done = std::function<void(const QVRResponsePtr &answer)>;

    // Null when there is no network module. With a view, a busy overlay
    // covers it while the request runs.
    static QVRHttpRequestPtr send(const std::shared_ptr<ServiceParam> &param, Done ok, Done failed,
                                  QWidget *view = nullptr);

    // The server's message of a failed answer; null after a transport failure.
    static QString serverMessage(const QVRResponsePtr &error);
    // The server's message, or the transport failure's.
    static QString failureMessage(const QVRResponsePtr &error);

    static QList<std::shared_ptr<DiscussData>> discussions(const QVRResponsePtr &answer);
    static QList<std::shared_ptr<DiscussGroupLabelData>> groups(const QVRResponsePtr &answer);

    // The numbered paging of the grouping and label screens: the screen's
    // head control loads page 1, its foot control the page after
    // `lastPage`; the control is told when `load` calls its completion.
    using PageLoad = std::function<void(int page, std::function<void()> finished)>;
    static void loadPageFor(QVRRefreshBaseViewController *screen, QVRRefreshControlProtocol *control, int lastPage,
                            const PageLoad &load);

    // 909 (status 3) or 910 (status 2) without a company id; on success the
    // stored row takes the status. `done` gets whether the server accepted.
    static QVRHttpRequestPtr changeStatus(const std::shared_ptr<DiscussData> &discussion, int status,
                                          std::function<void(bool ok, const QVRResponsePtr &answer)> done);
};
