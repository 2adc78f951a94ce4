#pragma once

#include "util/Exceptions.h"

#include <QStringList>

// A command line that does not say what to do: the tool prints the message
// and the usage line and ends with the status for bad usage.
class EUsage : public Exception
{
public:
    using Exception::Exception;
};

// What the command line of meridal-cli asks for.
struct TCliOptions
{
    QString Port;               // "COM5" or a device path; empty: the COM port the program stored
    int Address = -1;           // polling address 0-15; -1: the polling search
    int Attempts = 0;           // 0: as the INI file says
    bool Json = false;
    bool Demo = false;
    bool DryRun = false;
    bool Yes = false;
    bool Help = false;
    double HoldSeconds = -1;    // loop-test: -1 waits for Enter
    QString TracePath;
    QString Command;
    QStringList Arguments;      // the command's own

    // Raises EUsage for an unknown option or command, a missing or
    // superfluous argument, or a value out of range.
    static TCliOptions Parse(const QStringList& arguments);

    static QString UsageLine();
    static QString HelpText();
};
