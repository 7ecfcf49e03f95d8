#pragma once

// "ProjectDetailEditTargetViewController": a project's target. Read-only
// when "edit" is set (a member who may not edit); otherwise "完成" hands the
// text to the finish callback, which sends it.

#include "Core/Screens/BaseTableViewController.h"

class TextView;

class ProjectDetailEditTargetViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QString target MEMBER m_target)
    Q_PROPERTY(QString edit MEMBER m_edit)
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectDetailEditTargetViewController");

    explicit ProjectDetailEditTargetViewController(QWidget *parent = nullptr);

    void finishAction();
    TextView *textView() const { return m_textView; }
    int numberOfRowsInSection(TableView *, int) override { return 0; }

protected:
    void viewDidLoad() override;

private:
    QString m_target;
    QString m_edit;
    TextView *m_textView = nullptr;
};
