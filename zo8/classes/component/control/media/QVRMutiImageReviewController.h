#pragma once

// The full-screen review of the album picker: pages through asset
// wrappers, ticks and unticks the shown photo and switches its
// full-resolution flag. Ticks and the limit go through the delegate.

#include "UIKit/PagePhotosDataSource.h"
#include "UIKit/QVRALAsset.h"

#include "ui/ViewController.h"

#include <QList>
#include <QPointer>
#include <functional>

class Button;
class PagePhotosView;
class QLabel;
class QVRMutiImageReviewController;

class QVRMutiImageReviewControllerDelegate {
public:
    virtual ~QVRMutiImageReviewControllerDelegate() = default;
    virtual bool reviewCouldSelect(QVRMutiImageReviewController *review, const QVRALAssetPtr &asset) = 0;
    virtual void reviewDidSelect(QVRMutiImageReviewController *review, const QVRALAssetPtr &asset) = 0;
    virtual void reviewDidUnSelect(QVRMutiImageReviewController *review, const QVRALAssetPtr &asset) = 0;
    virtual qint64 reviewSelectCountChange(QVRMutiImageReviewController *review) = 0;
    virtual void reviewFinishAction(QVRMutiImageReviewController *review) = 0;
};

class QVRMutiImageReviewController : public ViewController, public PagePhotosDataSource {
    Q_OBJECT
public:
    explicit QVRMutiImageReviewController(QWidget *parent = nullptr);
    ~QVRMutiImageReviewController() override;

    // "%.2fM" above 1 MiB, "%.2fK" above 1 KiB, else "%.2fB".
    static QString fileSize(qint64 bytes);
    // The opacity the review gave a view (1 when none).
    static qreal alphaOf(QWidget *view);

    QList<QVRALAssetPtr> assets() const { return m_assets; }
    void setAssets(const QList<QVRALAssetPtr> &assets) { m_assets = assets; }
    quint64 firstPage() const { return m_firstPage; }
    void setFirstPage(quint64 page) { m_firstPage = page; }
    // Not owned: the grid that pushed the review outlives it.
    void setDelegate(QVRMutiImageReviewControllerDelegate *delegate) { m_delegate = delegate; }
    void setBackActionCallback(std::function<void(QObject *)> callback) { m_backActionCallback = std::move(callback); }
    qint64 currentPage() const { return m_currentPage; }
    PagePhotosView *pageView() const { return m_pageView; }

    QWidget *topView() const { return m_topView; }
    QWidget *bottomView() const { return m_bottomView; }
    Button *backButton() const { return m_backButton; }
    Button *rightButton() const { return m_rightButton; }
    Button *btnFinish() const { return m_btnFinish; }
    QLabel *labelCount() const { return m_labelCount; }
    QLabel *imageCount() const { return m_imageCount; }
    Button *btnFullResolution() const { return m_btnFullResolution; }
    QLabel *fullResolutionLabel() const { return m_fullResolutionLabel; }

    void selectAction();
    void selectFullResolutionAction();
    void backAction() override;
    void finishAction();
    void tapAction();
    void selectCountChange();
    // Whether a touch on the view reaches the tap: not on the tick, back or
    // done button.
    bool shouldReceiveTouch(QWidget *touched) const;

    // Pager.
    int numberOfPages() override;
    QWidget *imageAtIndex(int index) override;
    void pageChange(quint64 page) override;
    void endScroll() override {}

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPageState(const QVRALAssetPtr &asset);
    void showFullResolution(bool on);
    QVRALAssetPtr currentAsset() const;
    // A control, or the toggle's text, that handles the tap itself.
    bool takesOwnTap(QWidget *touched) const;

    QList<QVRALAssetPtr> m_assets;
    quint64 m_firstPage = 0;
    QVRMutiImageReviewControllerDelegate *m_delegate = nullptr;
    std::function<void(QObject *)> m_backActionCallback;
    qint64 m_currentPage = 0;
    PagePhotosView *m_pageView = nullptr;
    QWidget *m_black = nullptr;
    QWidget *m_topView = nullptr;
    QWidget *m_bottomView = nullptr;
    Button *m_backButton = nullptr;
    Button *m_rightButton = nullptr;
    Button *m_btnFinish = nullptr;
    QLabel *m_labelCount = nullptr;
    QLabel *m_imageCount = nullptr;
    Button *m_btnFullResolution = nullptr;
    QLabel *m_fullResolutionLabel = nullptr;
    QPoint m_pressPos;
    QPointer<QWidget> m_pressed;
};
