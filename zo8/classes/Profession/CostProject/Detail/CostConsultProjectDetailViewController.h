#pragma once

// "CostConsultProjectDetailViewController": one cost-consulting project on
// the project detail with its own requests, record class and tabs. Opens on
// the tasks tab, or on the progress tab when "firstToProgress" is set (the
// "咨询项目" list does so for a project with unread notices).

#include "Profession/Project/Detail/ProjectDetailViewController.h"

class CostConsultProjectDetailViewController : public ProjectDetailViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CostConsultProjectDetailViewController");
    static inline const QString kFormIdentifier = QStringLiteral("CostConsultNewOrEditViewController");

    explicit CostConsultProjectDetailViewController(QWidget *parent = nullptr);

    qint64 getProjectDetailTag() const override { return 1001; }
    qint64 getProjectFinishTag() const override { return 1013; }
    qint64 getProjectReStartTag() const override { return 1016; }
    qint64 getProjectChangeStateTag() const override { return 1018; }
    const QMetaObject *entityClass() const override;
    void firstEnter() override;
    QStringList tabScreenIdentifiers() const override;
    QList<int> messageCategories() const override { return {9, 10}; }
    PelmoRecordChange::Kind recordKind() const override { return PelmoRecordChange::Kind::CostProject; }

    std::shared_ptr<ServiceParam> fileUploadParamForUploadFileController(FileUpLoadViewController *list) override;
    std::shared_ptr<ServiceParam> fessionForUploadFileController(FileUpLoadViewController *list) override;

    // The form over the detail, editing the held project; false when the
    // form is not part of this build.
    bool editdAction();
    static bool canEdit();
};
