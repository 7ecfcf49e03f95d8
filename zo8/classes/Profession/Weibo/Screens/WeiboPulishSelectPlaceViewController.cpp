#include "WeiboPulishSelectPlaceViewController.h"

#include "WeiboTypeViewController.h"

#include "Profession/Weibo/Model/WeiboTypeData.h"

#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace {
bool privateByNature(const QString &name)
{
    return name == QStringLiteral("业务笔记") || name == QStringLiteral("审批") || name == QStringLiteral("日报")
        || name == QStringLiteral("微邮局");
}
}  // namespace

WeiboPulishSelectPlaceViewController::WeiboPulishSelectPlaceViewController(QWidget *parent)
    : QWidget(parent), m_place(new Label(this)), m_typeButton(new Button(QStringLiteral("分类"), this)),
      m_openButton(new Button(QStringLiteral("公开"), this))
{
    setObjectName(QStringLiteral("WeiboPulishSelectPlaceViewController"));
    setAutoFillBackground(true);
    m_place->setStyleSheet(QStringLiteral("color:#576B95;"));
    m_typeButton->setObjectName(QStringLiteral("typeButton"));
    m_openButton->setObjectName(QStringLiteral("openButton"));
    for (Button *button : {m_typeButton, m_openButton})
        button->setTitleColor(QColor(0x57, 0x6B, 0x95));
    QPointer<WeiboPulishSelectPlaceViewController> self(this);
    m_typeButton->setAction([self] {
        if (self)
            self->chooseType();
    });
    m_openButton->setAction([self] {
        if (!self)
            return;
        self->setOpen(!self->m_open);
        if (self->openAction)
            self->openAction(self->m_open);
    });
    resize(375, kHeight);
}

void WeiboPulishSelectPlaceViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    m_place->setGeometry(10, 0, qMax(0, w - 190), kHeight);
    m_typeButton->setGeometry(w - 175, 0, 100, kHeight);
    m_openButton->setGeometry(w - 70, 0, 60, kHeight);
}

void WeiboPulishSelectPlaceViewController::setType(const std::shared_ptr<WeiboTypeData> &type)
{
    m_type = type;
    m_typeButton->setTitle(type && !type->name.isEmpty() ? type->name : QStringLiteral("分类"));
    if (type && privateByNature(type->name)) {
        setOpen(false);
        if (openAction)
            openAction(false);
    }
}

void WeiboPulishSelectPlaceViewController::setAddress(const std::shared_ptr<PelmoAddressModel> &address)
{
    m_place->setText(address ? address->addrDescription() : QString());
}

void WeiboPulishSelectPlaceViewController::setOpen(bool open)
{
    m_open = open;
    m_openButton->setTitle(open ? QStringLiteral("公开") : QStringLiteral("私密"));
}

void WeiboPulishSelectPlaceViewController::chooseType()
{
    if (!m_father || !m_father->navigationController())
        return;
    auto *types = qobject_cast<WeiboTypeViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(WeiboTypeViewController::kIdentifier));
    if (!types)
        return;
    UIViewControllerPelmo::setCoId(types, UIViewControllerPelmo::coId(m_father));
    types->setSelectValue(true);
    if (m_type)
        types->setClId(m_type->clId);
    QPointer<WeiboPulishSelectPlaceViewController> self(this);
    QPointer<WeiboTypeViewController> list(types);
    types->setFinishActionCallback([self, list](const QVariant &value) {
        const auto chosen = std::dynamic_pointer_cast<WeiboTypeData>(value.value<std::shared_ptr<TypeData>>());
        if (self && chosen) {
            self->setType(chosen);
            if (self->selectTypeAction)
                self->selectTypeAction(chosen);
        }
        if (list && list->navigationController())
            list->navigationController()->popViewController(true);
    });
    m_father->navigationController()->pushViewController(types, true);
}
