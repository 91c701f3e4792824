#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QWidget>
#include <memory>
#include <vector>

#include "ui/Classes.h"
#include "ui/TColor.h"
#include "ui/TObject.h"

// The controls of the forms. Each derives from its Qt widget (so .ui files promote the widget to it) and adds
// the accessors and single-handler events the form units use. Events keep the class library's meanings:
// TEdit::OnChange also fires when code sets the text, TCheckBox::OnClick also fires when code sets Checked,
// TComboBox::OnChange fires on the user's choice only.

namespace ui {

// Result of offering a key to OnKeyDown and OnKeyPress.
struct KeyOutcome {
    bool Swallow = false;
    std::unique_ptr<QKeyEvent> Replacement;  // the key the handler typed instead
};
KeyOutcome OfferKey(QObject* sender, QKeyEvent* event, const TKeyEvent& onKeyDown, const TKeyPressEvent& onKeyPress);
Word VirtualKeyOf(int qtKey);
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers);

// What every control has: its own Visible and Enabled flags (not those of its parents), a hint, a tag, focus
// and the keyboard, focus and double-click events.
template <class Base>
class TControlOf : public Base {
public:
    using Base::Base;

    bool Visible() const {
        return !(this->testAttribute(Qt::WA_WState_ExplicitShowHide) && this->testAttribute(Qt::WA_WState_Hidden));
    }
    void SetVisible(bool visible) { this->setVisible(visible); }
    bool Enabled() const { return !this->testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool enabled) { this->setEnabled(enabled); }
    QString Hint() const { return this->toolTip(); }
    void SetHint(const QString& hint) { this->setToolTip(hint); }
    void SetFocus() { this->setFocus(Qt::OtherFocusReason); }
    bool Focused() const { return this->hasFocus(); }
    // Paints the control at once (used while a long operation blocks the event loop).
    void Repaint() { this->repaint(); }

    int Tag = 0;

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TNotifyEvent OnDblClick;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        KeyOutcome outcome = OfferKey(this, event, OnKeyDown, OnKeyPress);
        if (outcome.Swallow) {
            event->accept();
            return;
        }
        Base::keyPressEvent(outcome.Replacement ? outcome.Replacement.get() : event);
    }
    void focusInEvent(QFocusEvent* event) override {
        Base::focusInEvent(event);
        if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
            FireIsolated(OnEnter, this);
    }
    void focusOutEvent(QFocusEvent* event) override {
        Base::focusOutEvent(event);
        if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
            FireIsolated(OnExit, this);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        Base::mouseDoubleClickEvent(event);
        FireIsolated(OnDblClick, this);
    }
};

}  // namespace ui

class TLabel : public ui::TControlOf<QLabel> {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    void SetFontColor(TColor color);

    TNotifyEvent OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TEdit : public ui::TControlOf<QLineEdit> {
    Q_OBJECT
    // Set in a .ui file (stdset="0") for an edit that shows a value of the registrar.
    Q_PROPERTY(QString widestValue READ WidestValue WRITE SetWidestValue)

public:
    explicit TEdit(QWidget* parent = nullptr);
    QString Text() const { return text(); }
    // Fires OnChange when the text changes. The whole text is kept even past MaxLength.
    void SetText(const QString& text);
    void Clear() { SetText(QString()); }
    // The most characters the user may type; 0 is no limit. A maxLength set in a .ui file is taken over.
    int MaxLength() const;
    void SetMaxLength(int length);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
    void SelectAll() { selectAll(); }
    // A sample of the widest value the edit shows, e.g. "0000" for an error code: the edit asks for the room
    // to show it whole, masked or not, in whatever font, and the layout never makes it narrower. Every hex
    // digit of the sample counts as the font's widest one.
    QString WidestValue() const { return widestValue_; }
    void SetWidestValue(const QString& sample);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    TNotifyEvent OnChange;  // typed or set by code

protected:
    bool event(QEvent* event) override;

private:
    void AdoptQtMaxLength();
    int WidestValueWidth() const;
    QString widestValue_;
    bool settingText_ = false;
    int maxLength_ = 0;
    QString shownText_;  // the text before the edit being validated
};

// An edit with an input mask in the class library's notation, e.g. "!90:00;1;_": the mask, whether the
// literals are part of Text() (1) or not (0), and the blank character.
class TMaskEdit : public TEdit {
    Q_OBJECT

public:
    explicit TMaskEdit(QWidget* parent = nullptr);
    QString EditMask() const { return editMask_; }
    void SetEditMask(const QString& mask);
    // The text with or without the mask's literals as the mask says; unfilled places are left out.
    QString Text() const;

private:
    QString editMask_;
    bool saveLiterals_ = true;
    std::vector<bool> literalAt_;  // per place of the Qt mask
};

class TMemo : public ui::TControlOf<QPlainTextEdit> {
    Q_OBJECT

public:
    explicit TMemo(QWidget* parent = nullptr);
    ~TMemo() override;

