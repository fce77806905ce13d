/*
 * Serves the document's lines to a Qt view as a flat table of four columns, building each cell
 * from the document only when the view asks for it. rows_ is the row count the view was last told.
 * Refresh resets the model so the view reads that count again after lines are added or removed.
 * data also checks the row against the document's current count, so a view that asks between an
 * edit and Refresh gets an empty value instead of a line past the end.
 */
#include "ui/scripts/ScriptOverviewModel.h"

#include "core/scripts/ScriptLineSummary.h"

namespace qz::ui {

ScriptOverviewModel::ScriptOverviewModel(const ScriptDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document), rows_(document.TotalLines())
{
}

int ScriptOverviewModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : rows_;
}

int ScriptOverviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ScriptOverviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= document_.TotalLines())
        return {};
    const int line = index.row() + 1;
    // The line, time and instruction columns align right whatever role is asked; the summary keeps
    // the view's default alignment.
    if (role == Qt::TextAlignmentRole && index.column() != SummaryColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    // An untouched working line shows only its number and summary; its time and instruction stay
    // blank.
    const bool working = document_.UntouchedWorkingLine(line);
    switch (index.column()) {
    case LineColumn: return line;
    case TimeColumn: return working ? QString() : document_.TimeText(document_.LineTime(line)).trimmed();
    case InstructionColumn:
        return working ? QString() : document_.Profile().InstructionLabel(document_.LineInfo(line).instruction);
    case SummaryColumn: return ScriptLineSummary(document_.LineInfo(line), document_.Profile());
    default: return {};
    }
}

QVariant ScriptOverviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case LineColumn: return tr("Line");
    case TimeColumn: return tr("Time (s)");
    case InstructionColumn: return tr("Instruction");
    case SummaryColumn: return tr("What it does");
    default: return {};
    }
}

void ScriptOverviewModel::Refresh()
{
    // Rows are made on demand, so starting them anew costs nothing; the
    // editor selects its current line again afterwards.
    beginResetModel();
    rows_ = document_.TotalLines();
    endResetModel();
}

}  // namespace qz::ui
