#pragma once

// Saving a card view to the photo album: a sheet offers "保存图片"; choosing
// it renders the card, writes it to the album off the main thread under a
// "保存中..." overlay and ends with "图片保存成功" or "图片保存失败".
// "取消" or a sheet closed without a choice saves nothing.

class QWidget;
class ViewController;

namespace CardAlbumSave {
void offer(ViewController *screen, QWidget *card);
}
