/*
 * Lets the user edit one department name and passes the text to the opener's callback. viewDidLoad
 * builds the field, fills it from departmentName and wires the "完成" button; from then on each text
 * change goes through followText, which enables the button by canFinish. finishAction asks
 * canFinish again, calls back and then pops the screen.
 */
#include "DepartmentNameEditViewController.h"

#include "Core/Controls/CustomTypeButton.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "utils/ViewUtil.h"

#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TextField.h"

#include <QVBoxLayout>

DepartmentNameEditViewController::DepartmentNameEditViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(kIdentifier);
}

void DepartmentNameEditViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("部门名称"));
    m_textField = new TextField(this);
    m_textField->setObjectName(QStringLiteral("textField"));
    m_textField->setFixedHeight(45);
    m_textField->setPlaceholder(QStringLiteral("请输入部门名称"));
    // A white box on the grey page shows where to type.
    ViewUtil::setEtBg(m_textField);
    // The field sets its own text margins from its side views on every
    // layout, so the inset is two blank side views.
    for (const bool left : {true, false}) {
        auto *inset = new QWidget(m_textField);
        inset->setFixedSize(15, 45);
        inset->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (left)
            m_textField->setLeftView(inset, TextField::ViewMode::Always);
        else
            m_textField->setRightView(inset, TextField::ViewMode::Always);
    }
    // departmentName is copied into the field only here, so it has to be set before the view
    // loads.
    m_textField->setText(m_departmentName);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 15, 10, 0);
    layout->addWidget(m_textField, 0, Qt::AlignTop);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("完成"), [this] { finishAction(); });
    // The handler is set after the first text, so the call to followText below gives the button
    // its starting state. That call also needs the button from setRightBtn to exist.
    m_textField->setTextChangedHandler([this](const QString &) { followText(); });
    followText();
}

bool DepartmentNameEditViewController::canFinish() const
{
    // Trimming serves only this test: "  " is refused, while " Sales " passes and is handed over
    // with its blanks. Before viewDidLoad there is no field and the answer is false.
    return m_textField && !m_textField->text().trimmed().isEmpty();
}

void DepartmentNameEditViewController::followText()
{
    if (CustomTypeButton *done = UIViewControllerPelmo::rightBtn(this))
        done->setEnabled(canFinish());
}

void DepartmentNameEditViewController::finishAction()
{
    if (!canFinish())
        return;
    if (const auto callback = finishActionCallback())
        callback(m_textField->text());
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
