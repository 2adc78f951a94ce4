#pragma once

#include "cli/TCliView.h"

class TCliSession;
struct TCliOptions;

// The tool's exit status.
enum TExitStatus {
    ExitSuccess = 0,
    ExitRefused = 1,        // the device refused something, compare found differences, a job failed
    ExitUsage = 2,
    ExitCommunication = 3   // no device, time-out, lost port, port in use, permission
};

// Runs the command of a parsed command line against the probe: results on
// standard output, every error as one line on standard error.
class TCliCommands
{
public:
    explicit TCliCommands(const TCliOptions& options);

    TExitStatus Run();

private:
    TExitStatus runCommand();
    void checkArguments() const;
    TExitStatus ports();
    TExitStatus scan(TCliSession& session);
    TExitStatus read(TCliSession& session, const QList<TPage>& pages);
    TExitStatus saveConfig(TCliSession& session);
    TExitStatus loadConfig(TCliSession& session);
    TExitStatus compare(TCliSession& session);
    TExitStatus loopTest(TCliSession& session);
    TExitStatus command(TCliSession& session);

    // Waits for Enter, the hold time or a signal.
    void holdLoopCurrent(TCliSession& session);

    const TCliOptions& options;
    TCliView view;
};
