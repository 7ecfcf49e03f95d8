#pragma once

// The company's client-management option lists (classification, level,
// industry and further items), kept in the local store for the client
// screens: refreshed at load when the stored ones are a day old, and on
// "CRMLoadEnableData" after an edit. The stored rows are replaced only once
// every item's new list has arrived; a failure keeps them.

#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>

class QWidget;

class WorkOptionLists {
public:
    static constexpr qint64 kEnabledItems = 1527;
    static constexpr qint64 kItemOptions = 1528;
    static constexpr qint64 kMaxAgeMs = 86400000;
    static inline const char *kReloadNotification = "CRMLoadEnableData";

    // Toasts go on this view.
    explicit WorkOptionLists(QWidget *view);
    ~WorkOptionLists();

    // The age check: starts a load when the stored lists are a day old.
    void informationData();
    // One second later: the enabled items, then their option lists.
    void loadEnableDataFromService();
    void loadCustomClassifyDataFromService();

    // Steps run after this delay (one second; tests shorten it).
    void setDelayMs(int ms) { m_delayMs = ms; }
    QList<QVariantMap> enableData() const { return m_enableData; }
    QVariantList classifyDatas() const { return m_classifyDatas; }
    QVariantList levelDatas() const { return m_levelDatas; }
    QVariantList industryDatas() const { return m_industryDatas; }

private:
    QPointer<QWidget> m_view;
    int m_delayMs = 1000;
    QList<QVariantMap> m_enableData;
    QVariantList m_classifyDatas;
    QVariantList m_levelDatas;
    QVariantList m_industryDatas;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
