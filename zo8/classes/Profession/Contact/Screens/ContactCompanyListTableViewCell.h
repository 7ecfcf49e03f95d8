#pragma once

// One company of the member: logo, name, and a mark on the current company.
// The name label is as wide as the name, within the screen's limits.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPointer>
#include <memory>

class CoInfoData;
class ImageView;
class Label;
class ViewController;

class ContactCompanyListTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ContactCompanyListTableViewCell");

    explicit ContactCompanyListTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    ImageView *mlogo() const { return m_logo; }
    Label *name() const { return m_name; }
    ImageView *currentCompanyMarkView() const { return m_mark; }
    int nameWidth() const { return m_nameWidth; }
    ViewController *containerViewController() const { return m_container; }
    void setContainerViewController(ViewController *controller) { m_container = controller; }

    void configuration(const std::shared_ptr<CoInfoData> &company);
    static float calculate(const std::shared_ptr<CoInfoData> &company);
    // The name label's width for a name measuring `measured` whole points.
    static int nameWidthFor(int measured, int screenWidth);

protected:
    void layoutSubviews() override;

private:
    ImageView *m_logo;
    Label *m_name;
    ImageView *m_mark;
    int m_nameWidth = 0;
    QPointer<ViewController> m_container;
};
