#pragma once

#include "worker/TMemoryView.h"

#include <functional>

// The device view of the command-line tool: the fields live in memory. The
// polling search goes on past a silent address 0 as "Scan 1 - 15" does, every
// other question is declined (nobody is there to answer it), and the life
// list's rows go to `RowFound` as soon as they are complete, with the
// scanned address on a progress line of the terminal.
class TCliView : public TMemoryView
{
public:
    std::function<void(const TLifeListAnswer& row)> RowFound;
    // Each line of the response log as it is added (a refusal).
    std::function<void(const QString& line)> LineLogged;
    bool ShowProgress = false;

    TAnswer Ask(const TQuestion& question) override;
    void AddResponseLogLine(const QString& line) override;
    void SetLifeListAddress(int row) override;
    void DeliverLifeListRow(const TLifeListAnswer& row) override;
};
