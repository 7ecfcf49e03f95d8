#pragma once

// The company file chooser as a pick tool: "文件" of the attachment sheets.
// Presents "LocolFileSelectViewController" in its own navigation stack with
// the room left ("QVRMutiSelectMaxCount" of the options) as its maximum;
// "确定" closes it and hands the chosen file records (a QVariantList) to the
// complete callback. Backing out answers nothing.

#include "Foundation/QVRBaseTool.h"

class LocolFileSelectTool : public QVRBaseTool {
public:
    void operate(QObject *viewController, InitCallback initCallback, CompleteCallback completeCallback) override;
    // Makes "文件" of the source sheets open this chooser.
    static void install();
};
