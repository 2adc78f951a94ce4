// meridal-cli: the probe's configuration from a script, a production line or
// a terminal without a desktop, through the program's own jobs.

#include "cli/TCliCommands.h"
#include "cli/TCliOptions.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("meridal-cli"));
    // A reader that went away (| head) must not end the tool before it has
    // released a loop current and restored the port.
    std::signal(SIGPIPE, SIG_IGN);
    TCliOptions options;
    try {
        options = TCliOptions::Parse(QCoreApplication::arguments().mid(1));
    } catch (const EUsage& e) {
        std::fprintf(stderr, "meridal-cli: %s\n%s\n", e.what(), qPrintable(TCliOptions::UsageLine()));
        return ExitUsage;
    }
    if (options.Help) {
        std::fputs(qPrintable(TCliOptions::HelpText()), stdout);
        return ExitSuccess;
    }
    return TCliCommands(options).Run();
}
