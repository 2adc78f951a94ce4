/*
 * Turns the tool's argument list into a TCliOptions and rejects any malformed command line with
 * EUsage. Parse walks the words once: option words go to SetFlag or SetValue, and the rest are
 * positional, the first of them naming the command. CheckCommand then looks the command up in the
 * Commands table to check its argument count. Last, CheckOptionsApply rejects any option the
 * command would ignore. --help ends parsing before any command check.
 */
#include "cli/TCliOptions.h"

#include <QLocale>

namespace {

// A command and how many arguments it takes.
const struct
{
    // Least and Most bound the arguments after the command name, e.g. command takes a number plus
    // up to 255 data bytes.
    const char* Name;
    int Least;
    int Most;
} Commands[] = {
    { "ports", 0, 0 },       { "scan", 0, 0 },    { "identify", 0, 0 }, { "read", 0, 0 },
    { "save-config", 1, 1 }, { "load-config", 1, 1 }, { "compare", 1, 1 }, { "loop-test", 1, 1 },
    { "command", 1, 256 },
};

// These options take a value, as the next word or after '='; every other option is a flag.
const QStringList ValueOptions = { "--port", "--address", "--attempts", "--trace", "--hold" };

int IntegerValue(const QString& option, const QString& text, int least, int most)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // The whole word must be an integer within range, e.g. "--address 16" fails with the range 0
    // to 15 in its message.
    if (!ok || value < least || value > most)
        throw EUsage(QStringLiteral("%1 takes a number from %2 to %3, not \"%4\".").arg(option).arg(least).arg(most).arg(text));
    return value;
}

double SecondsValue(const QString& text)
{
    bool ok = false;
    // Parsed in the C locale, so the decimal separator is always a point; zero passes and releases
    // the current at once, a negative number fails.
    const double seconds = QLocale::c().toDouble(text, &ok);
    if (!ok || seconds < 0)
        throw EUsage(QStringLiteral("--hold takes a number of seconds, not \"%1\".").arg(text));
    return seconds;
}

// A negative number ("-1") is an argument, not an option.
bool IsOption(const QString& word)
{
    bool number = false;
    QLocale::c().toDouble(word, &number);
    // "-1" and "-2.5" parse as numbers and stay positional, a lone "-" is positional too, and
    // "--json" and "-h" are options.
    return word.startsWith(QLatin1Char('-')) && word.size() > 1 && !number;
}

void SetValue(TCliOptions& options, const QString& option, const QString& value)
{
    // Each option overwrites its field, so when an option is repeated the last value wins.
    if (option == QLatin1String("--port"))
        options.Port = value.isNull() ? QStringLiteral("") : value;
    else if (option == QLatin1String("--address"))
        options.Address = IntegerValue(option, value, 0, 15);
    else if (option == QLatin1String("--attempts"))
        options.Attempts = IntegerValue(option, value, 1, 100);
    else if (option == QLatin1String("--trace"))
        options.TracePath = value;
    else
        options.HoldSeconds = SecondsValue(value);
}

void SetFlag(TCliOptions& options, const QString& option)
{
    // Parallel to names below, both --help and -h setting Help, so the two lists must keep the
    // same length and order.
    bool TCliOptions::*const flags[] = { &TCliOptions::Json, &TCliOptions::Demo, &TCliOptions::DryRun,
                                         &TCliOptions::Yes, &TCliOptions::Help, &TCliOptions::Help };
    const QStringList names = { "--json", "--demo", "--dry-run", "--yes", "--help", "-h" };
    // E.g. "-h" is found at 5, which sets Help; a name not in the list is an unknown option.
    const int at = int(names.indexOf(option));
    if (at < 0)
        throw EUsage(QStringLiteral("Unknown option %1.").arg(option));
    options.*flags[at] = true;
}

// An option that does nothing for the command would leave the user believing it did.
void CheckOptionsApply(const TCliOptions& options)
{
    // Throws when an option is set for a command it does not serve, e.g. "--yes applies to
    // loop-test only." for --yes with read.
    const auto only = [&](bool set, const char* option, const QStringList& commands) {
        if (set && !commands.contains(options.Command))
            throw EUsage(QStringLiteral("%1 applies to %2 only.").arg(QLatin1String(option), commands.join(QStringLiteral(", "))));
    };
    only(options.DryRun, "--dry-run", { "load-config" });
    only(options.Yes, "--yes", { "loop-test" });
    // HoldSeconds stays -1 unless --hold was given, so a value of 0 or more means the option is
    // present.
    only(options.HoldSeconds >= 0, "--hold", { "loop-test" });
    only(options.Json, "--json", { "read", "identify", "scan" });
    // Port is null only when --port never appeared, which both checks rely on.
    if (options.Demo && !options.Port.isNull())
        throw EUsage(QStringLiteral("--demo works with the simulated probe: it takes no --port."));
    if (!options.Port.isNull() && options.Port.trimmed().isEmpty())
        throw EUsage(QStringLiteral("--port needs a COM port or a device path."));
}

