#pragma once

// "详情": one ranking entry's on-duty clock-in of the day (1914): who, where,
// when, on which device, with badges for late, out of range, new device and
// overtime; a member who has not clocked in ("gmtOn" 0) gets the
// not-clocked-in badge and no request is sent.

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "Core/Screens/BaseTableViewController.h"

#include <QList>
#include <QPointer>
#include <memory>

class AttendRecordOnDetailsData;
class ImageView;
class Label;
class TableView;

class AttendRankDetialCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendRankDetialCell");
    static constexpr int kNameTop = 12;
    static constexpr int kNoAttendNameTop = 22;

    explicit AttendRankDetialCell(QWidget *parent = nullptr);

    QString noAttend;
    void configuration(const std::shared_ptr<AttendRecordOnDetailsData> &record);

    // Badges in the order drawn (right to left), with their frames.
    QList<ImageView *> badges() const { return m_badges; }
    ImageView *mlogo() const { return m_mlogo; }
    Label *nameLabel() const { return m_nameLabel; }
    Label *locationLabel() const { return m_locationLabel; }
    Label *onTimeLabel() const { return m_onTimeLabel; }
    Label *phoneLabel() const { return m_phoneLabel; }
    int nameTop() const { return m_nameTop; }

private:
    ImageView *addBadge(const QString &name, int right, int y, int width);

    ImageView *m_mlogo = nullptr;
    Label *m_nameLabel = nullptr;
    Label *m_locationLabel = nullptr;
    Label *m_onTimeLabel = nullptr;
    Label *m_phoneLabel = nullptr;
    QList<ImageView *> m_badges;
    int m_nameTop = kNameTop;
};

class AttendRankDetialViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QString memberId MEMBER memberId)
    Q_PROPERTY(QString rDate MEMBER rDate)
    Q_PROPERTY(QString gmtOn MEMBER gmtOn)
public:
    static inline const QString kIdentifier = QStringLiteral("AttendRankDetialViewController");

    explicit AttendRankDetialViewController(QWidget *parent = nullptr);
    ~AttendRankDetialViewController() override;

    QString memberId;
    QString rDate;
    QString gmtOn;

    std::shared_ptr<AttendRecordOnDetailsData> data() const { return m_data; }
    bool clockedIn() const { return gmtOn.toLongLong() != 0; }
    int rowHeight() const { return clockedIn() ? 80 : 60; }
    // The row as last built; null before the table asked for it.
    AttendRankDetialCell *cell() const { return m_cell; }

    void loadDetial();

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QPointer<AttendRankDetialCell> m_cell;
    std::shared_ptr<AttendRecordOnDetailsData> m_data;
};
