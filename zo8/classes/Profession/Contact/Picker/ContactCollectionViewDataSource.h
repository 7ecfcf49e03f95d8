#pragma once

// The data source of a member grid: the people, then an add item (when the
// host may edit) that opens the multiple-choice picker, then a delete
// toggle (when removal is allowed too and there are people). A tap on a
// person opens his profile on the host's navigation stack. With omission
// on, at most maxRowCount rows show until showMoreAction raises it.

#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class ContactData;
class DepartmentData;
class NavContactViewController;
class ViewController;

class ContactCollectionViewDataSource : public QObject,
                                        public CollectionViewDataSource,
                                        public CollectionViewDelegate {
    Q_OBJECT
public:
    using Person = std::shared_ptr<ContactData>;
    using AddCallback = std::function<void(const QList<Person> &people,
                                           const QList<std::shared_ptr<DepartmentData>> &departs,
                                           NavContactViewController *picker)>;
    using DeleteCallback = std::function<void(const Person &person)>;

    static constexpr int kItemHeight = 80;
    static inline const QString kItemIdentifier = QStringLiteral("ContactCollectionViewCell");

    explicit ContactCollectionViewDataSource(QObject *parent = nullptr);
    ~ContactCollectionViewDataSource() override;

    ViewController *fatherController() const;
    void setFatherController(ViewController *father);
    QString addContactsDescription;
    quint64 scope = 0;
    int type = 4;
    AddCallback addContactsCallback;
    DeleteCallback deleteContactCallback;
    std::function<void()> showMoreContactCallback;
    bool couldEdit = false;
    bool couldDelete = false;
    bool displayOmitMore = false;
    int maxRowCount = 5;
    QList<Person> contacts;
    QList<Person> unDeSelectContacts;

    // 5 items a row on a screen 414 points wide, else 4.
    static int rowCount();
    int itemCount() const;
    // The grid's height for its items (rows shown) at the screen's width.
    int height() const;
    bool hasMore() const;
    void showMoreAction();
    bool deleting() const { return m_deleting; }

    // The add item: the picker, as the add cell opens it.
    void addContacts();

    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    void didSelectItem(CollectionView *collectionView, const IndexPath &indexPath) override;

private:
    int rowsNeeded() const;
    QPointer<ViewController> m_fatherController;
    bool m_deleting = false;
};
