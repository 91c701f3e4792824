#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include "ui/Controls.h"

namespace {

constexpr Qt::ItemFlags kFixedFlags = Qt::ItemIsEnabled;
constexpr Qt::ItemFlags kCellFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;

}  // namespace

TStringGrid::TStringGrid(QWidget* parent) : TControlOf(parent) {
    setColumnCount(5);
    setRowCount(5);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(64);
    verticalHeader()->setDefaultSectionSize(24);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    StyleFixedCells();
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!settingCell_) ui::FireIsolated(OnSetEditText, this, item->column(), item->row(), item->text());
    });
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int previousRow, int previousCol) {
        if (settingCell_ || row < 0 || col < 0 || (row == previousRow && col == previousCol)) return;
        const bool fixed = row < fixedRows_ || col < fixedCols_;
        if (fixed || !AskSelect(col, row)) {
            QScopedValueRollback<bool> guard(settingCell_, true);
            setCurrentCell(previousRow, previousCol);
        }
    });
}

void TStringGrid::CheckCell(int col, int row) const {
    if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount())
        throw EInvalidOperation(QStringLiteral("Grid index out of range"));
}

QString TStringGrid::Cells(int col, int row) const {
    CheckCell(col, row);
    const QTableWidgetItem* cell = item(row, col);
    return cell != nullptr ? cell->text() : QString();
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
    CheckCell(col, row);
    QScopedValueRollback<bool> guard(settingCell_, true);
    if (QTableWidgetItem* cell = item(row, col)) {
        cell->setText(text);
        return;
    }
    auto* cell = new QTableWidgetItem(text);
    const bool fixed = row < fixedRows_ || col < fixedCols_;
    cell->setFlags(fixed ? kFixedFlags : kCellFlags);
    if (fixed) cell->setBackground(palette().button());
    setItem(row, col, cell);
}

void TStringGrid::SetColCount(int count) {
    count = std::max(1, count);
    if (count <= fixedCols_) fixedCols_ = count - 1;
    QScopedValueRollback<bool> guard(settingCell_, true);
    setColumnCount(count);
    StyleFixedCells();
}

void TStringGrid::SetRowCount(int count) {
    count = std::max(1, count);
    if (count <= fixedRows_) fixedRows_ = count - 1;
    QScopedValueRollback<bool> guard(settingCell_, true);
    setRowCount(count);
    StyleFixedCells();
}

void TStringGrid::SetFixedCols(int count) {
    if (count < 0 || count >= columnCount())
        throw EInvalidOperation(QStringLiteral("Fixed column count must be less than column count"));
    fixedCols_ = count;
    StyleFixedCells();
}

void TStringGrid::SetFixedRows(int count) {
    if (count < 0 || count >= rowCount())
        throw EInvalidOperation(QStringLiteral("Fixed row count must be less than row count"));
    fixedRows_ = count;
    StyleFixedCells();
}

void TStringGrid::StyleFixedCells() {
    QScopedValueRollback<bool> guard(settingCell_, true);
    const int rows = rowCount();
    const int cols = columnCount();
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const bool fixed = row < fixedRows_ || col < fixedCols_;
            QTableWidgetItem* cell = item(row, col);
            if (cell == nullptr) {
                if (!fixed) continue;
                cell = new QTableWidgetItem;
                setItem(row, col, cell);
            }
            cell->setFlags(fixed ? kFixedFlags : kCellFlags);
            cell->setBackground(fixed ? palette().button() : QBrush());
        }
    }
}

bool TStringGrid::AskSelect(int col, int row) {
    bool canSelect = true;
    ui::FireIsolated(OnSelectCell, this, col, row, canSelect);
    return canSelect;
}

void TStringGrid::SetCol(int col) {
    CheckCell(col, std::max(0, currentRow()));
    if (col == currentColumn()) return;
    const int row = std::max(currentRow(), fixedRows_);
    bool canSelect = true;
    ui::Fire(OnSelectCell, this, col, row, canSelect);
    if (!canSelect) return;
    QScopedValueRollback<bool> guard(settingCell_, true);
    setCurrentCell(row, col);
}

void TStringGrid::SetRow(int row) {
    CheckCell(std::max(0, currentColumn()), row);
    if (row == currentRow()) return;
    const int col = std::max(currentColumn(), fixedCols_);
    bool canSelect = true;
    ui::Fire(OnSelectCell, this, col, row, canSelect);
    if (!canSelect) return;
    QScopedValueRollback<bool> guard(settingCell_, true);
    setCurrentCell(row, col);
}

int TStringGrid::DefaultColWidth() const {
    return horizontalHeader()->defaultSectionSize();
}

void TStringGrid::SetDefaultColWidth(int width) {
    horizontalHeader()->setDefaultSectionSize(width);
}

int TStringGrid::DefaultRowHeight() const {
    return verticalHeader()->defaultSectionSize();
}

void TStringGrid::SetDefaultRowHeight(int height) {
    verticalHeader()->setDefaultSectionSize(height);
}

bool TStringGrid::Editing() const {
    return editTriggers() != QAbstractItemView::NoEditTriggers;
}

void TStringGrid::SetEditing(bool editing) {
    setEditTriggers(editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                            : QAbstractItemView::NoEditTriggers);
}

void TStringGrid::MouseToCell(int x, int y, int& col, int& row) const {
    const QModelIndex index = indexAt(QPoint(x, y));
    col = index.isValid() ? index.column() : -1;
    row = index.isValid() ? index.row() : -1;
}

bool TStringGrid::event(QEvent* event) {
    // Counts set by a .ui file arrive through the Qt setters; give the fixed cells their look before showing.
    if (event->type() == QEvent::Polish) StyleFixedCells();
    return TControlOf::event(event);
}

void TStringGrid::contextMenuEvent(QContextMenuEvent* event) {
    bool handled = false;
    ui::FireIsolated(OnContextPopup, this, event->pos(), handled);
    event->accept();
}

// Only the left button moves the selection: a right click opens the context menu over the cell as it is, and
// must not run OnSelectCell (which may change the cell) on the way.
void TStringGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    TControlOf::mousePressEvent(event);
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    TControlOf::mouseDoubleClickEvent(event);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event) {
    TControlOf::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        ui::FireIsolated(OnClick, this);
}
