/*
 * Turns the field values a TFieldView holds into the tool's read report, either as plain text or
 * as one JSON object. Two static tables drive it. Rows lists every printable value with its page,
 * caption, JSON key, source field, kind and unit source, and Tabs fixes the order and the names of
 * the pages. Text and Json both walk Tabs in order, skip pages that were not requested, and emit
 * those of the page's rows that Shown admits, formatting them through TextOf or through NumberOf
 * and UnitOf. Nothing here talks to the device, so the view must already hold what the jobs read.
 */
#include "cli/TReadReport.h"

#include "util/UPresentation.h"
#include "worker/TFieldTable.h"
#include "worker/TFieldView.h"

#include <QLocale>

namespace {

// How a row's field is read: Flag from its checked state, Text exactly as the field shows it, and
// Number as text plus unit in the text report but as a parsed double in JSON.
enum class TValue { Text, Number, Flag };

// One printed value: its caption and JSON key, the field and the field or
// fixed text that holds its unit, and the group that must be shown for it to count.
struct TRow
{
    TPage Page;
    const char* Caption;
    const char* Key;
    TField Field;
    TValue Kind;
    // When not None, the unit is this field's current text and FixedUnit is ignored; a row with
    // neither has no unit at all.
    TField Unit = TField::None;
    const char* FixedUnit = nullptr;
    // When not None, the row counts only while this field is also visible, so hiding the DV0 group
    // box drops all four DV0 rows of the Device Variables page.
    TField Group = TField::None;
};

using F = TField;
using P = TPage;
using V = TValue;

// clang-format off
const TRow Rows[] = {
    { P::Identification, "Polling Address", "pollingAddress", F::ComboBoxPollingAddress, V::Number },
    { P::Identification, "Loop Current Mode", "loopCurrentMode", F::CheckBoxLoopCurrentMode, V::Flag },
    { P::Identification, "Manufacturer ID", "manufacturerId", F::EditManufacturerID, V::Text },
    { P::Identification, "Device Code", "deviceCode", F::EditDeviceCode, V::Text },
    { P::Identification, "Device ID", "deviceId", F::EditDeviceID, V::Number },
    { P::Identification, "Universal Cmd. Rev.", "universalCommandRevision", F::EditUniversalCmdRev, V::Number },
    { P::Identification, "Device Rev.", "deviceRevision", F::EditDeviceRev, V::Number },
    { P::Identification, "Firmware Rev.", "firmwareRevision", F::EditFirmwareRev, V::Number },
    { P::Identification, "Hardware Rev.", "hardwareRevision", F::EditHardwareRev, V::Number },
    { P::Identification, "Tag", "tag", F::EditTag, V::Text },
    { P::Identification, "Long Tag", "longTag", F::EditLongTag, V::Text },
    { P::Identification, "Descriptor", "descriptor", F::EditDescriptor, V::Text },
    { P::Identification, "Message", "message", F::EditMessage, V::Text },
    { P::Identification, "Date", "date", F::EditDate, V::Text },
    { P::Identification, "Final Assem. No.", "finalAssemblyNumber", F::EditFinalAssemblyNo, V::Number },
    { P::AnalogOutput, "Primary Variable (PV)", "primaryVariable", F::EditPrimaryVariableValue, V::Number, F::LabelPrimaryVariableUnit },
    { P::AnalogOutput, "Loop Current", "loopCurrent", F::EditLoopCurrent, V::Number, F::None, "mA" },
    { P::AnalogOutput, "Percent Of Range", "percentOfRange", F::EditPercentOfRange, V::Number, F::None, "%" },
    { P::AnalogOutput, "PV Upper Range Value", "pvUpperRange", F::EditPVUpperRangeValue, V::Number, F::LabelPVUpperRangeUnit },
    { P::AnalogOutput, "PV Lower Range Value", "pvLowerRange", F::EditPVLowerRangeValue, V::Number, F::LabelPVLowerRangeUnit },
    { P::AnalogOutput, "PV Alarm Selection", "pvAlarmSelection", F::ComboBoxPVAlarmSelection, V::Text },
    { P::DeviceVariables, "DV0 Value", "dv0Value", F::EditDV0Value, V::Number, F::ComboBoxDV0Unit, nullptr, F::GroupBoxDV0 },
    { P::DeviceVariables, "DV0 Unit", "dv0Unit", F::ComboBoxDV0Unit, V::Text, F::None, nullptr, F::GroupBoxDV0 },
    { P::DeviceVariables, "DV0 Offset", "dv0Offset", F::EditDV0Offset, V::Number, F::LabelDV0OffsetUnit, nullptr, F::GroupBoxDV0 },
    { P::DeviceVariables, "DV0 Damping", "dv0Damping", F::EditDV0Damping, V::Number, F::None, "s", F::GroupBoxDV0 },
    { P::DeviceVariables, "DV1 Value", "dv1Value", F::EditDV1Value, V::Number, F::ComboBoxDV1Unit, nullptr, F::GroupBoxDV1 },
    { P::DeviceVariables, "DV1 Unit", "dv1Unit", F::ComboBoxDV1Unit, V::Text, F::None, nullptr, F::GroupBoxDV1 },
    { P::DeviceVariables, "DV1 Offset", "dv1Offset", F::EditDV1Offset, V::Number, F::LabelDV1OffsetUnit, nullptr, F::GroupBoxDV1 },
    { P::DeviceVariables, "DV1 Damping", "dv1Damping", F::EditDV1Damping, V::Number, F::None, "s", F::GroupBoxDV1 },
    { P::DeviceVariables, "DV2 Value", "dv2Value", F::EditDV2Value, V::Number, F::ComboBoxDV2Unit, nullptr, F::GroupBoxDV2 },
    { P::DeviceVariables, "DV2 Unit", "dv2Unit", F::ComboBoxDV2Unit, V::Text, F::None, nullptr, F::GroupBoxDV2 },
    { P::DeviceVariables, "DV3 Value", "dv3Value", F::EditDV3Value, V::Number, F::ComboBoxDV3Unit, nullptr, F::GroupBoxDV3 },
    { P::DeviceVariables, "DV3 Unit", "dv3Unit", F::ComboBoxDV3Unit, V::Text, F::None, nullptr, F::GroupBoxDV3 },
    { P::DeviceVariables, "PV", "pv", F::ComboBoxDynDevPV, V::Text },
    { P::DeviceVariables, "SV", "sv", F::ComboBoxDynDevSV, V::Text },
    { P::DeviceVariables, "TV", "tv", F::ComboBoxDynDevTV, V::Text },
    { P::DeviceVariables, "QV", "qv", F::ComboBoxDynDevQV, V::Text },
    { P::Others, "Protection Mode", "protectionMode", F::CheckBoxProtectionMode, V::Flag },
    { P::Others, "DV0 enabled", "dv0Enabled", F::CheckBoxEnableDV0, V::Flag },
    { P::Others, "DV1 enabled", "dv1Enabled", F::CheckBoxEnableDV1, V::Flag },
    { P::Others, "DV2 enabled", "dv2Enabled", F::CheckBoxEnableDV2, V::Flag },
    { P::Others, "DV3 enabled", "dv3Enabled", F::CheckBoxEnableDV3, V::Flag },
    { P::Others, "Configuration Change Counter", "configurationChangeCounter", F::EditConfigurationChangeCounter, V::Number },
    { P::Diagnostics, "Firmware Version", "firmwareVersion", F::AdvEditFirmwareVersion, V::Text },
    { P::Diagnostics, "DV0", "dv0", F::EditDV0ValueDiagnostic, V::Number, F::LabelDV0UnitDiagnostics },
    { P::Diagnostics, "DV1", "dv1", F::EditDV1ValueDiagnostic, V::Number, F::LabelDV1UnitDiagnostics },
    { P::Diagnostics, "DV3", "dv3", F::EditDV3ValueDiagnostic, V::Number, F::LabelDV3UnitDiagnostics },
    { P::Diagnostics, "Head Temp.", "headTemperature", F::AdvEditHeadTemp, V::Number, F::None, "\xc2\xb0" "C" },
    { P::Diagnostics, "Tube Temp.", "tubeTemperature", F::AdvEditTubeTemp, V::Number, F::None, "\xc2\xb0" "C" },
    { P::Diagnostics, "Quality Quotient", "qualityQuotient", F::AdvProgressBarQualityQuotient, V::Number, F::None, "%" },
    { P::Diagnostics, "Start Level", "startLevel", F::AdvEditStartLevel, V::Number, F::None, "V" },
    { P::Diagnostics, "Damping Length", "dampingLength", F::AdvEditDampingLength, V::Number, F::None, "mm" },
    { P::Diagnostics, "Pulse Duration", "pulseDuration", F::AdvEditPulseDuration, V::Number, F::None, "\xc2\xb5s" },
    { P::Diagnostics, "Pulse Height", "pulseHeight", F::AdvEditPulseHeight, V::Number },
};
// clang-format on

const struct
{
    // The order of Tabs, not the order of the pages passed in, decides the order of the blocks in
    // both outputs; Caption heads a text block and Key names the page's JSON member.
    TPage Page;
    const char* Caption;
    const char* Key;
} Tabs[] = {
    { P::Identification, "Identification", "identification" },
    { P::AnalogOutput, "Analog Output", "analogOutput" },
    { P::DeviceVariables, "Device Variables", "deviceVariables" },
    { P::Others, "Others", "others" },
    { P::Diagnostics, "Diagnostics", "diagnostics" },
};

// The number a field shows, in any locale; NaN when it shows none.
double NumberOf(const QString& text)
{
    QString digits = text.trimmed();
    // The separator DecimalSeparator returns becomes a dot so the C locale can parse it, e.g.
    // "3,25 m" with a comma separator becomes "3.25 m".
    digits.replace(DecimalSeparator(), QLatin1Char('.'));
    bool ok = false;
    // Only the text before the first space is parsed, which drops a trailing unit: "3.25 m" gives
    // 3.25, while empty text or a non-numeric first word fails and gives NaN.
    const double number = QLocale::c().toDouble(digits.section(QLatin1Char(' '), 0, 0), &ok);
    return ok ? number : qQNaN();
}

// A flag the firmware does not let the user change was not read: it is not shown.
bool Shown(TFieldView& view, const TRow& row)
{
    // Such a flag is dropped whenever its field is disabled, even while it is visible.
    if (FieldSpec(row.Field).Tracking == TTracking::EnableFlag && !view.Enabled(row.Field))
        return false;
    // Otherwise the field must be visible, and so must the group the row names, if it names one.
    return view.Visible(row.Field) && (row.Group == TField::None || view.Visible(row.Group));
}

QString UnitOf(TFieldView& view, const TRow& row)
{
    // A unit field wins over a fixed unit text; a row with neither yields an empty unit.
    if (row.Unit != TField::None)
        return view.Text(row.Unit);
    return row.FixedUnit ? QString::fromUtf8(row.FixedUnit) : QString();
}

QString TextOf(TFieldView& view, const TRow& row)
{
    // Flags print as the words true and false, matching the JSON booleans.
    if (row.Kind == TValue::Flag)
        return view.Checked(row.Field) ? QStringLiteral("true") : QStringLiteral("false");
    const QString text = view.Text(row.Field);
    const QString unit = UnitOf(view, row);
    // The unit is joined only to a non-empty value, so "12.5" with "mA" prints "12.5 mA", but an
    // empty value prints as nothing rather than as a bare "mA".
    return text.isEmpty() || unit.isEmpty() ? text : text + QLatin1Char(' ') + unit;
}

} // namespace

