#pragma once

// The album picker: a navigation stack over the album list, carrying the
// settings of one picking and the delegate that hears how it ended. The
// delegate dismisses the picker; the picker closes itself only when its
// delegate is gone.

#include "UIKit/QVRALAsset.h"

#include "ui/NavigationController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QList>
#include <QStringList>
#include <memory>

class QVRMutiImagePickerViewController;
class TableView;

class QVRMutiImagePickerViewControllerDelegate {
public:
    virtual ~QVRMutiImagePickerViewControllerDelegate() = default;
    // At least one photo, in the order of ticking.
    virtual void didFinishPickingAssets(QVRMutiImagePickerViewController *picker, const QList<QVRALAssetPtr> &assets)
    {
        Q_UNUSED(picker) Q_UNUSED(assets)
    }
    virtual void didCancelPickingAssets(QVRMutiImagePickerViewController *picker) { Q_UNUSED(picker) }
};

// The albums of the photo album folder, newest report on top.
class QVRMutiImagePickerGroupViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 80;

    explicit QVRMutiImagePickerGroupViewController(QWidget *parent = nullptr);

    // The album folder; the photo album's unless set before loading.
    QString library() const { return m_library; }
    void setLibrary(const QString &folder) { m_library = folder; }
    QStringList groups() const { return m_groups; }
    bool isDefultFullResolution() const { return m_isDefultFullResolution; }
    void setIsDefultFullResolution(bool full) { m_isDefultFullResolution = full; }
    TableView *tableView() const { return m_table; }

    void loadAssetGroups();
    void cancelAction();

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    // Back from an album: its row is no longer shown chosen, as a phone's
    // table screen clears its selection when it appears again.
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TableView *m_table = nullptr;
    QString m_library;
    QStringList m_groups;
    bool m_isDefultFullResolution = false;
};

class QVRMutiImagePickerViewController : public NavigationController {
    Q_OBJECT
public:
    // The album list as root screen.
    static QVRMutiImagePickerViewController *initCustom();

    qint64 maxSelectCount() const { return m_maxSelectCount; }
    void setMaxSelectCount(qint64 count) { m_maxSelectCount = count; }
    bool isDefultFullResolution() const { return m_isDefultFullResolution; }
    // Also the album list's flag.
    void setIsDefultFullResolution(bool full);
    QVRMutiImagePickerGroupViewController *rootViewController() const { return m_root; }
    // Held weakly.
    std::shared_ptr<QVRMutiImagePickerViewControllerDelegate> pickerDelegate() const { return m_delegate.lock(); }
    void setPickerDelegate(const std::shared_ptr<QVRMutiImagePickerViewControllerDelegate> &delegate)
    {
        m_delegate = delegate;
    }
    // 取消 on any of its screens: the delegate hears it; without one left
    // (whoever opened it is gone) nothing waits for an answer and the
    // picker closes itself.
    void cancelPicking();
    // The "no access" notice, when shown.
    QList<QWidget *> noticeLabels() const { return m_notice; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    explicit QVRMutiImagePickerViewController(QVRMutiImagePickerGroupViewController *root);

    QVRMutiImagePickerGroupViewController *m_root;
    qint64 m_maxSelectCount = 0;
    bool m_isDefultFullResolution = false;
    std::weak_ptr<QVRMutiImagePickerViewControllerDelegate> m_delegate;
    QList<QWidget *> m_notice;
};
