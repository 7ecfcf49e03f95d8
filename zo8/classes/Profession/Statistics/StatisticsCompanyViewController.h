#pragma once

// "企业统计", the statistics screen's second page: the company's size, age
// and activity ratio, and five tabs (posts, meetings, finished tasks,
// finished projects, sign-ins) each showing a total and the most active
// member or meeting. One request (1200) for the parent screen's company, on
// the first appearance; the answer is kept for the page's life and a
// failure leaves the page as it was.

#include "Core/Screens/BaseViewController.h"

#include <memory>

class Button;
class Label;
class ScrollView;
class StatisticsCompnayData;

class StatisticsCompanyViewController : public BaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kCompanyFigures = 1200;

    explicit StatisticsCompanyViewController(QWidget *parent = nullptr);
    ~StatisticsCompanyViewController() override;

    QString companyId() const;

    void WeiboAction(Button *sender);
    void DiscussAction(Button *sender);
    void TaskAction(Button *sender);
    void ProjectAction(Button *sender);
    void SignAction(Button *sender);

    // Holds the record and fills the page.
    void dataLoaded(const std::shared_ptr<StatisticsCompnayData> &data);

    std::shared_ptr<StatisticsCompnayData> data() const { return m_data; }
    bool loaded() const { return m_loaded; }
    Label *activeCount() const { return m_activeCount; }
    Label *activeLabel() const { return m_activeLabel; }
    Label *activeMax() const { return m_activeMax; }
    Label *employeeCount() const { return m_employeeCount; }
    Label *dateCount() const { return m_dateCount; }
    Label *activeRadio() const { return m_activeRadio; }
    Label *activeMaxMan() const { return m_activeMaxMan; }
    Button *btnTask() const { return m_btnTask; }
    Button *btnProject() const { return m_btnProject; }
    Button *btnDiscuss() const { return m_btnDiscuss; }
    Button *btnWeibo() const { return m_btnWeibo; }
    Button *btnSign() const { return m_btnSign; }
    Button *selectBtn() const { return m_selectBtn; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadData();
    void configuration();
    void selectTab(Button *sender, const QString &total, const QString &caption, const QString &mostActive);
    // Empty when the answer names nobody.
    QString mostActive(const QString &source, const QString &shown) const;
    QString memberName(const QString &mid) const;

    std::shared_ptr<StatisticsCompnayData> m_data;
    ScrollView *m_scrollView = nullptr;
    Label *m_activeCount = nullptr;
    Label *m_activeLabel = nullptr;
    Label *m_activeMax = nullptr;
    Label *m_employeeCount = nullptr;
    Label *m_dateCount = nullptr;
    Label *m_activeRadio = nullptr;
    Label *m_activeMaxMan = nullptr;
    Button *m_btnTask = nullptr;
    Button *m_btnProject = nullptr;
    Button *m_btnDiscuss = nullptr;
    Button *m_btnWeibo = nullptr;
    Button *m_btnSign = nullptr;
    Button *m_selectBtn = nullptr;
    bool m_loaded = false;
};
