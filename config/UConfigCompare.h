#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A configuration file held against the one saved from a probe: what the
// probe holds of every setting the file has. Settings are the values a load
// writes; the save date, the identity, the sensor limits, the response codes
// and the status flags describe one probe and are none.
struct TConfigSetting
{
    QString Key;            // as the file writes it
    QString FileValue;
    QString ProbeValue;     // empty when the probe's file lacks the key
    bool Differs = false;
};

// The settings of `file` in file order, each once (a key given twice counts
// with its last value, as a load leaves it). Values are compared as a load
// reads them: numbers as the file shows them (three decimals), units, names
// and flags in any letter case, packed texts in upper case.
QList<TConfigSetting> CompareSettings(const QByteArray& file, const QByteArray& probe, const QString& separator);

// True when any setting differs.
bool AnyDiffers(const QList<TConfigSetting>& settings);
