/*
 * Holds a fixed table that pairs a screen's identifier with the wording of its known text-size
 * findings. It is data only: nothing here measures a screen or compares a result, so code that
 * includes it has to walk the rows and match identifiers itself. Both columns are plain C strings
 * in static storage, so nobody frees them, and a match must compare characters, because == on two
 * const char pointers compares addresses.
 */
#pragma once

// Screens whose texts the census still finds below the chosen size or cut,
// each with what it found there at 超大 and 特大: their own code sets those
// sizes in points (or their rows' heights) without the chosen scale. The
// census reports their findings without failing; any other screen with a
// finding fails it. A screen leaves this list once it is mended.

struct UnmendedScreen {
    // The key of a row. Each identifier occurs once in the table, so a search may stop at the
    // first match. The spelling has to stay exactly as it is, including
    // WrokCycleSelectScopeViewController, since a corrected spelling would be a different key.
    const char *identifier;
    // One or two findings as readable text, with "; " between them and the standard-size finding
    // first. Each gives a count, then one example: the widget class, "#" and the object name where
    // there is one, and the quoted text. A size finding ends with the size found, a cut one with
    // the height needed and the height present. For FriendNewsViewController that reads as one
    // text left at 12, and three cut, the example needing 30 points and having 20. Quotes stop at
    // twelve characters at most, so "示例科技有限公司(199" breaks off inside its bracket.
    const char *found;
};

