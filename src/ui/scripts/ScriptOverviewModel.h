#pragma once

// The line overview's table: one row per line of the document (line number,
// time, instruction, summary). Nothing is copied up front: a row's texts are
// made when the view asks for them, so a 65,535-line script costs only the
// rows on screen.

#include "core/scripts/ScriptDocument.h"

#include <QAbstractTableModel>

namespace qz::ui {

class ScriptOverviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { LineColumn, TimeColumn, InstructionColumn, SummaryColumn, ColumnCount };

    explicit ScriptOverviewModel(const ScriptDocument& document, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The document's lines changed: the rows follow.
    void Refresh();

private:
    const ScriptDocument& document_;
    int rows_ = 0;
};

}  // namespace qz::ui
