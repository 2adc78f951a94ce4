/*
 * Adapts the in-memory view to a terminal. It answers one question itself, passes logged lines and
 * life-list rows on to the callbacks the commands set, and shows scan progress on stderr.
 */
#include "cli/TCliView.h"

#include "worker/TLifeListAnswer.h"

#include <cstdio>

TAnswer TCliView::Ask(const TQuestion& question)
{
    // With no one to ask, the zero-retry question is always answered by scanning the other
    // addresses.
    if (question.Kind == TQuestion::TKind::ZeroRetry)
        return { TAnswer::ScanOthers, QString() };
    return TMemoryView::Ask(question);
}

void TCliView::AddResponseLogLine(const QString& line)
{
    TMemoryView::AddResponseLogLine(line);
    if (LineLogged)
        LineLogged(line);
}

namespace {

void ClearProgress()
{
    // The 28 blanks cover the longest progress text, "Scanning address 15 of 0-15", which has 27
    // characters.
    std::fputs("\r                            \r", stderr);
    std::fflush(stderr);
}

} // namespace

void TCliView::SetLifeListAddress(int row)
{
    TMemoryView::SetLifeListAddress(row);
    if (!ShowProgress)
        return;
    ClearProgress();
    // Row 1 shows address 0; a row outside 1 to LifeListSize only clears the line.
    if (row >= 1 && row <= LifeListSize) {
        std::fprintf(stderr, "Scanning address %d of 0-15", row - 1);
        std::fflush(stderr);
    }
}

// The row's line must not share the terminal line with the progress.
void TCliView::DeliverLifeListRow(const TLifeListAnswer& row)
{
    TMemoryView::DeliverLifeListRow(row);
    if (ShowProgress)
        ClearProgress();
    if (RowFound)
        RowFound(row);
}
