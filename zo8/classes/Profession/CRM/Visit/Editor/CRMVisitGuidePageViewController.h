#pragma once

// A one-time page that tells visit records and communication records apart.
// Its button marks the guide as seen for the member and company (the visit
// setting) and presents the editor for a new visit; when that editor
// finishes, the stack under this page goes back to its second screen. The
// page has no back button: it is left through its button.

#include "Core/Screens/BaseViewController.h"

class Button;
class ScrollView;

class CRMVisitGuidePageViewController : public BaseViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CRMVisitGuidePageViewController");

    explicit CRMVisitGuidePageViewController(QWidget *parent = nullptr);
    ~CRMVisitGuidePageViewController() override;

    // The three gaps of the guide for a window height: tight on short
    // windows, wider on tall ones.
    struct Gaps {
        int height1, height2, height3;
    };
    static Gaps gapsFor(int windowHeight);

    ScrollView *scrollView() const { return m_scrollView; }
    Gaps gaps() const { return m_gaps; }
    Button *button() const { return m_button; }

    void newVisit();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutGuide();

    ScrollView *m_scrollView = nullptr;
    QWidget *m_visitBlock = nullptr;
    QWidget *m_talkBlock = nullptr;
    Button *m_button = nullptr;
    Gaps m_gaps{20, 15, 20};
};
