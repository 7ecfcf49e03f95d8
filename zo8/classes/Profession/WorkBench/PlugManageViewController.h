#pragma once

// Plug management: the company's entries in two grids, the shown ones in
// the member's order and the hidden ones. In edit mode a tap moves an entry
// between the lists and a long press drags a shown entry to a new place;
// "完成" saves the layout and tells the work bench (refresh kind 1). Outside
// edit mode a tap opens the entry as the work bench does.

#include "Core/Screens/BaseViewController.h"

#include "foundation/NotificationCenter.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"

#include <QList>
#include <memory>

class CollectionView;
class PelmoModulePlugData;

class PlugManageViewController : public BaseViewController,
                                 public CollectionViewDataSource,
                                 public CollectionViewDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("PlugManageViewController");
    static inline const QString kBeginEditNotification = QStringLiteral("BeginEditPlugs");
    using Plugs = QList<std::shared_ptr<PelmoModulePlugData>>;

    explicit PlugManageViewController(QWidget *parent = nullptr);
    ~PlugManageViewController() override;

    void edit();
    void beginEdit();
    void save();
    bool editMode() const { return m_editMode; }
    Plugs visiblePlugs() const { return m_visiblePlugs; }
    Plugs hiddenPlugs() const { return m_hiddenPlugs; }
    CollectionView *collectionView() const { return m_collectionView; }
    // Section headers' titles, in order.
    QStringList sectionTitles() const;

    static QSize itemSize(int screenWidth);
    static int itemsFor(int count);

    int numberOfSections(CollectionView *collectionView) override;
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    void didSelectItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    QSize sizeForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(CollectionView *collectionView, int section) override;
    QWidget *viewForHeaderInSection(CollectionView *collectionView, int section) override;
    bool canMoveItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    bool canMoveItemTo(CollectionView *collectionView, const IndexPath &from, const IndexPath &to) override;
    void willMoveItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    void moveItem(CollectionView *collectionView, const IndexPath &from, const IndexPath &to) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The list a section shows.
    Plugs *listOf(int section);
    bool sectionShowsVisible(int section) const;
    void setEditButton();

    CollectionView *m_collectionView = nullptr;
    Plugs m_allPlugs;
    Plugs m_visiblePlugs;
    Plugs m_hiddenPlugs;
    bool m_editMode = false;
    NotificationCenter::Token m_beginEditToken{};
};
