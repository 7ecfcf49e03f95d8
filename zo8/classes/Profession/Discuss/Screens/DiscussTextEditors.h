#pragma once

// The two small editors of the discussion information page. Neither sends
// anything: "完成" hands the text back through finishActionCallback (as a
// QString) and closes; the back button closes without handing back.
//   DiscussTitleEditViewController  "会议主题"; input "title" by key
//   DiscussRemarkEditViewController "备忘录"; inputs "remark" and "edit"
//                                   (any non-empty "edit": read only, no
//                                   "完成")

#include "Core/Screens/BaseViewController.h"

class TextField;
class TextView;

class DiscussTitleEditViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit DiscussTitleEditViewController(QWidget *parent = nullptr);
    TextField *textField() const { return m_textField; }
    void finishAction();

protected:
    void viewDidLoad() override;

private:
    TextField *m_textField = nullptr;
};

class DiscussRemarkEditViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString remark MEMBER m_remark)
    Q_PROPERTY(QString edit MEMBER m_edit)
public:
    explicit DiscussRemarkEditViewController(QWidget *parent = nullptr);
    TextView *textView() const { return m_textView; }
    void finishAction();
    // A read-only memo shows the text stored now.
    void showRemark(const QString &remark);

protected:
    void viewDidLoad() override;

private:
    QString m_remark;
    QString m_edit;
    TextView *m_textView = nullptr;
};
