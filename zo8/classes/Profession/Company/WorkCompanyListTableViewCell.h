#pragma once

// One company of the company list: logo, name sized to its text, and the
// pending marker of an application not yet approved.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPointer>
#include <memory>

class CoInfoData;
class ImageView;
class Label;
class ViewController;

class WorkCompanyListTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("WorkCompanyListTableViewCell");

    explicit WorkCompanyListTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    void configuration(const std::shared_ptr<CoInfoData> &company);
    static int calculate(const std::shared_ptr<CoInfoData> &company);
    // The name label's width for a measured text width on a row width.
    static int nameWidthFor(int measured, int rowWidth);

    ImageView *mlogo() const { return m_logo; }
    Label *name() const { return m_name; }
    ImageView *waitImage() const { return m_wait; }
    int nameWidth() const { return m_nameWidth; }
    QPointer<ViewController> containerViewController;

protected:
    void layoutSubviews() override;

private:
    ImageView *m_logo;
    Label *m_name;
    ImageView *m_wait;
    int m_measuredName = 0;
    int m_nameWidth = 0;
};
