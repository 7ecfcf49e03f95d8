#pragma once

// "设备详情": the device a punch was made with against the member's earlier
// one, and the photos taken with the punch ("mrId", request 1901).

#include "Core/Screens/BaseViewController.h"

#include <memory>

class EquipmentDetailsData;
class Label;
class QVRShowImageControl;

class EquipmentDetailsViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString mrId MEMBER m_mrId)
public:
    static inline const QString kIdentifier = QStringLiteral("EquipmentDetailsViewController");
    static constexpr int kDevice = 1901;

    explicit EquipmentDetailsViewController(QWidget *parent = nullptr);
    ~EquipmentDetailsViewController() override;

    // Shows a record, or the empty state without one.
    void initView(const std::shared_ptr<EquipmentDetailsData> &data);

    Label *modelNew() const { return m_modelNew; }
    Label *IDNew() const { return m_IDNew; }
    Label *oidModel() const { return m_oidModel; }
    Label *oidID() const { return m_oidID; }
    QVRShowImageControl *image() const { return m_image; }
    QWidget *content() const { return m_content; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_mrId;
    QWidget *m_content;
    Label *m_newCaption;
    Label *m_modelNew;
    Label *m_IDNew;
    Label *m_oldCaption;
    Label *m_oidModel;
    Label *m_oidID;
    Label *m_photoCaption;
    QVRShowImageControl *m_image;
};
