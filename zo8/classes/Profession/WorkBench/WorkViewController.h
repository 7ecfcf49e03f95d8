#pragma once

// The work-bench tab: the current company (or joining and creating one),
// the company's entries in the member's arrangement with their badges (a
// list of rows up to six entries, a four-column grid above), and a last row
// with the help centre and the entry settings.

#include "WorkPlugCells.h"

#include "Core/Screens/BaseViewController.h"

#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"

#include <QList>
#include <QSize>
#include <memory>

class CollectionView;
class PelmoRecordChangeFollower;
class MainShortcutTool;
class PelmoModulePlugData;
class WorkOptionLists;

// Where the entries sit for a number of entries (pure arithmetic).
namespace WorkBenchLayout {
int sections(int entries, bool hasCompany);
int items(int entries, bool hasCompany, int section);
// Entry index (0-based) of a cell; -1 for the last row, blank cells or none.
int entryAt(int entries, int section, int item);
bool isLastRow(int entries, int section);
QSize itemSize(int entries, int section, int screenWidth);
int headerHeight(int entries, int section, bool hasCompany, quint64 fontSize);
}

class WorkViewController : public BaseViewController,
                           public CollectionViewDataSource,
                           public CollectionViewDelegate,
                           public WorkPlugAssistCenterViewCellDelete {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("WorkViewController");
    static constexpr qint64 kCompanyDetail = 350;

    explicit WorkViewController(QWidget *parent = nullptr);
    ~WorkViewController() override;

    void update() override;
    bool shouldUpdateForPushData(qint64 kinds) override;

    QList<std::shared_ptr<PelmoModulePlugData>> plugs() const { return m_plugs; }
    CollectionView *collectionView() const { return m_collectionView; }
    WorkOptionLists *optionLists() const { return m_optionLists.get(); }
    void rightBtnClickAction();

    // CollectionViewDataSource / Delegate.
    int numberOfSections(CollectionView *collectionView) override;
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    void didSelectItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    QSize sizeForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(CollectionView *collectionView, int section) override;
    QWidget *viewForHeaderInSection(CollectionView *collectionView, int section) override;
    void scrollViewDidScroll(CollectionView *collectionView) override;

    void assistCenterBut(WorkPlugAssistCenterViewCell *cell) override;
    void functionSettingBut(WorkPlugAssistCenterViewCell *cell) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool hasCompany() const;
    QWidget *makeCompanyHeader();
    // The company information screen of the current company.
    void openCompanyInfo();
    // quiet: a failure shows nothing (the header keeps what it has).
    void loadCompanyDetail(bool quiet = false);

    CollectionView *m_collectionView = nullptr;
    std::unique_ptr<MainShortcutTool> m_shortCutTool;
    QList<std::shared_ptr<PelmoModulePlugData>> m_plugs;
    bool m_detailAsked = false;
    bool m_shownBefore = false;
    std::unique_ptr<PelmoRecordChangeFollower> m_companyFollower;  // the header's company
    std::unique_ptr<WorkOptionLists> m_optionLists;
    quint64 m_reloadToken = 0;
};
