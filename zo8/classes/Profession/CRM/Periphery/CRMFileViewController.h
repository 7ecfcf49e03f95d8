#pragma once

// "客户文件": the task files list with a client's requests (1535 list, 1536
// delete), its upload kind (source 11) and outbox type (27). Setting
// "customerId" loads the first page at once. Uploads go through the outbox:
// each file with 1110, then 1534 attaches it to the client. The opener may
// hand its own upload requests (setUploadDelegate); without one the screen
// builds those two itself.

#include "Profession/Task/Detail/TaskDetailFileViewController.h"

class FileUpLoadViewControllerDelegate;

class CRMFileViewController : public TaskDetailFileViewController {
    Q_OBJECT
    Q_PROPERTY(QString customerId READ customerId WRITE setCustomerId)
public:
    static inline const QString kIdentifier = QStringLiteral("CRMFileViewController");
    static constexpr qint64 kUploadParamRequest = 1110;
    static constexpr qint64 kAttachRequest = 1534;

    explicit CRMFileViewController(QWidget *parent = nullptr);
    ~CRMFileViewController() override;

    QString customerId() const { return m_customerId; }
    void setCustomerId(const QString &customerId);
    void setUploadDelegate(FileUpLoadViewControllerDelegate *delegate);

    qint64 itype() const override { return 1535; }
    qint64 getDeleteFileTag() const override { return 1536; }
    quint64 source() const override { return 11; }
    qint64 msgType() const override { return 27; }
    QString belongId() const override { return m_customerId; }
    void setupParam(ServiceParam &param) const override;

    // The add sheet: camera, video, file, album pictures or video; pictures keep their full size.
    void btnRightClick();

protected:
    void viewDidLoad() override;

private:
    void useOwnRequests();

    QString m_customerId;
};
