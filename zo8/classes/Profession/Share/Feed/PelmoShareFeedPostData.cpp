/*
 * Defaults the constructors, destructor and assignment out of line, so derived records copy these
 * fields member by member.
 */
#include "PelmoShareFeedPostData.h"

PelmoShareFeedPostData::PelmoShareFeedPostData() = default;
PelmoShareFeedPostData::~PelmoShareFeedPostData() = default;
PelmoShareFeedPostData::PelmoShareFeedPostData(const PelmoShareFeedPostData &other) = default;
PelmoShareFeedPostData &PelmoShareFeedPostData::operator=(const PelmoShareFeedPostData &other) = default;
