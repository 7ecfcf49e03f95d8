#pragma once

// Finds a company by its number (103), typed or scanned, and opens its
// detail screen, where the application is sent. Presented in its own
// navigation stack; back dismisses it.

#include "Core/Screens/BaseViewController.h"

class Button;
class Label;
class SearchBar;

class JoinCoViewController : public BaseViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("JoinCoViewController");

    explicit JoinCoViewController(QWidget *parent = nullptr);

    SearchBar *searchBar() const { return m_searchBar; }
    Button *addCom() const { return m_addCom; }
    Label *notice() const { return m_notice; }

    void searchBarSearchButtonClicked();
    void searchBarCancelButtonClicked();
    void searchBarTextDidBeginEditing();
    void saomaBtnAction();
    void newCoClick();
    void backAction() override;

protected:
    void viewDidLoad() override;
    void prepareForSegue(const Segue &segue, QObject *sender) override;

private:
    SearchBar *m_searchBar = nullptr;
    Button *m_addCom = nullptr;
    Label *m_notice = nullptr;
};
