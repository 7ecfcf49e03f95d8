#pragma once

// The list of a company's categories (notice categories, colleague-circle
// categories): shown as a screen or dropped over another screen, cached in
// the local store (ten at most are read back), refreshed from the server,
// and a row hands its category to finishActionCallback.
//
// A feature derives a record class on TypeData and a screen that names it
// (getEntityClass) with the request code of its list (getTypeListTag).

#include "BaseTableViewController.h"
#include "PelmoViewProtocol.h"
#include "TypeData.h"

#include "Network/QVRNetworkProtocol.h"

#include <QList>
#include <functional>
#include <memory>
#include <optional>

class QVRRecordClass;

class BaseTypeViewController : public BaseTableViewController, public PelmoViewProtocol {
    Q_OBJECT
public:
    using Records = QList<std::shared_ptr<TypeData>>;
    using RecordsCallback = std::function<void(const Records &records)>;
    // The new records, or nothing when the request failed.
    using ServiceCallback = std::function<void(const std::optional<Records> &records)>;

    static constexpr int kPageSize = 10;

    explicit BaseTypeViewController(QWidget *parent = nullptr);
    ~BaseTypeViewController() override;

    // --- what a feature's list names
    // The record class on TypeData (its meta-object): answers are made into
    // it and it is stored in its table.
    virtual const QMetaObject *getEntityClass() const { return nullptr; }
    virtual qint64 getTypeListTag() const { return 0; }
    // Seconds the hide animation lasts.
    virtual double duration() const { return 0.1; }

    Records datas() const { return m_datas; }
    // The category to mark as chosen (compared as a number).
    QString clId() const { return m_clId; }
    void setClId(const QString &clId) { m_clId = clId; }
    // Yes: a choice list with a check mark; no or unset: disclosure rows.
    std::optional<bool> select() const { return m_select; }
    void setSelect(std::optional<bool> select) { m_select = select; }
    bool showing() const { return m_showing; }

    // The network module requests go through; the application's shared one
    // unless a test or feature sets another.
    void setNetworkModule(std::shared_ptr<QVRNetworkProtocol> module) { m_network = std::move(module); }
    std::shared_ptr<QVRNetworkProtocol> networkModule() const;

    void loadDataFromDb(RecordsCallback callback);
    void loadDataFromService(const QVariant &nextId, ServiceCallback complete);
    // The stored list, then the server's first page.
    void update() override;
    // Refreshes for the kinds it wants, wherever it is shown (an overlay
    // outside any navigation stack too).
    void receivePushMsg(qint64 kinds) override;

    void showInView(QWidget *view, const QRect &frame, Animation animation) override;
    void hide(Animation animation) override;

    // Two categories a section.
    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // The stored class of the records; null when the class is not a
    // registered database record (nothing is then read or stored).
    const QVRRecordClass *recordClass() const;
    std::shared_ptr<TypeData> recordAt(const IndexPath &indexPath) const;
    bool isChosen(const IndexPath &indexPath) const;

    Records m_datas;
    QString m_clId;
    std::optional<bool> m_select;
    bool m_showing = false;
    std::shared_ptr<QVRNetworkProtocol> m_network;
};
