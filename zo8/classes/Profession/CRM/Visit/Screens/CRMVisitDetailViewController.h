#pragma once

// One visit or communication record on its own screen, fetched from the
// server each time (request 1510 by "msgId", in the record's company): the
// record, its likes row and replies, and an empty footer. The member likes
// or takes the like back, answers the record or a reply through the reply
// bar (a draft per record and reply), copies or deletes his own replies,
// deletes his record, opens its place or the client's timeline. A CRM
// message (refresh bit 1) loads the record again.

#include "Profession/Share/Feed/PelmoShareDetailScreen.h"

class CRMVisitData;
class CRMVisitDetailFavourTableViewCell;
class CRMVisitDetailHeadTableViewCell;
class CRMVisitDetailReplyTableViewCell;
class CRMVisitReplyData;
class WorkCycleReplyToolBar;

using CRMVisitDetailScreen = PelmoShareDetailScreen<CRMVisitData, CRMVisitReplyData, CRMVisitDetailHeadTableViewCell,
                                                    CRMVisitDetailReplyTableViewCell, CRMVisitDetailFavourTableViewCell>;

class CRMVisitDetailViewController : public CRMVisitDetailScreen {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CRMVisitDetailViewController");
    static constexpr qint64 kRefreshBit = 1;
    static constexpr qint64 kRecordRequest = 1510;

    explicit CRMVisitDetailViewController(QWidget *parent = nullptr);
    ~CRMVisitDetailViewController() override;

    // The record's company, handed on by the opener.
    QString companyId() const;
    WorkCycleReplyToolBar *toolBar() const;

    void loadDataFromServer() override;
    bool shouldUpdateForPushData(qint64 kinds) override { return (kinds & kRefreshBit) != 0; }
    void favourAction() override;

protected:
    // "companyClickAction" opens the client's timeline.
    void otherOperation(const QString &operation, const QVariant &object) override;
    WeiboToolBar *newReplyBar() override;
    void sendRequest(Request request, const QVariantMap &fields, QWidget *overlay, Success success,
                     Failure failure) override;
    std::shared_ptr<PelmoBaseStorageKeyModel> draftKey(const QString &replyId) const override;
};
