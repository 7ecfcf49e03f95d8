/*
 * Declares a screen that is both its table's controller and the delegate of its cells. The
 * properties describe the item and are set before the view loads; from then on m_datas is the
 * state that rows, edits and saving share.
 */
#pragma once

// One information item: its option list (requests 1528/1825) edited and
// saved whole through the outbox (1529/1826, kind 24), and the item
// switched on or off (1530/1827). Type 0 is a client item, 1 an expense
// item; three expense items have no options and are a switch only.

#include "Core/Screens/BaseTableViewController.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Profession/CRM/Model/CRMClientCustomClassifyData.h"

#include <QList>
#include <QPointer>
#include <functional>

class Button;
class ImageView;
class Label;

class CRMClientCustomClassifyViewController : public BaseTableViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
    Q_PROPERTY(QString dictKey MEMBER m_dictKey)
    Q_PROPERTY(QString isDefault MEMBER m_isDefault)
    Q_PROPERTY(quint64 status MEMBER m_status)
    Q_PROPERTY(quint64 type MEMBER m_type)
public:
    static inline const QString kIdentifier = QStringLiteral("CRMClientCustomClassifyViewController");
    // Counts real options; m_datas may hold one more for the blank row, 11 in all.
    static constexpr int kMaxOptions = 10;

    explicit CRMClientCustomClassifyViewController(QWidget *parent = nullptr);
    ~CRMClientCustomClassifyViewController() override;

    // The list is a copy, but the options in it are the screen's own objects.
    QList<CRMClientCustomClassifyDataPtr> datas() const { return m_datas; }
    bool isRepeat() const { return m_repeat; }
    Button *enable() const { return m_enable; }
    QWidget *headView() const { return m_headView; }
    QWidget *cover() const { return m_cover; }
    // Switch-only items: no options.
    bool switchOnly() const;

    void loadDataFromService();
    void achieveAction();
    void enableAction();
    // done gets the outcome and may be empty.
    void enableAndDisableAction(std::function<void(bool success)> done);

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void deleteRow(int row);
    void insertRow();
    void setEnabledLook(bool enabled);
    CRMClientCustomClassifyDataPtr blankOption() const;

    QString m_dictKey;
    QString m_isDefault;
    // 0 is on, anything else off.
    quint64 m_status = 0;
    quint64 m_type = 0;
    QList<CRMClientCustomClassifyDataPtr> m_datas;
    // True from the hand-over of a save until it fails.
    bool m_repeat = false;
    // Has to survive between taps, since save reads and writes it through a pointer; 0 means no
    // earlier entry.
    qint64 m_transportId = 0;
    Button *m_enable = nullptr;
    QWidget *m_headView = nullptr;
    ImageView *m_image = nullptr;
    Label *m_imageLab = nullptr;
    Label *m_bottomLab = nullptr;
    // Belongs to the table's viewport; the guarded pointer turns null when the cover is destroyed.
    QPointer<QWidget> m_cover;
};
