#pragma once

// The member's own profile ("UserInfoViewController"): avatar, name, member
// number, phone, QR card, short number, e-mail, sex, city, signature and
// password. Name, member number, short number, sex, city, signature and
// avatar change here through request 302 of the user module; the others
// open screens of their own.
//
// Rows: 0 avatar, name, member number, phone; 1 QR card, short number,
// e-mail; 2 sex, city, signature; 3 password.

#include "InputAdressDelegate.h"

#include "Core/Screens/BaseTableViewController.h"
#include "Network/QVRNetworkResponseParserProtocol.h"

#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class ImageView;
class Label;
class UserInfoData;

class UserInfoViewController : public BaseTableViewController, public InputAdressDelegate {
    Q_OBJECT
public:
    enum Row { Avatar, Name, PelmoNo, Mobile, QRCard, ShortCode, Email, Sex, City, Sign, Password, RowCount };

    static inline const QString kNameRegex = QStringLiteral("^[\\x{4e00}-\\x{9fa5}a-zA-Z_0-9._-]{2,20}$");
    static inline const QString kNameError = QStringLiteral("名字格式不正确，请输入2-20个字");
    static inline const QString kNameEmpty = QStringLiteral("用户名称不能为空");
    static inline const QString kPelmoNoRegex = QStringLiteral("^([\\d_]{0,1})\\w{4,50}$");
    static inline const QString kPelmoNoEmpty = QStringLiteral("用户佩莫号不能为空");
    static inline const QString kUnbound = QStringLiteral("未绑定");
    static constexpr int kAvatarSide = 65;

    explicit UserInfoViewController(QWidget *parent = nullptr);
    ~UserInfoViewController() override;

    std::shared_ptr<UserInfoData> userInfo() const { return m_userInfo; }
    int selectCityID() const { return m_selectCityID; }
    Label *label(Row row) const;
    QString labelText(Row row) const;
    ImageView *imgHead() const;
    // The row's place in the table.
    static IndexPath indexPathOf(Row row);

    // Fills the rows from the record; nothing for null.
    void setUserView(const std::shared_ptr<UserInfoData> &record);
    // Reloads the profile (301) and refills the rows.
    void update() override;
    // The sex picker's label change.
    void setSexText(const QString &text);
    // The city picker's result.
    void changeCityViewController(ViewController *picker, int selectId, const QString &selectText) override;

    void changeMlogo();
    void changeName();
    void changePelmoNo();
    void changeMobile();
    void changeShortCode();
    void changeEmail();
    void changeSex();
    void changeCity();
    void changeSign();
    void changePassword();

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

    // The avatar's steps after the pick (tests drive them directly too).
    void uploadAvatar(const QVariant &pickedPhoto);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void buildCells();
    void setAvatar(const QString &address);
    void setBindingRows(const UserInfoData &record);
    void setLabelText(Row row, const QString &text);
    // What the row shows of the record.
    QString recordText(Row row) const;
    // Request 302 with one pair, after the changes asked before it were
    // answered (so the server keeps the last one asked). Accepted: `accept`
    // puts the value into the record; either way the row then shows the
    // record unless a later change of it waits. A failure says why; one the
    // server never answered reloads the profile to show what it kept.
    void sendChange(Row row, const QString &key, const QString &value, std::function<void(UserInfoData &)> accept);
    struct Changes;
    static void sendNextChange(const std::shared_ptr<Changes> &changes, QPointer<UserInfoViewController> self,
                               const std::shared_ptr<UserInfoData> &record);
    void changeSettled(Row row, bool success, const QVRResponsePtr &response);
    // Opens the generic editor for the name or the member number.
    void openLineEditor(const QString &identifier, Row row, const QString &pattern, const QString &error,
                        const QString &empty, const QString &key);
    void pushIdentifier(ViewController *screen);
    double fontScale() const;

    std::shared_ptr<UserInfoData> m_userInfo;
    int m_selectCityID = 0;
    // Outlives the screen: changes asked are sent even after it closed.
    std::shared_ptr<Changes> m_changes;
    std::array<QPointer<TableViewCell>, RowCount> m_cells;
    QPointer<ImageView> m_imgHead;
};
