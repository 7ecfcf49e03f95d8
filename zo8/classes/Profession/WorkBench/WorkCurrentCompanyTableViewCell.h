#pragma once

// The work bench's first row when the session has a company: its logo,
// name (an application shows "(待审核)") and number, a switch button that
// opens the company list (so does its caption), and a tap anywhere else that opens the company's
// information. The positions at the right follow the screen's width.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPointer>
#include <functional>
#include <memory>

class Button;
class CoInfoData;
class ImageView;
class Label;
class ViewController;

class WorkCurrentCompanyTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    explicit WorkCurrentCompanyTableViewCell(QWidget *parent = nullptr);

    void configuration(const std::shared_ptr<CoInfoData> &company);
    static int calculate(const std::shared_ptr<CoInfoData> &company);
    // The name line: the name, or for an application the name ("NULL" when
    // empty) followed by "(待审核)" with the three characters in red.
    static QString nameText(const std::shared_ptr<CoInfoData> &company);
    // The same with the name cut with an ellipsis so that the line fits the
    // width in the font.
    static QString nameText(const std::shared_ptr<CoInfoData> &company, const QFont &font, int width);

    void switchCorporationAction();
    // Runs on a tap outside the switch button and its caption.
    std::function<void()> tapAction;

    ImageView *mLogo() const { return m_logo; }
    Label *name() const { return m_name; }
    Label *mNo() const { return m_number; }
    Button *switchCorporation() const { return m_switch; }
    Label *switchCaption() const { return m_caption; }
    QPointer<ViewController> containerViewController;

    // The layout values the width rule sets (points).
    int logoSide = 50;
    int fengeImg = 80;
    int switchBut = 18;
    int switchEnterprise = 22;
    int coNameToRight = 71;

protected:
    void layoutSubviews() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *m_view;
    ImageView *m_logo;
    Label *m_name;
    Label *m_number;
    QWidget *m_divider;
    Button *m_switch;
    Label *m_caption;
    std::shared_ptr<CoInfoData> m_company;
};
