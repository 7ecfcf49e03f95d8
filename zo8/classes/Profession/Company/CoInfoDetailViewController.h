#pragma once

// One company shown to someone who is not (yet) its member: the
// administrator (106) and the company's logo, names, number and city. It
// is opened with a found record, with a scanned number ("coNo", looked up
// by 103) or with neither (350 by the screen's company id). The join
// button opens a one-line reason dialog over the whole window; "确定" sends
// the application (201) and leads to the result screen.

#include "Core/Screens/BaseTableViewController.h"

#include <QPair>
#include <QPointer>
#include <memory>

class Button;
class CoInfoData;
class TextField;
class UserInfoData;

class CoInfoDetailViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant coInfo READ coInfoValue WRITE setCoInfoValue)
    Q_PROPERTY(QString coNo MEMBER m_coNo)
public:
    static inline const QString kIdentifier = QStringLiteral("CoInfoDetailViewController");

    explicit CoInfoDetailViewController(QWidget *parent = nullptr);
    ~CoInfoDetailViewController() override;

    std::shared_ptr<CoInfoData> coInfo() const { return m_coInfo; }
    void setCoInfo(const std::shared_ptr<CoInfoData> &company) { m_coInfo = company; }
    QVariant coInfoValue() const;
    void setCoInfoValue(const QVariant &value);
    std::shared_ptr<UserInfoData> userInfo() const { return m_userInfo; }

    void loadUser();
    void loadCoView();
    void loadUserView();
    void btnAddCoinfo();
    void makeButt();
    void canButt();

    TextField *textField() const { return m_textField; }
    bool dialogShown() const;
    // The texts the rows show, in table order.
    QStringList rowTexts() const;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    // A text row's caption and value; the picture rows (row 0) have none.
    QPair<QString, QString> captionAndValue(const IndexPath &indexPath) const;
    void buildDialog();
    void layOutDialog();
    void hideDialog();

    std::shared_ptr<CoInfoData> m_coInfo;
    std::shared_ptr<UserInfoData> m_userInfo;
    QString m_coNo;
    // What the rows show; a field the record lacks leaves its row as it was.
    QString m_coName, m_coFull, m_coPelmo, m_coCity, m_coLogo;
    QString m_midName, m_midPelmo, m_phone, m_adminLogo;
    Button *m_btnAddCoinfo = nullptr;
    QPointer<QWidget> m_hiddenView;
    QPointer<QWidget> m_alertview;
    QPointer<TextField> m_textField;
};
