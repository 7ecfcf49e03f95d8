#pragma once

// Typing into a composer as a hand does with a face in the text: "周报"
// through the input method, the face [闭嘴] chosen on the emoji keyboard
// (the view shows its picture), then "1". What the composer keeps and sends
// is `kTypedWithAFace`.

#include "UIKit/QVRTextView.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <gtest/gtest.h>

inline const QString kTypedWithAFace = QStringLiteral("周报[闭嘴]1");

inline void typeWithAFace(QVRTextView *text)
{
    text->clear();
    text->setFocus();
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("周报"));
    QCoreApplication::sendEvent(text, &typed);
    text->appendAttachmentText(QStringLiteral("[闭嘴]"));
    QTest::keyClicks(text, QStringLiteral("1"));
    EXPECT_EQ(text->attachmentCount(), 1) << "the face shows as its picture while typed";
}
