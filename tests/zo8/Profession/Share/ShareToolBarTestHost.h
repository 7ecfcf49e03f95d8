#pragma once

// A composer screen hosting the feed input toolbar as the publish screens
// do: its own text view, attachment editor and place strip, the bar added
// to its view, and every report of the bar kept for the checks. The bar
// keeps the mention picker's arguments instead of opening it.

#include "Core/Screens/BaseViewController.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Profession/Chat/InputBar/ShareToolBarController.h"
#include "Profession/Chat/InputBar/ShareToolBarControllerDelegate.h"
#include "component/control/attach/QVRAddFileSubView.h"

#include "UIKit/QVRTextView.h"

#include <QLineEdit>
#include <QList>
#include <optional>

class RecordingShareToolBar : public ShareToolBarController {
public:
    using ShareToolBarController::ShareToolBarController;

    struct Mention {
        QList<Person> source;
        unsigned scope = 99;
        std::shared_ptr<CoInfoData> company;
    };
    std::optional<Mention> mention;
    // Clear: the real picker opens as well.
    bool onlyRecord = true;

protected:
    void openMentionPicker(const QList<Person> &source, unsigned scope,
                           const std::shared_ptr<CoInfoData> &company) override
    {
        mention = Mention{source, scope, company};
        if (!onlyRecord)
            ShareToolBarController::openMentionPicker(source, scope, company);
    }
};

class ShareToolBarTestHost : public BaseViewController, public ShareToolBarControllerDelegate {
public:
    explicit ShareToolBarTestHost(const QString &layout = QString::fromLatin1(ShareToolBarController::kLayout))
        : m_layout(layout)
    {
    }

    void shareToolBarSendAction(ShareToolBarController *) override { ++sends; }
    void shareToolBarSelectPlace(ShareToolBarController *, const std::shared_ptr<PelmoAddressModel> &place) override
    {
        places.append(place);
    }

    QVRTextView *textView = nullptr;
    QVRAddFileSubView *files = nullptr;
    QWidget *placeStrip = nullptr;
    // A second input, as the read-notice composer's title.
    QLineEdit *titleField = nullptr;
    RecordingShareToolBar *bar = nullptr;
    int sends = 0;
    QList<std::shared_ptr<PelmoAddressModel>> places;
    // Set before the view loads.
    QString coIdForBar;
    QList<ShareToolBarController::Person> people;
    bool refuseVoice = false;

protected:
    void viewDidLoad() override
    {
        BaseViewController::viewDidLoad();
        textView = new QVRTextView(this);
        textView->setGeometry(10, 10, 355, 120);
        files = new QVRAddFileSubView(this);
        files->move(0, 140);
        titleField = new QLineEdit(this);
        titleField->setGeometry(10, 200, 355, 30);
        placeStrip = new QWidget(this);
        placeStrip->resize(375, 30);
        bar = new RecordingShareToolBar(m_layout);
        bar->setAddFileController(files);
        bar->setTopView(placeStrip);
        bar->setTextView(textView);
        bar->setFatherController(this);
        bar->setCoId(coIdForBar);
        bar->setAtContactInfo(people);
        bar->setShowVoice(refuseVoice);
        for (QWidget *child : {static_cast<QWidget *>(textView), static_cast<QWidget *>(files), static_cast<QWidget *>(titleField), placeStrip})
            child->show();
        addChildViewController(bar);
        bar->move(0, height() - ShareToolBarController::kBarHeight);
        bar->show();
    }

private:
    QString m_layout;
};
