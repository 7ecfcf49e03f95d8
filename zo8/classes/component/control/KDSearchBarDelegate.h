#pragma once

// The owner of a KDSearchBar. Every operation is optional: an answer of
// std::nullopt means "not answered" (an unanswered yes-or-no counts as yes).

#include <QStringList>
#include <QVariantList>
#include <optional>

class KDSearchBar;

class KDSearchBarDelegate {
public:
    virtual ~KDSearchBarDelegate() = default;

    virtual void searchBarTextDidChange(KDSearchBar *bar, const QString &text) { (void)bar, (void)text; }
    virtual std::optional<bool> searchBarShouldBeginEditing(KDSearchBar *bar) { (void)bar; return std::nullopt; }
    virtual void searchBarTextDidBeginEditing(KDSearchBar *bar) { (void)bar; }
    virtual std::optional<bool> searchBarShouldEndEditing(KDSearchBar *bar) { (void)bar; return std::nullopt; }
    virtual void searchBarTextDidEndEditing(KDSearchBar *bar) { (void)bar; }
    // location and length count UTF-16 units of the field's text.
    virtual std::optional<bool> searchBarShouldChangeTextInRange(KDSearchBar *bar, int location, int length,
                                                                 const QString &text)
    {
        (void)bar, (void)location, (void)length, (void)text;
        return std::nullopt;
    }
    virtual void searchBarCancelButtonClicked(KDSearchBar *bar) { (void)bar; }
    virtual void searchBarSearchButtonClicked(KDSearchBar *bar) { (void)bar; }
    virtual void searchBarSelectManButtonClicked(KDSearchBar *bar) { (void)bar; }
    // The condition titles (entries that are not texts are skipped).
    virtual std::optional<QVariantList> searchBarDropTitles(KDSearchBar *bar) { (void)bar; return std::nullopt; }
    // The titles of the conditions that name a person.
    virtual std::optional<QVariantList> searchBarShouldSelectManTitles(KDSearchBar *bar)
    {
        (void)bar;
        return std::nullopt;
    }
    virtual void searchBarConditionChange(KDSearchBar *bar, const QString &condition) { (void)bar, (void)condition; }
};