// Only a reference is kept: the view must outlive the report, and each call reads the view's state
// at that moment.
TReadReport::TReadReport(TFieldView& view)
    : view(view)
{
}

QString TReadReport::Text(const QList<TPage>& pages) const
{
    QStringList lines;
    for (const auto& tab : Tabs) {
        if (!pages.contains(tab.Page))
            continue;
        // A blank line separates tab blocks, but none comes before the first block printed.
        if (!lines.isEmpty())
            lines << QString();
        lines << QString::fromLatin1(tab.Caption);
        for (const TRow& row : Rows) {
            // Rows keep the table's order inside a tab, each on a line indented two spaces, as "
            // Tag: PUMP1".
            if (row.Page == tab.Page && Shown(view, row))
                lines << QStringLiteral("  %1: %2").arg(QString::fromUtf8(row.Caption), TextOf(view, row));
        }
    }
    // The text always ends in a newline; when no requested page is in Tabs, it is just "\n".
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QJsonObject TReadReport::Json(const QList<TPage>& pages) const
{
    QJsonObject report;
    for (const auto& tab : Tabs) {
        if (!pages.contains(tab.Page))
            continue;
        // Every requested page gets its member, as an empty object when none of its rows is shown.
        QJsonObject values;
        for (const TRow& row : Rows) {
            if (row.Page != tab.Page || !Shown(view, row))
                continue;
            const QString key = QString::fromLatin1(row.Key);
            switch (row.Kind) {
            // Flags become JSON booleans and text rows stay strings; neither kind gets a unit key.
            case TValue::Flag: values.insert(key, view.Checked(row.Field)); break;
            case TValue::Text: values.insert(key, view.Text(row.Field)); break;
            case TValue::Number: {
                const double number = NumberOf(view.Text(row.Field));
                // A value that does not parse is stored as null rather than left out, so the key
                // stays present for scripts that read it.
                values.insert(key, qIsNaN(number) ? QJsonValue() : QJsonValue(number));
                // The unit goes under the key with "Unit" appended, e.g. "loopCurrent" beside
                // "loopCurrentUnit": "mA"; an empty unit adds no key.
                const QString unit = UnitOf(view, row);
                if (!unit.isEmpty())
                    values.insert(key + QStringLiteral("Unit"), unit);
            }
            }
        }
        report.insert(QString::fromLatin1(tab.Key), values);
    }
    return report;
}
