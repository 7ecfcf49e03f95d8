#pragma once

// The search header of the list screens: a search entry and a filter
// button, with a nearby switch that style 1 leaves out (the entry then
// starts 12 points from the left edge). Taps go to the delegate, whose
// operations do nothing unless it overrides them.

#include <QPointer>
#include <QWidget>

class Button;
class ImageView;
class Label;
class TextField;
class CRMHeadSearchBarView;

class CRMSearchBarDelegate {
public:
    virtual ~CRMSearchBarDelegate() = default;
    virtual void filtrationClientButtonClicked(CRMHeadSearchBarView *bar) { Q_UNUSED(bar) }
    virtual void distanceClientButtonClicked(CRMHeadSearchBarView *bar) { Q_UNUSED(bar) }
    virtual void tapSearch() {}
};

class CRMHeadSearchBarView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    explicit CRMHeadSearchBarView(QWidget *parent = nullptr);
    ~CRMHeadSearchBarView() override;

    // As wide as the screen, with a light hairline border.
    static CRMHeadSearchBarView *newSearchBar(int style);
    void initBar(int style);

    CRMSearchBarDelegate *delegate() const { return m_delegate; }
    void setDelegate(CRMSearchBarDelegate *delegate) { m_delegate = delegate; }

    Button *btnTapSearch() const { return m_btnTapSearch; }
    Button *filterButton() const { return m_filter; }
    Button *kmBut() const { return m_kmBut; }
    // The keyword field under the search entry; the entry opens the search.
    TextField *textField() const { return m_textField; }
    bool becomeFirstResponder();
    void resignFirstResponder();

    void butFiltration();
    void butDistance();
    void tapSearchAction();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_style = 0;
    CRMSearchBarDelegate *m_delegate = nullptr;
    Button *m_btnTapSearch;
    Button *m_filter;
    Button *m_kmBut;
    TextField *m_textField;
};