void CheckCommand(const TCliOptions& options)
{
    // The option checks run only for a known command that has a fitting number of arguments.
    for (const auto& command : Commands) {
        if (options.Command != QLatin1String(command.Name))
            continue;
        if (options.Arguments.size() < command.Least)
            throw EUsage(QStringLiteral("%1 needs an argument.").arg(options.Command));
        // E.g. "save-config a b" gives "save-config takes 1 argument(s), not 2.".
        if (options.Arguments.size() > command.Most)
            throw EUsage(QStringLiteral("%1 takes %2 argument(s), not %3.")
                             .arg(options.Command)
                             .arg(command.Most)
                             .arg(options.Arguments.size()));
        CheckOptionsApply(options);
        return;
    }
    throw EUsage(QStringLiteral("Unknown command \"%1\".").arg(options.Command));
}

} // namespace

TCliOptions TCliOptions::Parse(const QStringList& arguments)
{
    TCliOptions options;
    QStringList positional;
    // Options and positional words may be mixed in any order; the positional words keep theirs.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        if (!IsOption(word)) {
            positional << word;
            continue;
        }
        const int equals = int(word.indexOf(QLatin1Char('=')));
        // "--address=3" splits into the option --address and the value 3.
        const QString option = equals < 0 ? word : word.left(equals);
        if (!ValueOptions.contains(option)) {
            if (equals >= 0)
                throw EUsage(QStringLiteral("%1 takes no value.").arg(option));
            SetFlag(options, option);
            continue;
        }
        // Without '=', the next word is always taken as the value, even when it looks like an
        // option.
        if (equals < 0 && i + 1 >= arguments.size())
            throw EUsage(QStringLiteral("%1 needs a value.").arg(option));
        SetValue(options, option, equals < 0 ? arguments[++i] : word.mid(equals + 1));
    }
    // With --help nothing else is checked, so even an unknown command passes.
    if (options.Help)
        return options;
    if (positional.isEmpty())
        throw EUsage(QStringLiteral("No command given."));
    // The first positional word is the command and the rest are its arguments.
    options.Command = positional.takeFirst();
    options.Arguments = positional;
    CheckCommand(options);
    return options;
}

QString TCliOptions::UsageLine()
{
    // Run prints this line after every usage error.
    return QStringLiteral("Usage: meridal-cli [--port PORT] [--address N] [--attempts N] [--json] [--trace FILE.pcap] "
                          "[--demo] COMMAND [ARGS]");
}

QString TCliOptions::HelpText()
{
    return UsageLine() + QStringLiteral(R"(

The HART probe on a serial port, from a script or a production line.

Commands:
  ports                      the COM numbers with their device nodes
  scan                       the life list of polling addresses 0-15
  identify                   the Identification tab's values
  read                       every tab's values (--json: one JSON object)
  save-config FILE           save the probe's configuration as Save Config As does
  load-config FILE [--dry-run]
                             write the file into the probe as Load Config does;
                             --dry-run prints what it would write, writes nothing
  compare FILE               the settings in which the probe differs from the file
  loop-test MA --yes [--hold SECONDS]
                             fix the loop current at MA mA until Enter (or SECONDS)
  command NUMBER [HEXBYTE...]
                             send a HART command as the Direct Command window does
                             (INI domain "dev" only)

Options:
  --port PORT      COM5, or a device path such as /dev/ttyUSB0
                   (default: the COM port the program used last)
  --address N      talk to polling address N (0-15) without the polling search
  --attempts N     send each request up to N times (default: the INI file's)
  --json           read, identify and scan print JSON
  --trace FILE     save the session's frames as a capture file (pcap)
  --demo           work with the simulated probe of the demo mode
  --help           this text

Exit status: 0 success, 1 the device refused something or compare found
differences, 2 bad usage, 3 no device or a communication failure.
)");
}
