/*
 * Sets just the title; entries and chosen entry start empty.
 */
#include "QVRTopPupopSection.h"

QVRTopPupopSection::QVRTopPupopSection(const QString &title) : title(title) {}
