/*
 * Ties each screen's kIdentifier to its class in ControllerManager; the guide page's newVisit()
 * finds the editor through this table, so registration must come first.
 */
#include "CRMRecordEditorRegistration.h"

#include "CRMNewVisitAndFollowRegisterViewController.h"
#include "CRMVisitGuidePageViewController.h"

#include "Core/Screens/ControllerManager.h"

void CRMRecordEditorRegistration::registerScreens()
{
    ControllerManager::registerScreen<CRMNewVisitAndFollowRegisterViewController>(
        CRMNewVisitAndFollowRegisterViewController::kIdentifier);
    ControllerManager::registerScreen<CRMVisitGuidePageViewController>(CRMVisitGuidePageViewController::kIdentifier);
}
