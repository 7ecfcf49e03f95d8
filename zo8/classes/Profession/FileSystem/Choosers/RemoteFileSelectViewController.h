#pragma once

// The chooser of files kept on the server: one folder of the member's own
// ("ownType" 1) or of the company's files ("ownType" 2), 100 entries a page,
// a name search at the top level. Sub-folders open in further choosers that
// share the two choice lists, so a file chosen below stays chosen above.
// "确定" hands the chosen entries to the navigation stack's finish callback.

#include "Core/Screens/BaseTableViewController.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

class CustomSearchBar;
class FileSystemFileData;

class RemoteFileSelectViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString ownType MEMBER ownType)
    Q_PROPERTY(QString docParentId MEMBER docParentId)
    Q_PROPERTY(QString docParantName MEMBER docParantName)
    Q_PROPERTY(qint64 maxSelectCount MEMBER maxSelectCount)
public:
    static inline const QString kIdentifier = QStringLiteral("RemoteFileSelectViewController");
    static constexpr int kPageSize = 100;

    using Entry = std::shared_ptr<FileSystemFileData>;
    // Shared by every chooser of one use.
    struct Choice {
        QStringList ids;
        QList<Entry> entries;
    };

    explicit RemoteFileSelectViewController(QWidget *parent = nullptr);
    ~RemoteFileSelectViewController() override;

    QString ownType;
    QString docParentId;
    QString docParantName;
    qint64 maxSelectCount = 0;

    std::shared_ptr<Choice> choice() const { return m_choice; }
    void setChoice(const std::shared_ptr<Choice> &choice) { m_choice = choice; }
    QList<Entry> files() const { return m_files; }
    int currentPage() const { return m_currentPage; }
    CustomSearchBar *searchBar() const { return m_searchBar; }

    // "确定": the chosen entries in the order chosen, as a list of records.
    void makeAction();
    void loadDatasFromServer(int page, std::function<void(bool ok)> complete);
    void searchTextChanged(const QString &text);
    // A tap on a file: chosen or unchosen; false when refused.
    bool toggle(const Entry &entry);

    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    void scrollViewDidScroll(TableView *tableView) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QString company() const;

    std::shared_ptr<Choice> m_choice;
    QList<Entry> m_files;
    int m_currentPage = 0;
    quint64 m_generation = 0;
    CustomSearchBar *m_searchBar = nullptr;
};

// "选取文件": the three sources as a list; its choosers may take nine files.
class FileSelectRootViewController : public BaseTableViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("FileSelectRootViewController");
    static constexpr qint64 kLimit = 9;

    explicit FileSelectRootViewController(QWidget *parent = nullptr);
    ~FileSelectRootViewController() override;

    static QStringList sources();
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
};
