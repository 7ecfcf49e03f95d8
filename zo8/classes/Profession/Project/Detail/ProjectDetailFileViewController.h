#pragma once

// The files tab of a project's detail: the task files tab with the
// project's requests, upload kind and owner id. The container hands it the
// project id (which loads the first page at once) and its upload requests.
//
// The cost-consulting files tab answers the hooks with its own values.

#include "Profession/Project/Detail/ProjectDetailTab.h"
#include "Profession/Task/Detail/TaskDetailFileViewController.h"

class ProjectDetailFileViewController : public TaskDetailFileViewController,
                                        public ProjectDetailPjIdTab,
                                        public ProjectDetailUploadTab {
    Q_OBJECT
    Q_PROPERTY(QString pjId READ pjId WRITE setPjId)
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectDetailFileViewController");

    explicit ProjectDetailFileViewController(QWidget *parent = nullptr);
    ~ProjectDetailFileViewController() override;

    QString pjId() const { return m_pjId; }
    void setPjId(const QString &pjId) override;

    qint64 itype() const override { return 822; }
    qint64 getDeleteFileTag() const override { return 827; }
    quint64 source() const override { return 6; }
    static constexpr qint64 kFileMsgType = 15;
    qint64 msgType() const override { return kFileMsgType; }
    QString belongId() const override { return m_pjId; }
    void setupParam(ServiceParam &param) const override;

    void setUploadDelegate(FileUpLoadViewControllerDelegate *delegate) override;
    void uploadFileAction() override { TaskDetailFileViewController::uploadFileAction(); }

private:
    // The detail container's company; empty when there is none.
    QString containerCoId() const;

    QString m_pjId;
};
