#pragma once

// Every file sent in one discussion, from the server in pages of 100
// (request 936). A tap opens the file: pictures in the picture viewer,
// stored files the built-in viewer shows at once, the rest in the preview
// screen, which downloads them. A failed page is asked again by the next
// load-more.

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <QList>
#include <functional>
#include <memory>

class PelmoFileModel;

class DiscussFilesViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString dId MEMBER dId)
public:
    static constexpr int kPageSize = 100;
    using Files = QList<std::shared_ptr<PelmoFileModel>>;
    using PageCompletion = std::function<void(const Files &files, bool success)>;

    explicit DiscussFilesViewController(QWidget *parent = nullptr);
    ~DiscussFilesViewController() override;

    QString dId;

    qint64 currentPage() const { return m_currentPage; }
    const Files &datas() const { return m_datas; }

    void loadDatasFromServer(qint64 page, PageCompletion complete);
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void openFile(const std::shared_ptr<PelmoFileModel> &file);

    qint64 m_currentPage = 0;
    Files m_datas;
};
