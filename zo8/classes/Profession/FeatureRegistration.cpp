/*
 * Runs the registration calls of the features one after another, in a fixed sequence and at most
 * once. Where a feature has both a hub part and a screen part here, the hub part comes first.
 * Nothing is returned or checked, so a feature left out of the list goes unnoticed by the
 * compiler. A new feature needs its header above and its calls in registerAll.
 */
#include "FeatureRegistration.h"

#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Account/AccountRegistration.h"
#include "Profession/Account/Screens/AccountScreens.h"
#include "Profession/Approval/ApprovalRegistration.h"
#include "Profession/Attendance/AttendanceRegistration.h"
#include "Profession/Attendance/Rank/AttendRankRegistration.h"
#include "Profession/Chat/ChatRegistration.h"
#include "Profession/Chat/Settings/ChatSideRegistration.h"
#include "Profession/Company/CompanyRegistration.h"
#include "Profession/CRM/Admin/CRMAdminRegistration.h"
#include "Profession/CRM/CRMRegistration.h"
#include "Profession/CRM/Visit/CRMVisitRegistration.h"
#include "Profession/CRM/Visit/Editor/CRMRecordEditorRegistration.h"
#include "Profession/Contact/ContactRegistration.h"
#include "Profession/Department/DepartmentRegistration.h"
#include "Profession/Discuss/DiscussRegistration.h"
#include "Profession/Discuss/Screens/DiscussScreens.h"
#include "Profession/Discuss/Screens/DiscussNoticeScreens.h"
#include "Profession/Discuss/List/DiscussListScreens.h"
#include "Profession/Discuss/Screens/DiscussChatScreens.h"
#include "Profession/FileSystem/FileSystemRegistration.h"
#include "Profession/FileTransfer/FileTransferRegistration.h"
#include "Profession/Friend/FriendRegistration.h"
#include "Profession/Invite/InviteRegistration.h"
#include "Profession/FileTransfer/Screens/FileTransferScreens.h"
#include "Profession/Home/HomeRegistration.h"
#include "Profession/Message/MessageRegistration.h"
#include "Profession/Profile/ProfileRegistration.h"
#include "Profession/Notice/NoticeRegistration.h"
#include "Profession/Project/ProjectRegistration.h"
#include "Profession/CostProject/CostProjectRegistration.h"
#include "Profession/Public/Place/PlaceScreens.h"
#include "Profession/Public/PublicRegistration.h"
#include "component/control/ControlScreens.h"
#include "component/control/attach/ImageViewers.h"
#include "Profession/Setting/SettingRegistration.h"
#include "Profession/Share/ShareRegistration.h"
#include "Profession/SignIn/SignInRegistration.h"
#include "Profession/Statistics/StatisticsRegistration.h"
#include "Profession/Task/TaskRegistration.h"
#include "Profession/WorkBench/WorkBenchRegistration.h"
#include "Profession/WorkCycle/WorkCycleRegistration.h"
#include "Profession/Voice/VoiceRegistration.h"
#include "Profession/Weibo/WeiboRegistration.h"
#include "Profession/Wallet/WalletRegistration.h"

void FeatureRegistration::registerAll()
{
    // Later calls return at once, so the program and the tests may both call this without
    // registering anything twice. The plain flag is not synchronised between threads; keep the
    // calls on one thread.
    static bool done = false;
    if (done)
        return;
    // Set before the work and not after it, so a registration that led back into this function
    // would return instead of starting the list again.
    done = true;
    // Account and message hub parts both run before either feature's screens are registered.
    AccountRegistration::registerWithHub();
    MessageRegistration::registerWithHub();
    MessageRegistration::registerScreens();
    AccountRegistration::registerScreens();
    AccountScreens::registerScreens();
    MainViewController::registerScreens();
    ControlScreens::registerScreens();
    // The hub part and the screens of file transfer sit in two separate classes, so both lines are
    // needed.
    FileTransferRegistration::registerWithHub();
    FileTransferScreens::registerScreens();
    FileSystemRegistration::registerWithHub();
    FileSystemRegistration::registerScreens();
    ContactRegistration::registerWithHub();
    ContactRegistration::registerScreens();
    DepartmentRegistration::registerScreens();
    CompanyRegistration::registerScreens();
    FriendRegistration::registerScreens();
    InviteRegistration::registerScreens();
    // Chat, discussion and task plug into the hub one after another. The discussion screens follow
    // much further down, in four groups, and the chat side screens come near the end, so moving
    // one of these features means moving several lines.
    ChatRegistration::registerWithHub();
    DiscussRegistration::registerWithHub();
    TaskRegistration::registerWithHub();
    TaskRegistration::registerScreens();
    ProjectRegistration::registerWithHub();
    ProjectRegistration::registerScreens();
    // Has a hub part only in this list, unlike the project feature above it.
    CostProjectRegistration::registerWithHub();
    ApprovalRegistration::registerWithHub();
    ApprovalRegistration::registerScreens();
    CRMRegistration::registerWithHub();
    CRMRegistration::registerScreens();
    // CRM is spread over four registration classes: the general one, administration, visits and
    // the record editor. Administration and the record editor add screens only; the other two have
    // a hub part that runs first.
    CRMAdminRegistration::registerScreens();
    CRMVisitRegistration::registerWithHub();
    CRMVisitRegistration::registerScreens();
    CRMRecordEditorRegistration::registerScreens();
    NoticeRegistration::registerWithHub();
    NoticeRegistration::registerScreens();
    WorkCycleRegistration::registerWithHub();
    WorkCycleRegistration::registerScreens();
    WeiboRegistration::registerWithHub();
    WeiboRegistration::registerScreens();
    // The four discussion groups register separately. Screens are later created by a name string,
    // as DiscussSearchViewController does for its reason and chat screens, and that code gives up
    // silently on a null screen. A dropped line here would therefore tend to show as a tap without
    // effect and not as a build error.
    DiscussScreens::registerScreens();
    DiscussNoticeScreens::registerScreens();
    DiscussListScreens::registerScreens();
    DiscussChatScreens::registerScreens();
    PlaceScreens::registerScreens();
    PublicRegistration::registerScreens();
    AttachmentScreens::registerScreens();
    SettingRegistration::registerScreens();
    ProfileRegistration::registerScreens();
    WorkBenchRegistration::registerWithHub();
    WorkBenchRegistration::registerScreens();
    StatisticsRegistration::registerScreens();
    HomeRegistration::registerScreens();
    WalletRegistration::registerWithHub();
    WalletRegistration::registerScreens();
    ChatSideRegistration::registerScreens();
    ShareRegistration::registerScreens();
    // Voice contributes an attachment cell, with neither a hub part nor screens in this list.
    VoiceRegistration::registerAttachmentCell();
    AttendanceRegistration::registerWithHub();
    AttendanceRegistration::registerScreens();
    // The ranking has its own hub part and screens, registered after those of attendance.
    AttendRankRegistration::registerWithHub();
    AttendRankRegistration::registerScreens();
    SignInRegistration::registerWithHub();
    SignInRegistration::registerScreens();
}