    // The lines (paragraphs) of the memo; changing them fires OnChange.
    const std::unique_ptr<TStrings> Lines;
    // The lines joined with "\r\n".
    QString Text() const;
    void SetText(const QString& text);
    void Clear() { SetText(QString()); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }

    TNotifyEvent OnChange;  // typed or set by code

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    friend class TMemoLines;
    void ChangedByCode();
    bool settingText_ = false;
};

class TButton : public ui::TControlOf<QPushButton> {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    // What a press does: the form gets this button's modal result (when it has one), then OnClick runs.
    // Like the class library, Click() from code runs even on a disabled button.
    void Click();
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }

    TNotifyEvent OnClick;

private:
    void Press(bool byUser);
    int modalResult_ = mrNone;
};

class TBitBtn : public TButton {
    Q_OBJECT

public:
    explicit TBitBtn(QWidget* parent = nullptr);
};

class TSpeedButton : public ui::TControlOf<QToolButton> {
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    void Click();

    TNotifyEvent OnClick;
};

class TCheckBox : public ui::TControlOf<QCheckBox> {
    Q_OBJECT

public:
    explicit TCheckBox(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    // Fires OnClick when the state changes, as a click by the user does.
    void SetChecked(bool checked);
    // Fires OnClick without changing the state (a user's tick is SetChecked(!Checked())).
    void Click();

    TNotifyEvent OnClick;

private:
    bool settingChecked_ = false;
};

class TRadioButton : public ui::TControlOf<QRadioButton> {
    Q_OBJECT

public:
    explicit TRadioButton(QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    // Fires OnClick when the button becomes checked.
    void SetChecked(bool checked);
    void Click();

    TNotifyEvent OnClick;

private:
    bool settingChecked_ = false;
};

enum TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public ui::TControlOf<QComboBox> {
    Q_OBJECT

public:
    explicit TComboBox(QWidget* parent = nullptr);
    ~TComboBox() override;

    const std::unique_ptr<TStrings> Items;
    // The chosen item, -1 when none (also when the typed text is not the chosen item's). Setting it fires nothing.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The shown text. Setting it fires nothing; a drop-down list selects the item with that text (or none).
    QString Text() const { return currentText(); }
    void SetText(const QString& text);
    TComboBoxStyle Style() const { return isEditable() ? csDropDown : csDropDownList; }
    void SetStyle(TComboBoxStyle style);
    void Clear();  // items and text
    int DropDownCount() const { return maxVisibleItems(); }
    void SetDropDownCount(int count) { setMaxVisibleItems(count); }

    TNotifyEvent OnChange;  // the user chose an item or typed; never when code changes the box

protected:
    bool event(QEvent* event) override;

private:
    void HookLineEdit();
    QPointer<QLineEdit> hookedEdit_;
};

class TListBox : public ui::TControlOf<QListWidget> {
    Q_OBJECT

public:
    explicit TListBox(QWidget* parent = nullptr);
    ~TListBox() override;

    const std::unique_ptr<TStrings> Items;
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);  // fires nothing
    void Clear() { Items->Clear(); }

