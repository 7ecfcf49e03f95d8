#pragma once

// The one-field editor of a folder or file name. "完成" leaves the screen and
// hands the text as typed to the finish callback; a blank name is refused
// with a toast and the screen stays. Going back hands nothing. Sending the
// name is the opener's.

#include "Core/Screens/BaseViewController.h"

class TextField;

class FileSystemDocumentNameEdit : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder)
public:
    static inline const QString kIdentifier = QStringLiteral("FileSystemDocumentNameEdit");

    explicit FileSystemDocumentNameEdit(QWidget *parent = nullptr);

    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString &text) { m_placeholder = text; }
    // The starting text of the field, which also becomes the bar's title.
    QString name() const { return m_name; }
    void setName(const QString &text);
    TextField *textField() const { return m_textField; }

    void finishAction();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_placeholder;
    QString m_name;
    TextField *m_textField = nullptr;
};
