#pragma once

// The photo grid of one album: ticks in the order of ticking, the count in
// the bottom bar, the review on the whole album or on the ticked photos,
// the picker's maximum, finishing and cancelling.

#include "QVRMutiImageReviewController.h"

#include "UIKit/QVRMutiImagePickerAssetCellDelegate.h"

#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"
#include "ui/ViewController.h"

#include <QList>

#include <atomic>
#include <memory>

class Button;
class CollectionView;
class QLabel;
class QTimer;

class QVRMutiImagePickerAssetViewController : public ViewController,
                                              public CollectionViewDataSource,
                                              public CollectionViewDelegate,
                                              public QVRMutiImagePickerAssetCellDelegate,
                                              public QVRMutiImageReviewControllerDelegate {
    Q_OBJECT
public:
    explicit QVRMutiImagePickerAssetViewController(QWidget *parent = nullptr);
    ~QVRMutiImagePickerAssetViewController() override;

    // 70 points on a 375-point-wide screen, 76 on every other.
    static QSize itemSizeForScreenWidth(int width);

    // The album folder. Set before the view loads, its listing starts at
    // once beside the screen's own set-up and is what the view shows.
    QString group() const { return m_group; }
    void setGroup(const QString &folder);
    bool isDefultFullResolution() const { return m_isDefultFullResolution; }
    void setIsDefultFullResolution(bool full) { m_isDefultFullResolution = full; }
    const QList<QVRALAssetPtr> &assets() const { return m_assets; }
    const QList<QVRALAssetPtr> &selectAssets() const { return m_selectAssets; }

    CollectionView *collectionView() const { return m_collectionView; }
    QLabel *labelCount() const { return m_labelCount; }
    QLabel *backViewCount() const { return m_backViewCount; }
    Button *btnReview() const { return m_btnReview; }
    Button *btnComplete() const { return m_btnComplete; }

    void loadAssets();
    void changeSelectCount();
    void preViewAction();
    void completeAction();
    void cancelAction();

    // Collection.
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    // A tap on a photo (the grid's press rules decide it) opens it.
    void didSelectItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    // Cells.
    bool coundSelectAsset(const QVRALAssetPtr &asset, QVRMutiImagePickerAssetCell *cell) override;
    void selectAsset(const QVRALAssetPtr &asset, QVRMutiImagePickerAssetCell *cell) override;
    void unSelectAsset(const QVRALAssetPtr &asset, QVRMutiImagePickerAssetCell *cell) override;
    void lookImageWithAsset(const QVRALAssetPtr &asset, QVRMutiImagePickerAssetCell *cell) override;
    // Review.
    bool reviewCouldSelect(QVRMutiImageReviewController *review, const QVRALAssetPtr &asset) override;
    void reviewDidSelect(QVRMutiImageReviewController *review, const QVRALAssetPtr &asset) override;
    void reviewDidUnSelect(QVRMutiImageReviewController *review, const QVRALAssetPtr &asset) override;
    qint64 reviewSelectCountChange(QVRMutiImageReviewController *review) override;
    void reviewFinishAction(QVRMutiImageReviewController *review) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool mayTickOneMore();
    void tick(const QVRALAssetPtr &asset);
    void untick(const QVRALAssetPtr &asset);
    void updateTitle();
    void openReview(const QList<QVRALAssetPtr> &pages, qint64 firstPage);
    // The last photo at the bottom of the grid.
    void showEnd();
    void schedulePrefetch();
    void prefetchNextScreen();
    void sweepOnce();
    // The folder's media files: the listing started by setGroup when it is
    // the group's and not yet taken, else read now.
    QStringList takeListing();

    struct EarlyListing;
    QString m_group;
    std::shared_ptr<EarlyListing> m_listing;
    bool m_isDefultFullResolution = false;
    QList<QVRALAssetPtr> m_assets;
    QList<QVRALAssetPtr> m_selectAssets;
    bool m_assetsLoaded = false;
    CollectionView *m_collectionView = nullptr;
    QWidget *m_toolBar = nullptr;
    QLabel *m_labelCount = nullptr;
    QLabel *m_backViewCount = nullptr;
    Button *m_btnReview = nullptr;
    Button *m_btnComplete = nullptr;
    QTimer *m_prefetchTimer = nullptr;
    bool m_swept = false;
    // From the loading until the user moves the grid or it is moved to the
    // end a second after opening: every layout keeps the end in view.
    bool m_holdEnd = false;
    bool m_movingToEnd = false;
    // The offset the grid had when the review opened over it: the grid
    // grows while the review hides the bar, which cuts the offset, and
    // takes it back once it is as short again. -1: none to take back.
    int m_coveredOffset = -1;
    void takeBackCoveredOffset();
    int m_prefetchOffset = 0;
    // Moves on with each read-ahead: reads of a screen scrolled past stop.
    std::shared_ptr<std::atomic<quint64>> m_prefetchRound = std::make_shared<std::atomic<quint64>>(0);
};
