#pragma once

// The work bench's first row without a company: join a company or create
// one, each in a navigation stack presented from the work bench.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPointer>

class Button;
class ViewController;

class WorkNotJoinCompanyTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    explicit WorkNotJoinCompanyTableViewCell(QWidget *parent = nullptr);

    static int calculate() { return 0; }
    void btnJoinCompany();
    void btnCreateCompany();

    Button *addCoBut() const { return m_join; }
    Button *establishCoBut() const { return m_create; }
    QPointer<ViewController> containerViewController;

protected:
    void layoutSubviews() override;

private:
    Button *m_join;
    Button *m_create;
    QWidget *m_hint;
};