// Rows are in byte order of the identifier, which puts capitals before small letters: the CRM
// screens come before ChatLinkViewController. Keeping that order makes a duplicate easy to spot.
// Being inline constexpr, the table is one object however many source files include the header.
// Its length comes from the initializer and no null row ends it, so loops need a range-for or
// std::size. C++ does not allow an array of deduced length with no elements, so removing the last
// remaining row means changing the declaration too.
inline constexpr UnmendedScreen kUnmendedScreens[] = {
    {"CRMClientCustomClassifyViewController", "1 text at the standard size, e.g. Button#editControl \"+\" at 18"},
    {"CRMClientInformationSettingViewController", "2 texts at the standard size, e.g. Label \"未启用的信息项\" at 14"},
    {"CRMLinkMansInfoViewController", "1 text at the standard size, e.g. QPushButton#phoneLeadButton \"从通讯录导入\" at 15"},
    {"CRMMapOrientationViewController", "1 text cut, e.g. Label#timeLab \"00-00 00:00\" (needs 34 points of height, has 30)"},
    {"CRMVisitRegisterViewController", "3 texts at the standard size, e.g. Label#yesterdayLab \"1\" at 18; 3 texts cut, e.g. Label \"昨日拜访\" (needs 25 points of height, has 18)"},
    {"ChatLinkViewController", "1 text at the standard size, e.g. QLabel \"🔗\" at 48"},
    {"ChatReadViewController", "2 texts at the standard size, e.g. QPushButton#btnAt \"@\" at 22"},
    {"CoInfoDetailViewController", "1 text cut, e.g. Label \"管理员信息\" (needs 26 points of height, has 20)"},
    {"CompanyListViewController", "2 texts cut, e.g. Label#name \"示例科技有限公司\" (needs 30 points of height, has 24)"},
    {"ContactInfoViewController", "1 text cut, e.g. Button#detailButton \"详细资料 >\" (needs 30 points of height, has 26)"},
    {"CostConsultProjectReplyViewController", "2 texts at the standard size, e.g. QPushButton#btnAt \"@\" at 22"},
    {"CostConsultServiceTypeViewController", "2 texts cut, e.g. Label#sectionTitle \"编制\" (needs 30 points of height, has 25)"},
    {"DepartmentCreateViewController", "1 text at the standard size, e.g. Label#titleLabel \"请输入部门名称\" at 16"},
    {"DepartmentMoveViewController", "1 text at the standard size, e.g. Label#headerLabel \"示例科技有限公司(199\" at 13"},
    {"DiscussInputVerificationViewController", "1 text cut, e.g. Label \"请输入申请理由\" (needs 30 points of height, has 22)"},
    {"DiscussProgressSearchViewController", "1 text cut, e.g. QPushButton#cancelButton \"取消\" (needs 32 points of height, has 28)"},
    {"DiscussSearchViewController", "1 text cut, e.g. QPushButton#cancelButton \"取消\" (needs 32 points of height, has 28)"},
    {"ExteriorShareRootViewController", "1 text at the standard size, e.g. QLabel#recentHeader \"最近的聊天\" at 12"},
    {"FaceAskViewController", "1 text cut, e.g. Label#name \"扫一扫二维码,下载注册佩\" (needs 68 points of height, has 60)"},
    {"FriendInfoEditViewController", "2 texts cut, e.g. Label#caption0 \"备注名\" (needs 24 points of height, has 20)"},
    {"FriendNewsViewController", "1 text at the standard size, e.g. Label#reason \"我是市场部的赵敏\" at 12; 3 texts cut, e.g. Label#name \"赵敏\" (needs 30 points of height, has 20)"},
    {"FriendSelectLabelsViewController", "1 text at the standard size, e.g. Label \"输入标签\" at 13"},
    {"HairApprovalViewController", "1 text at the standard size, e.g. Label \"套用最近审批\" at 16"},
    {"JoinCoViewController", "1 text cut, e.g. QPushButton#cancelButton \"取消\" (needs 32 points of height, has 28)"},
    {"LoginIssueViewController", "1 text at the standard size, e.g. QVRCoreLabel#textLabel \"如果你在登录时遇到问题，\" at 16"},
    {"NoticeReleaseViewController", "2 texts cut, e.g. Label \"请输入公告内容\" (needs 26 points of height, has 20)"},
    {"PlugManageViewController", "1 text at the standard size, e.g. Label#PlugHeadTitle \"常用应用\" at 16; 1 text cut, e.g. Label#PlugHeadTitle \"常用应用\" (needs 24 points of height, has 16)"},
    {"ProjectCollaborationViewController", "3 texts at the standard size, e.g. Label#title \"官网改版\" at 15"},
    {"ProjectReplyProgressViewController", "2 texts at the standard size, e.g. QPushButton#btnAt \"@\" at 22"},
    {"ProjectSelectViewController", "8 texts cut, e.g. Label#title \"官网改版\" (needs 27 points of height, has 22)"},
    {"QRCodeViewController", "2 texts cut, e.g. Label \"张伟\" (needs 30 points of height, has 26)"},
    {"RegSuccessViewController", "1 text at the standard size, e.g. Button#btJoin \"加入或创建企业\" at 17"},
    {"RegViewController", "2 texts at the standard size, e.g. Button#btnProlicy \"《用户协议》\" at 13"},
    {"ReplyProgressViewController", "2 texts at the standard size, e.g. QPushButton#btnAt \"@\" at 22"},
    {"StatisticsViewController", "11 texts at the standard size, e.g. Label \"我的统计\" at 18"},
    {"TalkSearchViewController", "1 text cut, e.g. QPushButton#cancelButton \"取消\" (needs 32 points of height, has 28)"},
    {"TrailDetailViewController", "1 text at the standard size, e.g. Button#trailTimeAndDistance \"2027-01-02\" at 13"},
    {"TrailMapViewController", "16 texts at the standard size, e.g. Label \"张伟\" at 13"},
    {"WeiboPublishViewController", "2 texts at the standard size, e.g. QPushButton#btnAt \"@\" at 22; 2 texts cut, e.g. Button#typeButton \"分类\" (needs 34 points of height, has 30)"},
    {"WorkCycleCreateViewController", "4 texts at the standard size, e.g. QLabel \"所在位置\" at 16"},
    {"WorkCycleListViewController", "2 texts cut, e.g. Label \"张伟\" (needs 30 points of height, has 24)"},
    {"WrokCycleSelectScopeViewController", "5 texts at the standard size, e.g. QLabel \"公开\" at 16"},
};
