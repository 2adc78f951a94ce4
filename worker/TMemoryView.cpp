/*
 * Each field's state is a record in a hash keyed by the field's integer value, made on first use
 * by state() from the field table's fixed choices. User actions (Enter, Choose, Tick) mark a field
 * modified, the job-side setters leave that mark alone, and Accept, Discard and AcceptTab clear
 * it. Status lines, questions, response-log lines and life-list rows are appended to public lists
 * for the caller to inspect, while Ask consumes the scripted Answers front to back.
 */
#include "worker/TMemoryView.h"

#include "worker/TFieldTable.h"

// Every accessor comes through here, so reading a field that was never set also creates its
// record.
TMemoryView::TState& TMemoryView::state(TField field)
{
    const auto found = fields.find(int(field));
    if (found != fields.end())
        return *found;
    TState fresh;
    fresh.Items = FieldChoices(field);
    // A field with fixed choices starts on its first item (index 0); one without starts with no
    // selection (-1).
    fresh.Index = fresh.Items.isEmpty() ? -1 : 0;
    return *fields.insert(int(field), fresh);
}

void TMemoryView::Enter(TField field, const QString& text)
{
    state(field).Text = text;
    state(field).Modified = true;
}

void TMemoryView::Choose(TField field, int index)
{
    // Goes through SetItemIndex, so an out-of-range index clears the selection to -1 yet still
    // marks the field modified.
    SetItemIndex(field, index);
    state(field).Modified = true;
}

void TMemoryView::Tick(TField field, bool checked)
{
    state(field).Checked = checked;
    state(field).Modified = true;
}

QString TMemoryView::Text(TField field)
{
    // A drop-down without a chosen item shows what was typed into it.
    const TState& s = state(field);
    if (FieldSpec(field).Kind == TFieldKind::DropDown && s.Index >= 0 && s.Index < s.Items.size())
        return s.Items[s.Index];
    return s.Text;
}

void TMemoryView::SetText(TField field, const QString& text)
{
    state(field).Text = text;
}

void TMemoryView::SetProgress(TField field, int position)
{
    state(field).Text = QString::number(position);
}

int TMemoryView::ItemIndex(TField field)
{
    return state(field).Index;
}

void TMemoryView::SetItemIndex(TField field, int index)
{
    TState& s = state(field);
    // With three items, index 3 or -2 both become -1 rather than being clamped.
    s.Index = index >= 0 && index < s.Items.size() ? index : -1;
}

void TMemoryView::SelectItem(TField field, const QString& text)
{
    TState& s = state(field);
    const int index = s.Items.indexOf(text);
    // Unlike SetItemIndex, text that is not among the items leaves the current selection as it
    // was.
    if (index >= 0)
        s.Index = index;
}

void TMemoryView::AddMappingChoice(const QString& name)
{
    // The name is added to all four mapping drop-downs, once each; "Not Used" is never offered for
    // PV, and a list that had no selection gets its first item selected.
    for (TField field : { TField::ComboBoxDynDevPV, TField::ComboBoxDynDevSV, TField::ComboBoxDynDevTV, TField::ComboBoxDynDevQV }) {
        TState& s = state(field);
        if (s.Items.contains(name) || (field == TField::ComboBoxDynDevPV && name == QLatin1String("Not Used")))
            continue;
        s.Items << name;
        if (s.Index < 0)
            s.Index = 0;
    }
}

bool TMemoryView::Checked(TField field)
{
    return state(field).Checked;
}

void TMemoryView::SetChecked(TField field, bool checked)
{
    state(field).Checked = checked;
}

bool TMemoryView::Visible(TField field)
{
    return state(field).Visible;
}

void TMemoryView::SetVisible(TField field, bool visible)
{
    state(field).Visible = visible;
}

bool TMemoryView::Enabled(TField field)
{
    return state(field).Enabled;
}

void TMemoryView::SetEnabled(TField field, bool enabled)
{
    state(field).Enabled = enabled;
}

bool TMemoryView::Modified(TField field)
{
    return state(field).Modified;
}

void TMemoryView::Accept(TField field)
{
    state(field).Modified = false;
}

void TMemoryView::Discard(TField field)
{
    state(field).Text.clear();
    state(field).Modified = false;
}

void TMemoryView::AcceptTab(bool complete)
{
    // Passcode fields and untracked fields of the shown tab keep their modified mark.
    for (TField field : FieldsOf(ShownPage)) {
        const TTracking tracking = FieldSpec(field).Tracking;
        if (tracking != TTracking::None && tracking != TTracking::Passcode)
            Accept(field);
    }
    TabsReadCompletely[int(ShownPage)] = complete;
}

void TMemoryView::ShowStatus(const QString& text)
{
    Statuses << text;
}

TAnswer TMemoryView::Ask(const TQuestion& question)
{
    Questions << question;
    // The question is recorded even when unanswered; a yes/no question then counts as No, every
    // other kind as rejected.
    if (Answers.empty())
        return { question.Kind == TQuestion::TKind::YesNo ? TAnswer::ResultNo : TAnswer::Rejected, QString() };
    const TAnswer answer = Answers.front();
    Answers.pop_front();
    return answer;
}

void TMemoryView::AddResponseLogLine(const QString& line)
{
    ResponseLog << line;
}

bool TMemoryView::ResponseLogContains(const QString& text)
{
    // A substring match on any single line is enough.
    for (const QString& line : ResponseLog) {
        if (line.contains(text))
            return true;
    }
    return false;
}

QStringList TMemoryView::ResponseLogLines()
{
    return ResponseLog;
}

void TMemoryView::ClearResponseLog()
{
    ResponseLog.clear();
}

void TMemoryView::SetLifeListAddress(int row)
{
    LifeListAddress = row;
}

void TMemoryView::DeliverLifeListRow(const TLifeListAnswer& row)
{
    LifeListRows << row;
}

QStringList TMemoryView::Choices(TField field)
{
    return state(field).Items;
}
