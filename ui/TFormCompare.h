#pragma once

#include "config/UConfigCompare.h"

#include <QDialog>

class QLabel;
class QTableWidget;

// The probe held against a configuration file: one row per setting of the
// file (key, file value, probe value), the rows that differ marked, and a
// line below that says "equal" when none does.
class TFormCompare : public QDialog
{
    Q_OBJECT

public:
    explicit TFormCompare(QWidget* parent = nullptr);

    void Show(const QString& fileName, const QList<TConfigSetting>& settings);

private:
    QTableWidget* grid;
    QLabel* result;
};
