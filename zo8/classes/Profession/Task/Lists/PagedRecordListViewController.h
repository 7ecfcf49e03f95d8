#pragma once

// The paged server lists of tasks and projects (collaboration, deleted,
// search, move target): page 1 replaces the rows, a later page appends, the
// pull asks page 1 and the footer the next page. A page counts once its
// answer arrived, so a failed load-more asks for the same page again. An
// answer for a condition the screen left meanwhile (`answerKey`) is
// dropped. The empty picture shows once the server answered with no row.
// What a screen asks and which records it shows are its hooks.

#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"

#include "Network/QVRNetworkProtocol.h"

#include <functional>
#include <memory>
#include <optional>

class ServiceParam;

class PagedRecordListViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
public:
    using Records = QList<QVRJsonModelPtr>;
    using PageLoaded = std::function<void(const std::optional<Records> &records)>;

    ~PagedRecordListViewController() override;

    int currentPage() const { return m_currentPage; }
    // 20 rows on the wide phone, 14 otherwise.
    int pageSize() const override;
    // Sends nothing when `pageRequest` asks nothing; the completion then
    // gets null, so the control that asked stops.
    void loadDataFromServiceWithPage(int page, PageLoaded complete);
    void update() override { loadDataFromServiceWithPage(1, nullptr); }

    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;

protected:
    explicit PagedRecordListViewController(QWidget *parent);

    // --- hooks
    // Page `page` of `size` rows; null sends nothing.
    virtual std::shared_ptr<ServiceParam> pageRequest(int page, int size) = 0;
    virtual const QMetaObject *recordClass() const = 0;
    // Whether an answered record becomes a row; a full page still means more.
    virtual bool showsRecord(const QVRJsonModelPtr &) const { return true; }
    // The condition a page was asked for; another one when it lands drops it.
    virtual QString answerKey() const { return {}; }
    virtual bool pageHasMore(int received, int size) const { return received >= size; }
    // Records carry no company of their own; lists of one company stamp it.
    virtual bool stampsCompany() const { return false; }
    // A busy overlay covers the empty list while page 1 loads.
    virtual bool coversWhileLoading() const { return true; }
    virtual QWidget *failureToastView();
    // After a pull or a load-more ended, with or without an answer.
    virtual void refreshEnded(QVRRefreshControlProtocol *control);
    virtual bool showsEmptyPicture() const;

    // Puts the empty picture on the table, hidden; for viewDidLoad.
    void installEmptyPicture();
    // A stored change of these kinds (another member's) reloads page 1, the
    // table keeping its offset; for viewDidLoad.
    void followChanges(const QList<PelmoRecordChange::Kind> &kinds);
    bool answered() const { return m_answered; }
    // Drops the rows and the answered state, as before a first load.
    void resetRecords();
    // The first row that `matches`, removed; -1 when none.
    int removeRecordWhere(const std::function<bool(const QVRJsonModelPtr &)> &matches);

    template <class T, class Matches>
    int removeRowOf(Matches matches)
    {
        return removeRecordWhere([&matches](const QVRJsonModelPtr &record) {
            const auto row = std::dynamic_pointer_cast<T>(record);
            return row && matches(row);
        });
    }
    // The screen directly below in the navigation stack reloads.
    void updateScreenBelow();

    template <class T>
    std::shared_ptr<T> recordAt(int row) const
    {
        return std::dynamic_pointer_cast<T>(m_records.value(row));
    }
    template <class T>
    QList<std::shared_ptr<T>> recordsAs() const
    {
        QList<std::shared_ptr<T>> typed;
        typed.reserve(m_records.size());
        for (const QVRJsonModelPtr &record : m_records)
            if (auto row = std::dynamic_pointer_cast<T>(record))
                typed.append(row);
        return typed;
    }

    Records m_records;

private:
    void pageAnswered(int page, int size, const Records &records);

    std::unique_ptr<PelmoRecordChangeFollower> m_follower;

    int m_currentPage = 1;
    bool m_answered = false;
};
