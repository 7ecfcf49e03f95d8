#include "CRMBatchTransmitViewController.h"

#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/Label.h"
#include "ui/NavigationItem.h"

CRMBatchTransmitViewController::CRMBatchTransmitViewController(QWidget *parent)
    : BaseViewController(parent), m_text(new Label(this))
{
    setObjectName(kIdentifier);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setNumberOfLines(0);
    m_text->setTextColor(QColor(0x66, 0x66, 0x66));
    m_text->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Set before the first layout, which sizes the box for it.
    m_text->setText(QStringLiteral("请在电脑上登录网页版，在客户管理中下载模板，填写后上传，即可批量导入客户。"));
}

CRMBatchTransmitViewController::~CRMBatchTransmitViewController() = default;

void CRMBatchTransmitViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("批量导入"));
    navigationItem()->setTitle(QStringLiteral("批量导入"));
}

void CRMBatchTransmitViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    // At least 120 high, and as high as its lines need at the chosen size
    // in a narrow window.
    const int w = qMax(0, width() - 60);
    m_text->setGeometry(30, 60, w, qMax(120, m_text->heightForWidth(w)));
}
