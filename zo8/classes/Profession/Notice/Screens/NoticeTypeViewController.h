#pragma once

// The company's notice categories: the overlay of the all-notices list and
// the category chooser of the publishing form. Loading, storing and the two
// modes are the category base's; this names the notice record and request
// 406, and reloads when notices arrive (bit 1).

#include "Core/Screens/BaseTypeViewController.h"

class NoticeTypeViewController : public BaseTypeViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("NoticeTypeViewController");
    static constexpr qint64 kTypeListRequest = 406;

    explicit NoticeTypeViewController(QWidget *parent = nullptr);
    ~NoticeTypeViewController() override;

    const QMetaObject *getEntityClass() const override;
    qint64 getTypeListTag() const override { return kTypeListRequest; }
    bool shouldUpdateForPushData(qint64 kinds) override;
    // Takes the company and reloads its categories at once.
    void setCoId(const QString &coId);

protected:
    void viewDidLoad() override;
};
