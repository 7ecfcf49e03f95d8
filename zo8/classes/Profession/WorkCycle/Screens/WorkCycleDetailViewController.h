#pragma once

// One work-circle post on its own screen, fetched from the server each time
// (request 1415 by "msgId"): the post, its praise line and replies, and an
// empty footer. The member praises or withdraws, answers the post or a
// reply through the reply bar (a draft per post and reply), copies or
// deletes his own replies, deletes his post, opens its link or place.

#include "Profession/Share/Feed/PelmoShareDetailScreen.h"

class WorkCycleData;
class WorkCycleDetailFavourTableViewCell;
class WorkCycleDetailHeadTableViewCell;
class WorkCycleDetailReplyTableViewCell;
class WorkCycleReplyData;
class WorkCycleReplyToolBar;

using WorkCycleDetailScreen =
    PelmoShareDetailScreen<WorkCycleData, WorkCycleReplyData, WorkCycleDetailHeadTableViewCell,
                           WorkCycleDetailReplyTableViewCell, WorkCycleDetailFavourTableViewCell>;

class WorkCycleDetailViewController : public WorkCycleDetailScreen {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("WorkCycleDetailViewController");
    static constexpr qint64 kRefreshBit = 512;

    explicit WorkCycleDetailViewController(QWidget *parent = nullptr);
    ~WorkCycleDetailViewController() override;

    WorkCycleReplyToolBar *toolBar() const;

    void loadDataFromServer() override;
    bool shouldUpdateForPushData(qint64 kinds) override { return (kinds & kRefreshBit) != 0; }
    void favourAction() override;

protected:
    WeiboToolBar *newReplyBar() override;
    void sendRequest(Request request, const QVariantMap &fields, QWidget *overlay, Success success,
                     Failure failure) override;
    std::shared_ptr<PelmoBaseStorageKeyModel> draftKey(const QString &replyId) const override;
};
