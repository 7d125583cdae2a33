// The programs and add-ons installed from the account. The chart manager knows the chart
// sets it was given; what else an installation wrote is remembered here, by product number
// and module mask, with the folder its files went to.
#pragma once

#include <QString>
#include <cstdint>

// Remembers that the item's files are in folder.
void NoteSoftwareInstalled(uint32_t productNumber, uint32_t moduleMask, const QString &folder);
// True when an installation was noted and its folder still holds files: a folder the user
// deleted or emptied counts as not installed.
bool IsSoftwareInstalled(uint32_t productNumber, uint32_t moduleMask);
