#pragma once

#include "link/TFrameRecorder.h"
#include "util/Exceptions.h"
#include "util/TTerminationSignals.h"

#include <QString>

#include <functional>
#include <memory>

class TCliView;
class TDemoMode;
class TThreadMeridal;
struct TCliOptions;

// A port could not be opened, or the program's stored port is unusable:
// the tool ends with the status of a communication failure.
class ECommunication : public Exception
{
public:
    using Exception::Exception;
};

// One run of the tool with a probe: the INI file's rules, the port (with the
// demo's simulator when asked for), the command layer and its thread, and
// the frame trace. The jobs run on the caller's thread, one after the other.
class TCliSession
{
public:
    // Opens the port; raises ECommunication when it cannot be opened.
    TCliSession(const TCliOptions& options, TCliView& view);
    // Writes the trace file when one was asked for.
    ~TCliSession();

    TThreadMeridal& Thread() { return *thread; }
    // INI domain "dev": devices of any maker, and the direct command.
    bool ServiceMode() const { return serviceMode; }

    // The polling search, or the device at the polling address given; fills
    // the Identification tab. Raises ENoDevice when there is none.
    void Identify();
    // Runs a job. SIGINT and SIGTERM stop it at its next step, unless
    // `whenSignalled` takes them over.
    void Run(const std::function<void()>& job);
    // What a signal does from now on; empty: stop the running job.
    void WhenSignalled(std::function<void()> handler);
    bool Signalled() const { return signalled; }
    // Writes the trace now; raises when it cannot be written.
    void SaveTrace();

private:
    int comNumberFor(const QString& port) const;

    void takeSignal();

    const TCliOptions& options;
    TTerminationSignals terminationSignals;
    std::function<void()> whenSignalled;
    bool signalled = false;
    std::unique_ptr<TDemoMode> demo;
    bool serviceMode = false;
    TFrameRecorder frames;
    std::unique_ptr<TThreadMeridal> thread;
    bool traceSaved = false;
};
