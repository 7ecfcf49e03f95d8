#pragma once

// The batch-import page: a title, the back button and how to import many
// clients at once.

#include "Core/Screens/BaseViewController.h"

class Label;

class CRMBatchTransmitViewController : public BaseViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CRMBatchTransmitViewController");

    explicit CRMBatchTransmitViewController(QWidget *parent = nullptr);
    ~CRMBatchTransmitViewController() override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Label *m_text;
};
