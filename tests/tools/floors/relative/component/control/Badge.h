/*
 * Holds an empty class without includes; TimeText.h reaches it by relative path.
 */
#pragma once

class Badge {};
