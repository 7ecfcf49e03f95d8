#pragma once

// The statistics screen ("StatisticsViewController"), shown modally: the
// member's page and the company's page side by side in one horizontally
// paging scroll view, a title naming the page in view, two page buttons, a
// back button and a share button that stays hidden. The opener sets coId;
// both pages read it from here.

#include "Core/Screens/BaseViewController.h"

class Button;
class Label;
class ScrollView;
class StatisticsCompanyViewController;
class StatisticsPersonViewController;

class StatisticsViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString coId READ coId WRITE setCoId)
public:
    static inline const QString kIdentifier = QStringLiteral("StatisticsViewController");

    explicit StatisticsViewController(QWidget *parent = nullptr);
    ~StatisticsViewController() override;

    QString coId() const;
    void setCoId(const QString &coId);

    void btnPersonAction();
    void btnCompanyAction();
    void backAction() override;
    // Renders the screen and hands it to the share menu.
    void btnShareAction();
    void scrollViewDidScroll();

    ScrollView *scrollView() const { return m_scrollView; }
    Button *btnPerson() const { return m_btnPerson; }
    Button *btnCompany() const { return m_btnCompany; }
    Button *btnShare() const { return m_btnShare; }
    Label *titleLabel() const { return m_titleLabel; }
    StatisticsPersonViewController *personPage() const { return m_person; }
    StatisticsCompanyViewController *companyPage() const { return m_company; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showPage(bool company);
    void layoutPages();

    ScrollView *m_scrollView = nullptr;
    Button *m_btnPerson = nullptr;
    Button *m_btnCompany = nullptr;
    Button *m_btnShare = nullptr;
    Button *m_btnBack = nullptr;
    Label *m_titleLabel = nullptr;
    StatisticsPersonViewController *m_person = nullptr;
    StatisticsCompanyViewController *m_company = nullptr;
};
