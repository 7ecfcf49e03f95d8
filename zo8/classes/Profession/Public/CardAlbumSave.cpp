#include "CardAlbumSave.h"

#include "PelmoQRCodeTool.h"

#include "Image/QVRPhotoAlbum.h"
#include "UIKit/QVREventBlockActionSheet.h"
#include "foundation/Dispatch.h"
#include "ui/ActionSheet.h"
#include "ui/ProgressHUD.h"
#include "ui/ViewController.h"

#include <QPointer>

namespace {

void save(ViewController *screen, QWidget *card)
{
    const QImage picture = PelmoQRCodeTool::convertViewToImage(card);
    ProgressHUD *hud = ProgressHUD::showHUDAddedTo(screen, true);
    hud->setLabelText(QStringLiteral("保存中..."));
    QPointer<ViewController> self(screen);
    DispatchQueue::globalQueue()->async([self, picture] {
        const bool saved = !QVRPhotoAlbum::saveImage(picture).isEmpty();
        DispatchQueue::mainQueue()->async([self, saved] {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            ProgressHUD::showToast(self, saved ? QStringLiteral("图片保存成功") : QStringLiteral("图片保存失败"));
        });
    });
}

}  // namespace

namespace CardAlbumSave {

void offer(ViewController *screen, QWidget *card)
{
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), {QStringLiteral("保存图片")});
    QPointer<ViewController> self(screen);
    QPointer<QWidget> target(card);
    QVREventBlockActionSheet::showInView(sheet, screen, [self, target](int, const QString &title) {
        if (self && target && title == QStringLiteral("保存图片"))
            save(self, target);
    });
}

}  // namespace CardAlbumSave
