/*
 * Compares a configuration file with one saved from a probe, setting by setting, using the
 * comparison each setting's kind calls for. SettingsOf reads a file's lines through
 * ConfigFileLines and ConfigEntry, keeps only keys named in the Settings table, and records each
 * key's row in a hash so a repeated key overwrites its earlier value in place. CompareSettings
 * walks the file's settings in order, looks each up in the probe's hash and marks a row as
 * differing unless SameValue judges the two values equal; a key the probe lacks stays marked as
 * differing with an empty probe value.
 */
#include "config/UConfigCompare.h"

#include "config/UConfigText.h"
#include "config/UConfigValues.h"
#include "util/Exceptions.h"
#include "util/UConversions.h"
#include "util/UPresentation.h"

#include <QHash>

#include <algorithm>

namespace {

// The kind picks the comparison SameValue applies to a setting.
enum class TValueKind { Text, PackedText, Name, Integer, Number, Flag, Date, Alarm };

// Keys are lower case and matched exactly; a line whose key is absent here is never compared.
const struct
{
    const char* Key;
    TValueKind Kind;
} Settings[] = {
    { "polling address", TValueKind::Integer },
    { "loop current mode", TValueKind::Flag },
    { "tag", TValueKind::PackedText },
    { "long tag", TValueKind::Text },
    { "descriptor", TValueKind::PackedText },
    { "message", TValueKind::PackedText },
    { "date", TValueKind::Date },
    { "final assem. no.", TValueKind::Integer },
    { "pv upper range", TValueKind::Number },
    { "pv lower range", TValueKind::Number },
    { "pv alarm selection", TValueKind::Alarm },
    { "dv0 unit", TValueKind::Name },
    { "dv0 offset", TValueKind::Number },
    { "dv0 damping", TValueKind::Number },
    { "dv1 unit", TValueKind::Name },
    { "dv1 offset", TValueKind::Number },
    { "dv1 damping", TValueKind::Number },
    { "dv2 unit", TValueKind::Name },
    { "dv3 unit", TValueKind::Name },
    { "pv", TValueKind::Name },
    { "sv", TValueKind::Name },
    { "tv", TValueKind::Name },
    { "qv", TValueKind::Name },
    { "protection mode", TValueKind::Flag },
    { "dv1 enabled", TValueKind::Flag },
    { "dv3 enabled", TValueKind::Flag },
};

// A linear scan; on a miss `kind` is left as the caller set it.
bool IsSetting(const QString& key, TValueKind& kind)
{
    for (const auto& setting : Settings) {
        if (key == QLatin1String(setting.Key)) {
            kind = setting.Kind;
            return true;
        }
    }
    return false;
}

// A number as the file shows it; the unit only where both sides name one,
// since a load keeps the probe's unit for a value without one.
bool SameNumber(const QString& a, const QString& b)
{
    const TNumberWithUnit x = NumberWithUnitValue(a);
    const TNumberWithUnit y = NumberWithUnitValue(b);
    // Numbers are compared by their three-decimal text, not as floats, so a difference that three
    // decimals do not show does not count.
    if (FormatFixed(x.Number, 3) != FormatFixed(y.Number, 3))
        return false;
    // A missing unit matches any: "0,5" against "0,500 meters" passes on the unit, while "m"
    // against "meters" fails.
    return x.Unit.isEmpty() || y.Unit.isEmpty() || x.Unit.compare(y.Unit, Qt::CaseInsensitive) == 0;
}

bool SameFlag(const QString& a, const QString& b)
{
    bool x = false;
    bool y = false;
    // Equal only when both read as flags and the flags match.
    return TryBoolValue(a, x) && TryBoolValue(b, y) && x == y;
}

// A value that does not read as its kind is compared as text.
bool SameValue(TValueKind kind, const QString& a, const QString& b)
{
    // A conversion that throws Exception lands in the catch and falls through to the exact text
    // comparison below.
    try {
        switch (kind) {
        case TValueKind::Text: return a == b;
        // "line-7" and "LINE-7" count as equal.
        case TValueKind::PackedText: return a.toUpper() == b.toUpper();
        case TValueKind::Name: return a.compare(b, Qt::CaseInsensitive) == 0;
        case TValueKind::Integer: return StrToInt(a) == StrToInt(b);
        case TValueKind::Number: return SameNumber(a, b);
        case TValueKind::Flag: return SameFlag(a, b);
        case TValueKind::Date: return StrToDate(a) == StrToDate(b);
        case TValueKind::Alarm: return AlarmSelectionCode(a) == AlarmSelectionCode(b);
        }
    } catch (const Exception&) {
    }
    // Also reached for a kind the switch does not handle.
    return a == b;
}

struct TFileSetting
{
    QString Entry;  // lower case
    QString Key;
    QString Value;
    TValueKind Kind;
};

// The settings of a file in file order, by their lower-case key.
QList<TFileSetting> SettingsOf(const QByteArray& content, const QString& separator, QHash<QString, int>& rows)
{
    QList<TFileSetting> settings;
    for (const QString& line : ConfigFileLines(content)) {
        const TConfigEntry entry = ConfigEntry(line, separator);
        TValueKind kind = TValueKind::Text;
        // A line without the separator, or any line when the separator is empty, is skipped; `at`
        // also cuts the key as written.
        const int at = separator.isEmpty() ? -1 : line.indexOf(separator);
        if (at < 0 || !IsSetting(entry.Key, kind))
            continue;
        // A repeated key replaces the earlier value but keeps the first row and its spelling:
        // "Tag;A" then "tag;B" give one row "Tag" with "B".
        if (rows.contains(entry.Key)) {
            settings[rows.value(entry.Key)].Value = entry.Value;
            continue;
        }
        // The index is taken before appending, so it is the new row's position.
        rows.insert(entry.Key, int(settings.size()));
        // The displayed key keeps the file's letter case, trimmed.
        settings << TFileSetting { entry.Key, ConfigTrimmed(line.left(at)), entry.Value, kind };
    }
    return settings;
}

} // namespace

QList<TConfigSetting> CompareSettings(const QByteArray& file, const QByteArray& probe, const QString& separator)
{
    QHash<QString, int> fileRows;
    QHash<QString, int> probeRows;
    const QList<TFileSetting> fileSettings = SettingsOf(file, separator, fileRows);
    const QList<TFileSetting> probeSettings = SettingsOf(probe, separator, probeRows);
    QList<TConfigSetting> compared;
    for (const TFileSetting& setting : fileSettings) {
        // -1 when the probe's file lacks the key.
        const int probeRow = probeRows.value(setting.Entry, -1);
        // Differs starts true, so a key missing from the probe counts as a difference.
        TConfigSetting row { setting.Key, setting.Value, QString(), true };
        if (probeRow >= 0) {
            row.ProbeValue = probeSettings[probeRow].Value;
            row.Differs = !SameValue(setting.Kind, setting.Value, row.ProbeValue);
        }
        compared << row;
    }
    return compared;
}

bool AnyDiffers(const QList<TConfigSetting>& settings)
{
    // An empty list gives false.
    return std::any_of(settings.begin(), settings.end(), [](const TConfigSetting& s) { return s.Differs; });
}
