/*
 * Wraps a Qt table as a string grid addressed column first. Its leading fixed rows and columns are
 * drawn in the button colour, and the user can neither select nor edit them. Program writes and
 * changes to the row, column or fixed counts run under settingCell_, which mutes the two signal
 * handlers set up in the constructor. So OnSetEditText reports only user edits, and OnSelectCell
 * is asked only about moves the user makes or that SetCol and SetRow request. Count changes
 * restyle the cells through StyleFixedCells, and fixed cells that get text widen their column to
 * fit it.
 */
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QtMath>
#include <algorithm>

#include "ui/Controls.h"

namespace {

// Fixed cells stay enabled so they paint normally, but they are not selectable or editable, so
// neither a click nor the editor can land on them.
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
    // Tab leaves the grid rather than walking its cells, the classic grid's default.
    setTabKeyNavigation(false);
    StyleFixedCells();
    // itemChanged also fires for flag and background changes. settingCell_ keeps those and program
    // writes away from OnSetEditText, so only edits the user commits reach it, column first.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!settingCell_) ui::FireIsolated(OnSetEditText, this, item->column(), item->row(), item->text());
    });
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int previousRow, int previousCol) {
        // Negative indices come when the table clears its current cell, and an equal pair when
        // only the selection changed; neither asks OnSelectCell anything.
        if (settingCell_ || row < 0 || col < 0 || (row == previousRow && col == previousCol)) return;
        const bool fixed = row < fixedRows_ || col < fixedCols_;
        // A move onto a fixed cell is undone without asking. Any other move goes to OnSelectCell,
        // and a refusal puts the current cell back; the guard keeps that restoring move from
        // re-entering this handler.
        if (fixed || !AskSelect(col, row)) {
            QScopedValueRollback<bool> guard(settingCell_, true);
            setCurrentCell(previousRow, previousCol);
        }
    });
}

// Throws instead of returning a default, so callers get an exception for negative coordinates or
// any beyond the current counts.
void TStringGrid::CheckCell(int col, int row) const {
    if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount())
        throw EInvalidOperation(QStringLiteral("Grid index out of range"));
}

// Column first, the reverse of item(row, col); a cell that never got an item reads as an empty
// string.
QString TStringGrid::Cells(int col, int row) const {
    CheckCell(col, row);
    const QTableWidgetItem* cell = item(row, col);
    return cell != nullptr ? cell->text() : QString();
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
    CheckCell(col, row);
    QScopedValueRollback<bool> guard(settingCell_, true);
    const bool fixed = row < fixedRows_ || col < fixedCols_;
    // An existing item keeps its flags and background; only a new item is styled here, the same
    // way StyleFixedCells styles it.
    if (QTableWidgetItem* cell = item(row, col)) {
        cell->setText(text);
    } else {
        cell = new QTableWidgetItem(text);
        cell->setFlags(fixed ? kFixedFlags : kCellFlags);
        if (fixed) cell->setBackground(palette().button());
        setItem(row, col, cell);
    }
    // A heading is shown whole: the column widths a design gives assume another font than Qt's.
    if (fixed && !text.isEmpty()) setColumnWidth(col, std::max(columnWidth(col), CellTextWidth(col, row)));
}

// Example with a grid line, a focus-frame margin of 2 and no style space around the text
// rectangle: text 47.3 px wide gives 48 + 2 * 3 + 0 + 1 = 56.
int TStringGrid::CellTextWidth(int col, int row) const {
    // As the style lays out a cell's text: margins on both sides, and the text elided at a fraction of a
    // pixel too wide; the grid line takes a pixel of the column.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = model()->index(row, col);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = index.data().toString();
    // The probe rectangle is wide enough that the gap between it and the style's text rectangle is
    // only the space the style keeps around text.
    const int probe = 1000;
    option.rect = QRect(0, 0, probe, rowHeight(row));
    const int around = probe - style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this).width();
    const int textMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const qreal text = QFontMetricsF(option.font).horizontalAdvance(option.text);
    return qCeil(text) + 2 * textMargin + around + (showGrid() ? 1 : 0);
}

// The given width is a minimum. A fixed cell with text in this column can widen it, and when the
// column itself is fixed every row counts.
void TStringGrid::SetColWidths(int col, int width) {
    for (int row = 0; row < rowCount(); ++row)
        if ((row < fixedRows_ || col < fixedCols_) && item(row, col) != nullptr && !item(row, col)->text().isEmpty())
            width = std::max(width, CellTextWidth(col, row));
    setColumnWidth(col, width);
}

void TStringGrid::SetColCount(int count) {
    // At least one column stays, and the fixed columns shrink so at least one column is not fixed:
    // 2 fixed columns and SetColCount(2) leave 1 fixed.
    count = std::max(1, count);
    if (count <= fixedCols_) fixedCols_ = count - 1;
    // Removing columns can move or clear the current cell; the guard keeps that from asking
    // OnSelectCell or being undone.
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
    // At least one column must stay unfixed.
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

// Fixed cells always get an item, so their background shows even when they are empty; empty
// non-fixed cells stay without one. Existing non-fixed items get editable flags and the default
// brush back, which undoes the styling of cells that were fixed before the fixed counts shrank.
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
    // currentRow() is -1 with no current cell, so the column is then checked against row 0.
    CheckCell(col, std::max(0, currentRow()));
    if (col == currentColumn()) return;
    // With no current row, or one inside the fixed rows, the move lands on the first non-fixed
    // row: currentRow() -1 with 1 fixed row gives row 1.
    const int row = std::max(currentRow(), fixedRows_);
    bool canSelect = true;
    ui::Fire(OnSelectCell, this, col, row, canSelect);
    if (!canSelect) return;
    // Keeps the constructor's currentCellChanged handler from asking OnSelectCell a second time or
    // undoing the move.
    QScopedValueRollback<bool> guard(settingCell_, true);
    setCurrentCell(row, col);
}

// Mirrors SetCol with rows and columns swapped; the first non-fixed column is used when there is
// no current column.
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

// The handled flag is not read back: the event is always accepted, so it never goes on to a parent
// widget.
void TStringGrid::contextMenuEvent(QContextMenuEvent* event) {
    bool handled = false;
    ui::FireIsolated(OnContextPopup, this, event->pos(), handled);
    event->accept();
}

// Only the left button moves the selection: a right click opens the context menu over the cell as it is, and
// must not run OnSelectCell (which may change the cell) on the way.
void TStringGrid::mousePressEvent(QMouseEvent* event) {
    // Accepting without calling the base keeps the current cell and the selection where they were.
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
    // OnClick follows only a left release over a cell; a release over the empty area past the last
    // row or column fires nothing.
    TControlOf::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        ui::FireIsolated(OnClick, this);
}

void TStringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Tab in a cell editor keeps the typed value and leaves the grid too, instead of editing the next cell.
    const bool forward = hint == QAbstractItemDelegate::EditNextItem;
    const bool backward = hint == QAbstractItemDelegate::EditPreviousItem;
    // NoHint still commits the editor's text but stops the view from opening an editor on the next
    // cell. Focus then leaves the grid in the direction of the Tab.
    TControlOf::closeEditor(editor, forward || backward ? QAbstractItemDelegate::NoHint : hint);
    if (forward || backward) focusNextPrevChild(forward);
}
