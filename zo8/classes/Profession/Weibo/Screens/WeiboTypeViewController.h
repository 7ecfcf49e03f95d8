#pragma once

// The company's colleague-circle categories (request 509). Pushed without
// keys it lists them to browse; given "select" YES and the current "clId"
// by key, it marks that one and hands the tapped category back. Loading,
// storing and both modes are the category base's; this names the circle's
// record and request, reloads on circle changes (bit 2) and, in browse
// mode, places each row's marker (tag 103) 20 points after the name.

#include "Core/Screens/BaseTypeViewController.h"

class WeiboTypeViewController : public BaseTypeViewController {
    Q_OBJECT
    Q_PROPERTY(QString clId READ clId WRITE setClId)
    Q_PROPERTY(bool select READ selectValue WRITE setSelectValue)
public:
    static inline const QString kIdentifier = QStringLiteral("WeiboTypeViewController");
    static constexpr qint64 kTypeListRequest = 509;
    static constexpr int kMarkerTag = 103;

    explicit WeiboTypeViewController(QWidget *parent = nullptr);
    ~WeiboTypeViewController() override;

    const QMetaObject *getEntityClass() const override;
    qint64 getTypeListTag() const override { return kTypeListRequest; }
    static QString getClassName() { return QStringLiteral("WeiboTypeData"); }
    double duration() const override { return 0.25; }
    bool shouldUpdateForPushData(qint64 kinds) override;

    bool selectValue() const { return select().value_or(false); }
    void setSelectValue(bool value) { setSelect(value); }

    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
};
