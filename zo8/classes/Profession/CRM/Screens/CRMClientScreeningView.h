#pragma once

// The drop-down filter panel of the client list and the client search:
// the follower (one of the recently used ones, or any colleague through the
// picker), the business statuses, and one group per information item. It
// builds its grid and button bar inside the host view its owner shows and
// hides; "确定" reports the choice and remembers the followers offered,
// per member and company; "重置" clears the choice and reports nothing
// chosen.

#include "Profession/CRM/Screens/CRMClientScreeningDelete.h"

#include "ui/CollectionView.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class Button;
class CRMClientInformationData;
class ContactData;
class ViewController;

class CRMClientScreeningView : public QWidget, public CollectionViewDataSource, public CollectionViewDelegate {
    Q_OBJECT
public:
    using Item = std::shared_ptr<CRMClientInformationData>;
    using Person = std::shared_ptr<ContactData>;
    static constexpr int kBarBottom = 149;  // 65 + 44 + 40 above the host's bottom

    CRMClientScreeningView(const QRect &frame, ViewController *viewController, QWidget *superView,
                           const QList<Item> &titlDatas, uint from = 0);
    ~CRMClientScreeningView() override;

    void setAddClientScreeningDelegate(CRMClientScreeningDelete *delegate) { m_delegate = delegate; }
    CRMClientScreeningDelete *addClientScreeningDelegate() const { return m_delegate; }

    uint from() const { return m_from; }
    CollectionView *collectionView() const { return m_collectionView; }
    Button *resetBut() const { return m_resetBut; }
    Button *makeBut() const { return m_makeBut; }
    const QList<Item> &titlDatas() const { return m_titlDatas; }
    QStringList followData() const { return m_followData; }
    QStringList followDatas() const { return m_followDatas; }
    QList<QStringList> datas() const { return m_datas; }
    QList<Person> personData() const { return m_personData; }
    QList<Person> personDatas() const { return m_personDatas; }
    // Null while unset (a stored list without a choice), "" after a clear.
    QString fMid() const { return m_fMid; }

    void makeFollow();
    void resetFollow();
    // Opens the colleague picker for the follower.
    void tap();
    // What the picker hands back (null: the user backed out).
    void pickedFollower(const Person &person);
    // Drops the chosen statuses (nearby mode ignores them).
    void clearFollowChoice();
    // Item width on this screen: W / 320 × 95, cut to a whole number.
    static int itemWidth(int screenWidth);

    int numberOfSections(CollectionView *collectionView) override;
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    void didSelectItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    QSize sizeForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(CollectionView *collectionView, int section) override;
    QWidget *viewForHeaderInSection(CollectionView *collectionView, int section) override;

private:
    void initView(QWidget *superView);
    void reload();
    QString recentKey() const;
    QString itemTitle(int section, int item) const;
    bool isChosen(const IndexPath &indexPath) const;

    QPointer<ViewController> m_viewController;
    QPointer<QWidget> m_superView;
    uint m_from = 0;
    QList<Item> m_titlDatas;
    QStringList m_followData;
    QStringList m_followDatas;
    QList<QStringList> m_datas;
    QList<Person> m_personData;
    QList<Person> m_personDatas;
    QString m_fMid;
    QPointer<QWidget> m_mediaView;
    QPointer<CollectionView> m_collectionView;
    QPointer<Button> m_resetBut;
    QPointer<Button> m_makeBut;
    CRMClientScreeningDelete *m_delegate = nullptr;
};
