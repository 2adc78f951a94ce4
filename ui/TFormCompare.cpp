/*
 * Shows a configuration comparison as a read-only table. The constructor builds the three-column
 * grid, the result label and a Close button once. Each Show call refills the rows from the given
 * settings, colours every cell of a differing row, counts those rows for the summary line and
 * opens the dialog with open(), which returns at once.
 */
#include "ui/TFormCompare.h"

#include "ui/UControlColors.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFormCompare::TFormCompare(QWidget* parent)
    : QDialog(parent)
    , grid(new QTableWidget(0, 3, this))
    , result(new QLabel(this))
{
    setObjectName(QStringLiteral("FormCompare"));
    grid->setObjectName(QStringLiteral("GridCompare"));
    grid->setHorizontalHeaderLabels({ QStringLiteral("Key"), QStringLiteral("File"), QStringLiteral("Probe") });
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    result->setObjectName(QStringLiteral("LabelCompareResult"));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("ButtonClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    layout->addWidget(result);
    layout->addWidget(buttons);
    resize(560, 520);
}

void TFormCompare::Show(const QString& fileName, const QList<TConfigSetting>& settings)
{
    setWindowTitle(QStringLiteral("%1 - Compare with %2").arg(QApplication::applicationName(), QFileInfo(fileName).fileName()));
    // Setting the row count first replaces every row of an earlier comparison; the new items of
    // each row are owned by the grid.
    grid->setRowCount(int(settings.size()));
    int differing = 0;
    for (int row = 0; row < settings.size(); ++row) {
        const TConfigSetting& setting = settings[row];
        const QString texts[] = { setting.Key, setting.FileValue, setting.ProbeValue };
        for (int column = 0; column < 3; ++column) {
            auto* cell = new QTableWidgetItem(texts[column]);
            if (setting.Differs)
                cell->setBackground(ModifiedColor);
            grid->setItem(row, column, cell);
        }
        differing += setting.Differs ? 1 : 0;
    }
    grid->resizeColumnsToContents();
    // For example, 3 differing out of 40 reads "3 of 40 settings differ."; an empty list also
    // reads "equal".
    result->setText(differing == 0 ? QStringLiteral("equal")
                                   : QStringLiteral("%1 of %2 settings differ.").arg(differing).arg(settings.size()));
    open();
}
