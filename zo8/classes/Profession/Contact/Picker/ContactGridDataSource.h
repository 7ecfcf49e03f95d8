#pragma once

// What the two member grids share (ContactCollectionViewDataSource and its
// arrow variant): a set of people shown as a grid of avatars in an editor,
// ending with an add control (and a delete-mode control) when editable.
// The grid serves a CollectionView as its data source and delegate; it
// never changes its own members: the owner does, in its add and delete
// callbacks, and reloads.
//
// Items: the members in order, then the add control (with couldEdit), then
// the delete control (with couldDelete, once there is a member). Items per
// row and margins follow the main screen's width (QVRScreen); with
// displayOmitMore only maxRowCount rows show until show-more adds five.
//
// The owner holds the grid (a shared_ptr, and so does the hosting cell);
// the grid holds its view and its owner screen weakly.

#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"

#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class CollectionView;
class CollectionViewCell;
class ContactData;
class NavContactViewController;
class ViewController;
struct SelectMutiContactsCompleteObject;
struct SelectMutiContactsInitObject;

class ContactGridDataSource : public QObject, public CollectionViewDataSource, public CollectionViewDelegate {
    Q_OBJECT
public:
    using Person = std::shared_ptr<ContactData>;
    using PersonCallback = std::function<void(const Person &)>;
    using PersonTest = std::function<bool(const Person &)>;

    static inline const QString kAddCellIdentifier = QStringLiteral("ContactAddCollectionViewCell");
    static inline const QString kDeleteCellIdentifier = QStringLiteral("ContactDeleteCollectionViewCell");
    static constexpr double kLineSpacing = 10;

    ~ContactGridDataSource() override;

    // The members, in display order.
    QList<Person> contacts;
    // Ends with the add control, and the delete control when couldDelete.
    bool couldEdit = false;
    bool couldDelete = true;
    // Delete mode: member cells show their delete badge.
    bool showDeleteControl = false;
    // Member cells show their tick.
    bool multSelect = false;
    // The grid may be cut to maxRowCount rows.
    bool displayOmitMore = false;
    int maxRowCount = 5;
    // Members that never show a delete badge.
    QStringList connotDeleteMids;
    // Shown as chosen and fixed in the picker; unset: the grid's contacts.
    std::optional<QList<Person>> unDeSelectContacts;
    // The picker's title.
    QString addContactsDescription;
    // The company whose record the picker starts in.
    QString coId;
    quint64 scope = 0;
    quint64 showType = 0;

    PersonCallback deleteContactCallback;
    // When unset, a tap on a member opens the member's profile.
    PersonCallback selectContactCallback;
    PersonTest isSelectCallback;
    PersonTest isCanSelectCallback;
    std::function<void()> showMoreContactCallback;

    // The owner: presents the picker, pushes profiles, keeps the picker
    // tool (when it adopts QVRViewControllerToolOwnerDelegate).
    ViewController *fatherController() const;
    void setFatherController(ViewController *screen);
    CollectionView *collectionView() const;
    // Becomes the view's data source and delegate, registers the cells and
    // applies the layout of the current screen width.
    void setCollectionView(CollectionView *view);
    // Spacing and insets of the current screen width on the view.
    void applyLayout();

    // Items per row, and rows for a number of items.
    int rowCount() const;
    int row(int itemCount) const;
    // Items of the whole grid, controls included.
    int count() const;
    // Cut to maxRowCount rows.
    bool hasMore() const;
    // Points the shown items take: (item height + 10) x rows - 10.
    float height() const;
    void showMoreAction();
    // The add control: opens the people picker from fatherController.
    void _addContactsAction();
    void _deleteContactAction(const Person &person);
    // The delete control: toggles delete mode and reloads.
    void toggleDeleteMode();

    // The flow layout's answers, in points.
    QMarginsF insetForSection() const;
    QSizeF itemSize() const;
    double minimumLineSpacing() const { return kLineSpacing; }
    double minimumInteritemSpacing() const;

    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    QSize sizeForItem(CollectionView *collectionView, const IndexPath &indexPath) override;

protected:
    ContactGridDataSource() = default;

    struct Metrics {
        int itemsPerRow;
        double margin;
    };
    virtual Metrics metricsFor(int screenWidth) const = 0;
    // Height of an item beyond its width.
    virtual double extraItemHeight() const = 0;
    // Points of the space between avatars an item takes for its name (half
    // on each side), the avatars staying where they are; 0 keeps the
    // designed items.
    virtual int nameOverhang() const { return 0; }
    virtual QString memberCellIdentifier() const = 0;
    // Makes member cells; outlives nothing (the view keeps it).
    virtual std::function<CollectionViewCell *()> memberCellFactory() const = 0;
    virtual bool controlsHaveArrow() const = 0;
    // The options the picker opens with, and what its outcome does.
    virtual void fillPickerOptions(SelectMutiContactsInitObject &options) const;
    virtual void pickerFinished(const std::shared_ptr<SelectMutiContactsCompleteObject> &result,
                                NavContactViewController *picker) = 0;
    static void dismissPicker(NavContactViewController *picker);

private:
    Metrics metrics() const;
    void selectHandle(const Person &person);
    void reload();

    QPointer<ViewController> m_fatherController;
    QPointer<CollectionView> m_collectionView;
};
