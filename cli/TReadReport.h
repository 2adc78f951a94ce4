#pragma once

#include "worker/TField.h"

#include <QJsonObject>
#include <QList>
#include <QString>

class TFieldView;

// The values of the main window's tabs as the tool prints them: as text,
// one "caption: value" line per shown field below the tab's name, or as one
// JSON object with a stable key per tab and per value (numbers as numbers,
// flags as true and false, a number the device did not report as null).
class TReadReport
{
public:
    explicit TReadReport(TFieldView& view);

    QString Text(const QList<TPage>& pages) const;
    QJsonObject Json(const QList<TPage>& pages) const;

private:
    TFieldView& view;
};
