#pragma once

// "历史修改日志": the changes made to one folder's rights (1118) on the
// edit-log base. Input by key: "auth" (the folder's rights record).

#include "Profession/CRM/Periphery/CRMPurviewHistoryViewController.h"

#include <memory>

class FileSystemAuthData;

class FileEditHistoryViewController : public CRMPurviewHistoryViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant auth WRITE setAuthValue READ authValue)
public:
    static inline const QString kIdentifier = QStringLiteral("FileEditHistoryViewController");
    static constexpr qint64 kLoadCode = 1118;

    explicit FileEditHistoryViewController(QWidget *parent = nullptr);
    ~FileEditHistoryViewController() override;

    QString coId() const;

protected:
    std::shared_ptr<ServiceParam> pageParam() const override;

private:
    void setAuthValue(const QVariant &value);
    QVariant authValue() const;

    std::shared_ptr<FileSystemAuthData> m_auth;
};
