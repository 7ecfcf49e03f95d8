#pragma once

// One punch of a member's day as a feed post: avatar and name, the remark
// (or "未打卡"), photos, place, time, the phone model or a device button, the
// punch kind, status tags, the approval button and, in edit mode, a select
// button for exception punches. Taps go to the host as operations; an
// exception punch without approval asks the host for "openEdit" with its
// record when shown outside edit mode.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class AttendRecordDetailsData;
class Button;
class ImageView;
class Label;
class QVRShowImageControl;
class ViewController;

class AttendReportDetailsTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendReportDetailsTableViewCell");
    using Record = std::shared_ptr<AttendRecordDetailsData>;
    // The operation name and its object (the record, or a text).
    using Delegate = std::function<void(const QString &operation, const QVariant &object)>;

    explicit AttendReportDetailsTableViewCell(QWidget *parent = nullptr);
    ~AttendReportDetailsTableViewCell() override;

    static int calculate(const AttendRecordDetailsData &record);
    void configuration(const Record &record);

    void approvalClick();
    void selectBtnClick();
    void placeClickAction();
    void equipmentDetailsAction();

    bool edit = false;
    bool allowEdit = false;
    Delegate delegate;
    QPointer<ViewController> containerViewController;

    QString aType() const { return m_aType; }
    QString approvalId() const { return m_approvalId; }
    bool hasException() const { return m_hasException; }
    // The status tags shown, with their x positions.
    QList<QPair<QString, int>> tags() const { return m_tags; }
    Label *content() const { return m_content; }
    Label *labelPlace() const { return m_labelPlace; }
    Label *equipmentModel() const { return m_equipmentModel; }
    Button *equipmentDetails() const { return m_equipmentDetails; }
    Button *addApprovalBtn() const { return m_addApprovalBtn; }
    Button *selectBtn() const { return m_selectBtn; }
    Label *onOffLabel() const { return m_onOffLabel; }

private:
    void report(const QString &operation, const QVariant &object);

    Record m_model;
    QString m_aType;
    QString m_approvalId;
    bool m_hasException = false;
    QList<QPair<QString, int>> m_tags;
    QList<ImageView *> m_tagViews;
    ImageView *m_mLog;
    Label *m_name;
    Label *m_content;
    QVRShowImageControl *m_imageContent;
    ImageView *m_placeImage;
    Label *m_labelPlace;
    Label *m_time;
    Label *m_equipmentModel;
    Button *m_equipmentDetails;
    Label *m_onOffLabel;
    Button *m_addApprovalBtn;
    Button *m_selectBtn;
};
