#pragma once

// The record editor and the guide page, opened by the record feeds by
// identifier.

class CRMRecordEditorRegistration {
public:
    static void registerScreens();
};
