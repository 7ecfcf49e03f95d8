#pragma once

// A server search in pages under a search bar (the task and project
// searches): the bar's drop-down names the condition, "负责人" picks a person
// in the single contact picker instead of typing. Nothing is stored; the
// empty picture shows while there is no result row. Failures toast on the
// window, as the screen may be leaving.

#include "PagedRecordListViewController.h"

#include "component/control/KDSearchBarDelegate.h"

class KDSearchBar;

class SearchRecordListViewController : public PagedRecordListViewController, public KDSearchBarDelegate {
    Q_OBJECT
public:
    static inline const QString kByPrincipal = QStringLiteral("负责人");

    ~SearchRecordListViewController() override;

    KDSearchBar *searchBar() const { return m_searchBar; }

    std::optional<QVariantList> searchBarShouldSelectManTitles(KDSearchBar *bar) override;
    std::optional<bool> searchBarShouldBeginEditing(KDSearchBar *bar) override;
    void searchBarSelectManButtonClicked(KDSearchBar *bar) override;

protected:
    explicit SearchRecordListViewController(QWidget *parent);

    // The condition the bar starts with.
    virtual QString firstCondition() const = 0;
    template <class T>
    std::optional<QList<std::shared_ptr<T>>> resultsAs() const
    {
        if (!answered())
            return std::nullopt;
        return recordsAs<T>();
    }

    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    bool showsEmptyPicture() const override { return m_records.isEmpty(); }
    QWidget *failureToastView() override;

private:
    KDSearchBar *m_searchBar = nullptr;
};
