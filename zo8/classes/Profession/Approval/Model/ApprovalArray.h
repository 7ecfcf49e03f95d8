#pragma once

// One paged list of approvals for one relation of the login member to them
// (0 filed by him, 1 waiting for his decision, 2 notified to him), loaded
// with request 1811. Loaded pages store the approvals that wait for his
// decision; the first page of the to-approve list replaces his stored ones
// of the company, so that the pending counts follow the server.
//
// Used from the main thread only; answers arrive there.

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class ApprovalData;

class ApprovalArray : public std::enable_shared_from_this<ApprovalArray> {
public:
    using Completion = std::function<void(bool gotApprovals)>;
    using ShowText = std::function<void(const QString &text)>;

    static constexpr qint64 kListRequest = 1811;
    static constexpr quint64 kMine = 0;
    static constexpr quint64 kToApprove = 1;
    static constexpr quint64 kNotified = 2;

    ApprovalArray();
    ~ApprovalArray();

    static std::shared_ptr<ApprovalArray> newApprovalArrayWithownerType(quint64 ownerType);
    // The "mType" an owner type sends: 0 "1", 1 "2", any other "3".
    static QString mTypeOf(quint64 ownerType);
    // 20 on 414-point screens, else 14.
    static int defaultPageSize();
    // Where failures are shown (a toast on the key window by default; null
    // brings the default back).
    static void setShowText(ShowText show);

    quint64 ownerType = 0;
    bool root = false;
    bool hasMore = false;
    qint64 currentPage = 0;
    // The last request failed (the held records are those from before).
    bool lastLoadFailed = false;

    const QList<std::shared_ptr<ApprovalData>> &datas() const { return m_datas; }

    // The first page, replacing the held records. A count of 0 or an
    // invalid one lets the holder choose the page size.
    void refreshRootApprovalsFromServer(Completion complete, const QString &coId, const QVariant &count);
    // The page after the last held record (the first on an empty holder).
    void loadRootApprovalsFromServer(Completion complete, const QString &coId, const QVariant &count);

    void addObject(const QVariant &object);
    void addObject(const std::shared_ptr<ApprovalData> &approval);
    int count() const { return int(m_datas.size()); }
    int approvalCount() const { return count(); }
    std::shared_ptr<ApprovalData> objectAtIndex(int index) const { return m_datas.value(index); }
    std::shared_ptr<ApprovalData> approvalAtIndex(int index) const { return objectAtIndex(index); }

private:
    void load(bool refresh, Completion complete, const QString &coId, const QVariant &count);
    // Takes a page in; answers how many approvals it held.
    int take(bool refresh, bool wasEmpty, const QVariant &list, const QString &coId);

    QList<std::shared_ptr<ApprovalData>> m_datas;
};
