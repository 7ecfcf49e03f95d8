/*
 * Edits one name in a single text field. The opener sets the name and placeholder before the
 * screen is shown, because viewDidLoad copies them into the field once. The bar's button reads the
 * field back, refuses blank text, and otherwise pops the screen before the text is passed on.
 */
#include "FileSystemDocumentNameEdit.h"
#include "FileSystemViewController.h"

#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TextField.h"
#include "ui/UIStyle.h"

#include <QPointer>

FileSystemDocumentNameEdit::FileSystemDocumentNameEdit(QWidget *parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

void FileSystemDocumentNameEdit::setName(const QString &text)
{
    // A field that is already built keeps its text; a later call changes just the stored name and
    // the title.
    m_name = text;
    setTitle(text);
}

void FileSystemDocumentNameEdit::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    m_textField = new TextField(this);
    m_textField->setObjectName(QStringLiteral("textField"));
    m_textField->setTextFont(UIStyle::font(15));
    m_textField->setText(m_name);
    m_textField->setPlaceholder(m_placeholder);
    m_textField->setStyleSheet(QStringLiteral("background-color: white; border: none; padding-left: 12px;"));
    QPointer<FileSystemDocumentNameEdit> self(this);
    navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("完成"), [self] {
        if (self)
            self->finishAction();
    }));
    m_textField->setFocus();
}

void FileSystemDocumentNameEdit::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has built the field.
    if (m_textField)
        m_textField->setGeometry(0, 15, width(), 44);
}

void FileSystemDocumentNameEdit::finishAction()
{
    const QString text = m_textField ? m_textField->text() : m_name;
    // A blank name is refused here, so the member can type one at once.
    if (text.trimmed().isEmpty()) {
        ProgressHUD::showToast(this, FileSystemViewController::kEmptyName);
        return;
    }
    // The callback is copied before the pop, since popping may destroy this screen. From there on
    // only locals are used, so the callback can still run.
    const Callback callback = finishActionCallback();
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
    if (callback)
        callback(text);
}