    TNotifyEvent OnClick;  // the user selected an entry (mouse or keyboard)

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TRadioGroup : public ui::TControlOf<QGroupBox> {
    Q_OBJECT

public:
    explicit TRadioGroup(QWidget* parent = nullptr);
    ~TRadioGroup() override;

    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }
    // One radio button per item.
    const std::unique_ptr<TStrings> Items;
    int ItemIndex() const { return itemIndex_; }
    // Fires OnClick when the choice changes to an item, as a click by the user does.
    void SetItemIndex(int index);
    int Columns() const { return columns_; }
    void SetColumns(int columns);
    QRadioButton* Buttons(int index) const;

    TNotifyEvent OnClick;

private:
    friend class TRadioGroupItems;
    void Rebuild(const QStringList& captions);
    void ButtonToggled(int index, bool checked);
    std::vector<QRadioButton*> buttons_;
    QWidget* buttonArea_ = nullptr;
    int itemIndex_ = -1;
    int columns_ = 1;
    bool updating_ = false;
};

class TGroupBox : public ui::TControlOf<QGroupBox> {
    Q_OBJECT

public:
    explicit TGroupBox(QWidget* parent = nullptr);
    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }
};

class TPanel : public ui::TControlOf<QFrame> {
    Q_OBJECT

public:
    explicit TPanel(QWidget* parent = nullptr);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

class TPageControl;

// A page of a TPageControl (promote the page widgets of the tab widget to it).
class TTabSheet : public ui::TControlOf<QWidget> {
    Q_OBJECT

public:
    explicit TTabSheet(QWidget* parent = nullptr);
    QString Caption() const;
    void SetCaption(const QString& caption);
    int PageIndex() const;
    bool TabVisible() const;
    void SetTabVisible(bool visible);
    QTabWidget* PageControl() const;
};

class TPageControl : public ui::TControlOf<QTabWidget> {
    Q_OBJECT

public:
    explicit TPageControl(QWidget* parent = nullptr);
    int PageCount() const { return count(); }
    // The page at index as a TTabSheet (null when the page was not promoted).
    TTabSheet* Pages(int index) const;
    int ActivePageIndex() const { return currentIndex(); }
    void SetActivePageIndex(int index);  // fires nothing
    QWidget* ActivePage() const { return currentWidget(); }
    void SetActivePage(QWidget* page);

    TNotifyEvent OnChange;  // the user turned to another page

private:
    bool settingPage_ = false;
};

using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TContextPopupEvent = std::function<void(TObject* Sender, QPoint MousePos, bool& Handled)>;
using TSetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, const QString& Value)>;

// A grid of texts addressed column first. Fixed rows and columns are ordinary cells drawn as headers; the
// Qt headers are hidden. An index outside the grid raises EInvalidOperation "Grid index out of range".
class TStringGrid : public ui::TControlOf<QTableWidget> {
    Q_OBJECT

public:
    explicit TStringGrid(QWidget* parent = nullptr);

    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);
    int ColCount() const { return columnCount(); }
    void SetColCount(int count);
    int RowCount() const { return rowCount(); }
    void SetRowCount(int count);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int count);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int count);
    // The current cell.
    int Col() const { return currentColumn(); }
    void SetCol(int col);
    int Row() const { return currentRow(); }
    void SetRow(int row);
    int ColWidths(int col) const { return columnWidth(col); }
    // Never narrower than the column's headings (its fixed cells) need in the grid's font.
    void SetColWidths(int col, int width);
    int RowHeights(int row) const { return rowHeight(row); }
    void SetRowHeights(int row, int height) { setRowHeight(row, height); }
    int DefaultColWidth() const;
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);
    // Whether the user may edit the cells that are not fixed (off by default).
    bool Editing() const;
    void SetEditing(bool editing);
    // The cell under a point of the grid's client area; -1, -1 outside the cells.
    void MouseToCell(int x, int y, int& col, int& row) const;

    TSelectCellEvent OnSelectCell;      // the user moves to a cell; CanSelect = false keeps the old one
    TNotifyEvent OnClick;               // the user clicked a cell
    TContextPopupEvent OnContextPopup;  // right click; MousePos in the grid's client area
    TSetEditEvent OnSetEditText;        // the user edited a cell

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void CheckCell(int col, int row) const;
    void StyleFixedCells();
    int CellTextWidth(int col, int row) const;
    bool AskSelect(int col, int row);
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    bool settingCell_ = false;
};

