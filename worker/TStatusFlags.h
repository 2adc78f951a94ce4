#pragma once

#include "worker/TField.h"

struct TDeviceStatus;

// The flags of an answer's status, in the order the configuration file
// lists them: the name the file gives each, the device status window's box
// that shows it, and whether a status has it set.
struct TStatusFlag
{
    const char* FileName;
    TField Box;
    bool (*IsSet)(const TDeviceStatus& status);
};

extern const TStatusFlag StatusFlags[15];

// Whether the status sets the flag its box shows.
bool StatusFlagSet(TField box, const TDeviceStatus& status);
