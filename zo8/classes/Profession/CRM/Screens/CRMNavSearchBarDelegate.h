#pragma once

// What the client search's bar asks and tells its owner; every operation
// has the answer the bar uses when the owner does not give one.

#include <QString>
#include <QStringList>

class CRMNavSearchBar;

class CRMNavSearchBarDelegate {
public:
    virtual ~CRMNavSearchBarDelegate() = default;
    // The conditions of the drop-down; fewer than two: no menu.
    virtual QStringList searchBarDropTitles(CRMNavSearchBar *) { return {}; }
    virtual void searchBarConditionChange(CRMNavSearchBar *, const QString &) {}
    virtual bool searchBarShouldBeginEditing(CRMNavSearchBar *) { return true; }
    virtual void searchBarTextDidBeginEditing(CRMNavSearchBar *) {}
    virtual bool searchBarShouldEndEditing(CRMNavSearchBar *) { return true; }
    virtual void searchBarTextDidEndEditing(CRMNavSearchBar *) {}
    virtual void searchBarTextDidChange(CRMNavSearchBar *, const QString &) {}
    virtual void searchBarSearchButtonClicked(CRMNavSearchBar *) {}
    virtual void searchBarCancelButtonClicked(CRMNavSearchBar *) {}
};