// A status bar with a permanent text (SimplePanel, the default) or a row of panels with texts.
class TStatusBar : public ui::TControlOf<QStatusBar> {
    Q_OBJECT

public:
    explicit TStatusBar(QWidget* parent = nullptr);
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool simple);
    QString SimpleText() const;
    void SetSimpleText(const QString& text);
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    void AddPanel(int width = 50);
    QString PanelText(int index) const;  // EStringListError outside the panels
    void SetPanelText(int index, const QString& text);

private:
    QLabel* simpleLabel_;
    std::vector<QLabel*> panels_;
    bool simplePanel_ = true;
};

class TProgressBar : public ui::TControlOf<QProgressBar> {
    Q_OBJECT

public:
    explicit TProgressBar(QWidget* parent = nullptr);
    int Min() const { return min_; }
    void SetMin(int min);
    int Max() const { return max_; }
    void SetMax(int max);
    int Position() const { return position_; }
    // Kept within Min..Max.
    void SetPosition(int position);
    int Step() const { return step_; }
    void SetStep(int step) { step_ = step; }
    void StepIt() { SetPosition(position_ + step_); }
    void StepBy(int delta) { SetPosition(position_ + delta); }

private:
    void Apply();
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int step_ = 10;
};

// A percentage gauge.
class TCGauge : public ui::TControlOf<QProgressBar> {
    Q_OBJECT

public:
    explicit TCGauge(QWidget* parent = nullptr);
    int MinValue() const { return min_; }
    void SetMinValue(int min);
    int MaxValue() const { return max_; }
    void SetMaxValue(int max);
    int Progress() const { return progress_; }
    void SetProgress(int progress);  // kept within MinValue..MaxValue
    void AddProgress(int delta) { SetProgress(progress_ + delta); }
    int PercentDone() const;

private:
    void Apply();
    int min_ = 0;
    int max_ = 100;
    int progress_ = 0;
};

enum TDateTimeKind { dtkDate, dtkTime };

class TDateTimePicker : public ui::TControlOf<QDateTimeEdit> {
    Q_OBJECT

public:
    explicit TDateTimePicker(QWidget* parent = nullptr);  // today's date and time
    QDate Date() const { return date(); }
    void SetDate(const QDate& date);
    QTime Time() const { return time(); }
    void SetTime(const QTime& time);
    QDateTime DateTime() const { return dateTime(); }
    void SetDateTime(const QDateTime& dateTime);
    // Display format in Qt notation, which matches the class library's for "dd.MM.yy", "HH:mm" and the like.
    QString Format() const { return displayFormat(); }
    void SetFormat(const QString& format) { setDisplayFormat(format); }
    TDateTimeKind Kind() const { return kind_; }
    void SetKind(TDateTimeKind kind);

    TNotifyEvent OnChange;  // the user changed the value

private:
    bool settingValue_ = false;
    TDateTimeKind kind_ = dtkDate;
};

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

// A filled shape, used as a status lamp.
class TShape : public ui::TControlOf<QWidget> {
    Q_OBJECT

public:
    explicit TShape(QWidget* parent = nullptr);
    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType shape);
    TColor BrushColor() const { return brushColor_; }
    void SetBrushColor(TColor color);
    TColor PenColor() const { return penColor_; }
    void SetPenColor(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TShapeType shape_ = stRectangle;
    TColor brushColor_ = clWhite;
    TColor penColor_ = clBlack;
};

// A picture.
class TImage : public ui::TControlOf<QLabel> {
    Q_OBJECT

public:
    explicit TImage(QWidget* parent = nullptr);
    // Loads a picture file (BMP and the other formats Qt reads); EInvalidGraphic when it cannot be read,
    // and the picture shown before stays.
    void LoadFromFile(const QString& fileName);
    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);
    int PictureWidth() const { return picture_.width(); }
    int PictureHeight() const { return picture_.height(); }
    // The colour of one point; -1 outside the picture.
    TColor Pixel(int x, int y) const;
    bool Stretch() const { return hasScaledContents(); }
    void SetStretch(bool stretch) { setScaledContents(stretch); }

private:
    QImage picture_;
};
