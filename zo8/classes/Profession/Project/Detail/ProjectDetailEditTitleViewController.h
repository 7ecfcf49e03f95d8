#pragma once

// "ProjectDetailEditTitleViewController": a project's name in one field;
// "完成" hands the text to the finish callback, which sends it.

#include "Core/Screens/BaseTableViewController.h"

class TextField;

class ProjectDetailEditTitleViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QString title MEMBER m_title)
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectDetailEditTitleViewController");

    explicit ProjectDetailEditTitleViewController(QWidget *parent = nullptr);

    void finishAction();
    TextField *textField() const { return m_textField; }
    int numberOfRowsInSection(TableView *, int) override { return 0; }

protected:
    void viewDidLoad() override;

private:
    QString m_title;
    TextField *m_textField = nullptr;
};
