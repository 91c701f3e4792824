/*
 * Wraps Qt widgets as controls with a property-and-event style: setters change the widget and
 * raise OnChange or OnClick, and Qt signals that come from the user raise the same events. Most
 * setters set a guard flag such as settingText_ while they touch the widget, so the signal handler
 * stays quiet, and then fire the event once themselves. List-like properties (memo lines, combo,
 * list and radio group items) are TStrings adapters that each keep a pointer back to their
 * control. Key events pass through OfferKey, which turns Qt keys into virtual-key codes and lets
 * handlers swallow or replace them.
 */
#include "ui/Controls.h"

#include <QDir>
#include <QGridLayout>
#include <QLayout>
#include <QMimeData>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>
#include <algorithm>
#include <limits>

#include "ui/TForm.h"

// ---- keys ----

Word ui::VirtualKeyOf(int qtKey) {
    // Qt's codes for the digits and the capital letters equal the character codes, so these keys
    // pass through unchanged.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<Word>(qtKey);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<Word>(qtKey);
    // Function keys map by their offset from F1: Qt::Key_F5 is 4 past Key_F1 and so becomes VK_F1
    // + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<Word>(VK_F1 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
            return 0x12;
        default:
            // Any key not listed, such as Qt::Key_Meta, gives 0, and OfferKey then skips OnKeyDown
            // for it.
            return 0;
    }
}

// Only Shift, Alt and Ctrl are carried over; any other modifier bit is dropped.
TShiftState ui::ShiftOf(Qt::KeyboardModifiers modifiers) {
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= ssShift;
    if (modifiers & Qt::AltModifier) shift |= ssAlt;
    if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
    return shift;
}

ui::KeyOutcome ui::OfferKey(QObject* sender, QKeyEvent* event, const TKeyEvent& onKeyDown,
                            const TKeyPressEvent& onKeyPress) {
    // An outcome left as built means the caller handles the original event as usual.
    KeyOutcome outcome;
    if (onKeyDown) {
        Word key = VirtualKeyOf(event->key());
        if (key != 0) {
            FireIsolated(onKeyDown, sender, key, ShiftOf(event->modifiers()));
            // The key is read again after the handler has run: when it comes back as 0 the event
            // is swallowed, and OnKeyPress is never offered.
            if (key == 0) {
                outcome.Swallow = true;
                return outcome;
            }
        }
    }
    // Only the first character of the event's text is offered, and keys that type nothing never
    // reach OnKeyPress.
    if (onKeyPress && !event->text().isEmpty()) {
        const QChar typed = event->text().at(0);
        QChar key = typed;
        FireIsolated(onKeyPress, sender, key);
        // A handler that nulls the character swallows the key. One that changes it gets a new
        // event whose key code is the upper-case form: a typed 'a' changed to 'b' gives key code
        // 0x42 with text "b".
        if (key.isNull()) {
            outcome.Swallow = true;
        } else if (key != typed) {
            outcome.Replacement = std::make_unique<QKeyEvent>(event->type(), static_cast<int>(key.toUpper().unicode()),
                                                              event->modifiers(), QString(key));
        }
    }
    return outcome;
}

// ---- TLabel ----

TLabel::TLabel(QWidget* parent) : TControlOf(parent) {
    // Plain text, so a caption holding '<' or '&' is shown as typed and is never read as rich
    // text.
    setTextFormat(Qt::PlainText);
}

void TLabel::SetFontColor(TColor color) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ToQColor(color));
    setPalette(palette);
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    TControlOf::mouseReleaseEvent(event);
    // A click counts only when the left button is released inside the label, so a press that is
    // dragged out before the release fires nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        ui::FireIsolated(OnClick, this);
}

// ---- TEdit ----

namespace {

// Limits what the user types; text set by code is kept whole, and an over-long text may still be shortened.
class MaxLengthValidator : public QValidator {
public:
    // currentText points at the edit's shownText_, which the textChanged handler keeps current, so
    // the validator always compares against the text shown right now.
    MaxLengthValidator(int maxLength, const QString* currentText, QObject* parent)
        : QValidator(parent), maxLength_(maxLength), currentText_(currentText) {}
    State validate(QString& input, int& /*pos*/) const override {
        // Example with a limit of 5 and a code-set text of 7 characters: typing up to 8 is
        // refused, and deleting down to 6 is accepted because the text grows no longer than it
        // already is.
        if (input.size() > maxLength_ && input.size() > currentText_->size()) return Invalid;
        return Acceptable;
    }

private:
    int maxLength_;
    const QString* currentText_;
};

// QLineEdit's default maxLength, which here means no Qt limit is set.
constexpr int kQtNoMaxLength = 32767;

}  // namespace

TEdit::TEdit(QWidget* parent) : TControlOf(parent) {
    // shownText_ is updated on every change, including those made by code under settingText_, so
    // the validator never sees stale text.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        shownText_ = text;
        if (!settingText_) ui::FireIsolated(OnChange, this);
    });
}

// Moves a maxLength set directly on the QLineEdit into the validator and puts Qt's limit back to
// its default. The limit then only stops typing and no longer cuts text set by code. With a Qt
// limit of 10, Qt's goes back to 32767 and the validator gets 10. It is skipped while an input
// mask is set, because Qt then ties maxLength to the mask.
void TEdit::AdoptQtMaxLength() {
    if (!inputMask().isEmpty()) return;
    const int qtMax = QLineEdit::maxLength();
    if (qtMax == kQtNoMaxLength) return;
    QLineEdit::setMaxLength(kQtNoMaxLength);
    SetMaxLength(qtMax);
}

bool TEdit::event(QEvent* event) {
    // Polish comes before the first show, after the creating code has had its chance to set Qt's
    // maxLength.
    if (event->type() == QEvent::Polish) AdoptQtMaxLength();
    return TControlOf::event(event);
}

int TEdit::MaxLength() const {
    const int qtMax = QLineEdit::maxLength();
    // Until AdoptQtMaxLength has run, a Qt limit set directly is the one in force, so that limit
    // is reported rather than maxLength_.
    return inputMask().isEmpty() && qtMax != kQtNoMaxLength ? qtMax : maxLength_;
}

void TEdit::SetMaxLength(int length) {
    // A negative length counts as 0, and 0 means no limit: the old validator is deleted and no new
    // one is installed.
    maxLength_ = std::max(0, length);
    delete validator();
    if (maxLength_ > 0) setValidator(new MaxLengthValidator(maxLength_, &shownText_, this));
}

void TEdit::SetText(const QString& text) {
    // Adopting first moves any Qt limit into the validator, so setText below cannot cut the text
    // down to Qt's maxLength.
    AdoptQtMaxLength();
    // Setting the same text again is a no-op and fires no OnChange.
    if (text == this->text()) return;
    {
        QScopedValueRollback<bool> guard(settingText_, true);
        setText(text);
    }
    // The guard kept the textChanged handler quiet, so OnChange fires here exactly once for the
    // call.
    ui::FireIsolated(OnChange, this);
}

void TEdit::SetWidestValue(const QString& sample) {
    widestValue_ = sample;
    updateGeometry();
}

int TEdit::WidestValueWidth() const {
    // With no sample set, the edit keeps Qt's own size hints.
    if (widestValue_.isEmpty()) return 0;
    const QFontMetrics metrics = fontMetrics();
    const QString hexDigits = QStringLiteral("0123456789ABCDEFabcdef");
    QChar widestHex = hexDigits.front();
    // Finds the hex digit that is widest in this font, so every hex digit in the sample can be
    // measured at worst-case width.
    for (QChar digit : hexDigits)
        if (metrics.horizontalAdvance(digit) > metrics.horizontalAdvance(widestHex)) widestHex = digit;
    QString widest = widestValue_;
    for (QChar& c : widest)
        if (hexDigits.contains(c)) c = widestHex;
    int width = metrics.horizontalAdvance(widest);
    if (echoMode() == Password || echoMode() == PasswordEchoOnEdit) {
        const QChar mask(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, this));
        // In a password mode the shown text is a row of mask characters, one per sample character,
        // and the wider of the two measures wins.
        width = std::max(width, metrics.horizontalAdvance(QString(widestValue_.size(), mask)));
    }
    // As QLineEdit lays out its text: a margin of 2 on each side, the text margins and the cursor.
    const QMargins margins = textMargins();
    return width + 2 * 2 + margins.left() + margins.right() + 1;
}

QSize TEdit::minimumSizeHint() const {
    QSize size = QLineEdit::minimumSizeHint();
    if (widestValue_.isEmpty()) return size;
    // What the style's frame takes of the edit's width, as the edit paints its text.
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The style is asked for the contents rect of a wide probe frame. Whatever is missing from the
    // probe width is the frame: if the contents are 994 wide, the frame takes 6.
    const int probe = 1000;
    option.rect = QRect(0, 0, probe, size.height());
    const int frame = probe - style()->subElementRect(QStyle::SE_LineEditContents, &option, this).width();
    // Never smaller than Qt's own minimum, which already covers the height and any frame Qt needs.
    size.setWidth(std::max(size.width(), WidestValueWidth() + frame));
    return size;
}

QSize TEdit::sizeHint() const {
    // An edit for a registrar value asks for the room of that value; its layout may still stretch it.
    if (!widestValue_.isEmpty()) return minimumSizeHint();
    return QLineEdit::sizeHint();
}

// ---- TMaskEdit ----

namespace {

// The characters that have a meaning in a Qt input mask; a literal that is one of them must be
// escaped with a backslash.
const QString kQtMaskMeta = QStringLiteral("AaNnXx90Dd#HhBb><!{}[]\\");

}  // namespace

TMaskEdit::TMaskEdit(QWidget* parent) : TEdit(parent) {}

void TMaskEdit::SetEditMask(const QString& mask) {
    // The mask is kept as given; the Qt mask built below is separate from it.
    editMask_ = mask;
    // The mask runs to the first ';' that is not escaped; then the literal flag and the blank character.
    QString body;
    qsizetype i = 0;
    for (; i < mask.size(); ++i) {
        if (mask.at(i) == QLatin1Char('\\') && i + 1 < mask.size()) {
            // An escape pair is copied whole, so an escaped ';' does not end the body.
            body += mask.mid(i, 2);
            ++i;
        } else if (mask.at(i) == QLatin1Char(';')) {
            break;
        } else {
            body += mask.at(i);
        }
    }
    // Example "000-00;0;_": the body is "000-00", fields is ["0","_"], literals are not saved and
    // the blank is '_'. With no ';' at all, i equals the size and the defaults stand: literals
    // saved and '_' as blank.
    const QStringList fields = mask.mid(i + 1).split(QLatin1Char(';'));
    saveLiterals_ = !(i < mask.size() && !fields.isEmpty() && fields.at(0) == QLatin1String("0"));
    QChar blank = QLatin1Char('_');
    if (i < mask.size() && fields.size() > 1 && !fields.at(1).isEmpty()) blank = fields.at(1).at(0);

    QString qtMask;
    // literalAt_ gets one entry for each shown position of the Qt mask: true for a literal, false
    // for an input place. Case markers push nothing, because they take no position in Qt's
    // display.
    literalAt_.clear();
    for (qsizetype k = 0; k < body.size(); ++k) {
        const QChar c = body.at(k);
        const auto literal = [&](QChar ch) {
            if (kQtMaskMeta.contains(ch)) qtMask += QLatin1Char('\\');
            qtMask += ch;
            literalAt_.push_back(true);
        };
        const auto place = [&](char qt) {
            qtMask += QLatin1Char(qt);
            literalAt_.push_back(false);
        };
        switch (c.unicode()) {
            case '\\':
                // A trailing backslash with nothing after it adds nothing to the mask.
                if (k + 1 < body.size()) literal(body.at(++k));
                break;
            case '!':
                break;  // blanks kept at the start: Qt has no such mode
            case '<':
                // "<>" turns case conversion off, which Qt writes as '!'.
                if (k + 1 < body.size() && body.at(k + 1) == QLatin1Char('>')) {
                    qtMask += QLatin1Char('!');
                    ++k;
                } else {
                    qtMask += QLatin1Char('<');
                }
                break;
            case '>':
                qtMask += QLatin1Char('>');
                break;
            case 'L':
                // Capitals stay required places and lower case stays optional; letters map to Qt's
                // letter, alphanumeric and any-character classes.
                place('A');
                break;
            case 'l':
                place('a');
                break;
            case 'A':
                place('N');
                break;
            case 'a':
                place('n');
                break;
            case 'C':
                place('X');
                break;
            case 'c':
                place('x');
                break;
            case '0':
                // The two digit kinds swap: this mask's '0' becomes Qt's required digit '9', and
                // its '9' becomes Qt's optional digit '0'.
                place('9');
                break;
            case '9':
                place('0');
                break;
            case '#':
                place('#');
                break;
            case '_':
                // '_' in the body stands for a literal space.
                literal(QLatin1Char(' '));
                break;
            default:
                literal(c);
                break;
        }
    }
    // A mask with no places and no literals clears Qt's input mask instead of setting an empty
    // one.
    setInputMask(qtMask.isEmpty() ? QString() : qtMask + QLatin1Char(';') + blank);
}

QString TMaskEdit::Text() const {
    // When literals are saved, or no mask is set, Qt's text is the result as it is.
    if (saveLiterals_ || inputMask().isEmpty()) return text();
    const QString shown = displayText();
    // The blank is read back from the Qt mask, since it follows the last ';' that SetEditMask
    // wrote.
    const QString blank = inputMask().section(QLatin1Char(';'), -1);
    QString result;
    // Example for "999-99;_" showing "123-4_": position 3 is a literal and the '_' is a blank, so
    // the result is "1234".
    for (qsizetype i = 0; i < shown.size() && i < static_cast<qsizetype>(literalAt_.size()); ++i) {
        if (literalAt_[static_cast<size_t>(i)]) continue;
        if (!blank.isEmpty() && shown.at(i) == blank.at(0)) continue;
        result += shown.at(i);
    }
    return result;
}

// ---- TMemo ----

// The memo's paragraphs as lines. A memo whose text ends with a line break has no empty last line.
class TMemoLines : public TStrings {
public:
    explicit TMemoLines(TMemo* memo) : memo_(memo) {}

    int Count() const override {
        const QTextDocument* doc = memo_->document();
        if (doc->isEmpty()) return 0;
        const int blocks = doc->blockCount();
        // A trailing empty block is the line break at the end and not a line: "a\nb\n" has three
        // blocks and counts 2, like "a\nb". An empty document counts 0.
        return doc->lastBlock().text().isEmpty() ? blocks - 1 : blocks;
    }
    QString Strings(int index) const override {
        CheckIndex(index, Count());
        return memo_->document()->findBlockByNumber(index).text();
    }
    void SetStrings(int index, const QString& text) override {
        CheckIndex(index, Count());
        QTextCursor cursor(memo_->document()->findBlockByNumber(index));
        // Selects the block's text up to its end and not its line break, so replacing it keeps the
        // line structure.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        Edit([&] { cursor.insertText(text); });
    }
    void Insert(int index, const QString& text) override {
        const int count = Count();
        CheckIndex(index, count + 1);
        QTextDocument* doc = memo_->document();
        if (index < count) {
            QTextCursor cursor(doc->findBlockByNumber(index));
            // Inserting before an existing line puts the new text and a break at that line's
            // start, which pushes the line down.
            Edit([&] { cursor.insertText(text + QLatin1Char('\n')); });
            return;
        }
        QTextCursor cursor(doc);
        cursor.movePosition(QTextCursor::End);
        // Appending keeps the document's form: "a\n" becomes "a\nb\n" and "a" becomes "a\nb", so
        // Count grows by one either way.
        const bool endsWithBreak = doc->isEmpty() || doc->lastBlock().text().isEmpty();
        Edit([&] { cursor.insertText(endsWithBreak ? text + QLatin1Char('\n') : QLatin1Char('\n') + text); });
    }
    void Delete(int index) override {
        CheckIndex(index, Count());
        QTextDocument* doc = memo_->document();
        const QTextBlock block = doc->findBlockByNumber(index);
        QTextCursor cursor(block);
        if (block.next().isValid()) {
            // A line with a line after it is removed together with its own break.
            cursor.setPosition(block.next().position(), QTextCursor::KeepAnchor);
        } else {
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            if (block.previous().isValid()) {
                cursor.setPosition(block.previous().position() + block.previous().length() - 1);
                cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            }
        }
        Edit([&] { cursor.removeSelectedText(); });
    }
    void Clear() override { memo_->SetText(QString()); }
    void Assign(const QStringList& lines) override {
        // Lines are joined and end with a break, so ["a","b"] becomes "a\nb\n" and counts 2; an
        // empty list empties the memo.
        memo_->SetText(lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }

private:
    template <class F>
    void Edit(F change) {
        {
            // The guard keeps textChanged quiet during the change, so each edit through the lines
            // fires OnChange exactly once, afterwards.
            QScopedValueRollback<bool> guard(memo_->settingText_, true);
            change();
        }
        memo_->ChangedByCode();
    }
    TMemo* memo_;
};

TMemo::TMemo(QWidget* parent) : TControlOf(parent), Lines(std::make_unique<TMemoLines>(this)) {
    // Tab leaves the memo, as in the classic memo without WantTabs: the buttons after it stay reachable and no
    // TAB character ends up in a text the registrar refuses as a control character.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!settingText_) ui::FireIsolated(OnChange, this);
    });
}

TMemo::~TMemo() = default;

QString TMemo::Text() const {
    // Line breaks are given out as CR LF, while the document itself holds LF only.
    return toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void TMemo::SetText(const QString& text) {
    QString plain = text;
    // CR LF and a lone CR both become LF: "a\r\nb\rc" becomes "a\nb\nc", which is then compared
    // with the shown text so an unchanged text fires nothing.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (plain == toPlainText()) return;
    {
        QScopedValueRollback<bool> guard(settingText_, true);
        setPlainText(plain);
    }
    ChangedByCode();
}

void TMemo::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Tab and the like reach the key handler past the focus chain; they type nothing either.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab || event->text().contains(QLatin1Char('\t'))) {
        // An ignored key event goes on to the parent widget, so the memo neither types the Tab nor
        // keeps it.
        event->ignore();
        return;
    }
    TControlOf::keyPressEvent(event);
}

void TMemo::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText() || !source->text().contains(QLatin1Char('\t'))) {
        TControlOf::insertFromMimeData(source);
        return;
    }
    // A pasted TAB becomes a blank, the same as a typed Tab cannot put one in.
    QString text = source->text();
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // The tabs are replaced in a local copy passed on in place of the source, so the clipboard or
    // dragged data itself is left unchanged.
    QMimeData plain;
    plain.setText(text);
    TControlOf::insertFromMimeData(&plain);
}

void TMemo::ChangedByCode() {
    ui::FireIsolated(OnChange, this);
}

// ---- buttons ----

TButton::TButton(QWidget* parent) : TControlOf(parent) {
    // Qt's clicked signal comes only from a real press or from Qt's click(), and is marked as a
    // user press.
    connect(this, &QAbstractButton::clicked, this, [this] { Press(true); });
}

void TButton::Click() {
    Press(false);
}

void TButton::Press(bool byUser) {
    // The modal result reaches the form before OnClick runs, so a handler can still see it or
    // change it.
    if (modalResult_ != mrNone)
        if (auto* form = qobject_cast<TForm*>(window())) form->SetModalResult(modalResult_);
    byUser ? ui::FireIsolated(OnClick, this) : ui::Fire(OnClick, this);
}

TBitBtn::TBitBtn(QWidget* parent) : TButton(parent) {}

TSpeedButton::TSpeedButton(QWidget* parent) : TControlOf(parent) {
    // A speed button never takes keyboard focus, so it is reached only by the mouse or by Click().
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { ui::FireIsolated(OnClick, this); });
}

void TSpeedButton::Click() {
    ui::Fire(OnClick, this);
}

TCheckBox::TCheckBox(QWidget* parent) : TControlOf(parent) {
    connect(this, &QAbstractButton::toggled, this, [this] {
        // Fires on every toggle, checking or unchecking, unless SetChecked is the one changing the
        // state.
        if (!settingChecked_) ui::FireIsolated(OnClick, this);
    });
}

void TCheckBox::SetChecked(bool checked) {
    // Setting the state it already has fires nothing.
    if (checked == isChecked()) return;
    {
        QScopedValueRollback<bool> guard(settingChecked_, true);
        setChecked(checked);
    }
    ui::Fire(OnClick, this);
}

void TCheckBox::Click() {
    ui::Fire(OnClick, this);
}

TRadioButton::TRadioButton(QWidget* parent) : TControlOf(parent) {
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        if (checked && !settingChecked_) ui::FireIsolated(OnClick, this);
    });
}

void TRadioButton::SetChecked(bool checked) {
    if (checked == isChecked()) return;
    {
        QScopedValueRollback<bool> guard(settingChecked_, true);
        // An exclusive radio button refuses to be unchecked directly.
        const bool exclusive = autoExclusive();
        setAutoExclusive(false);
        setChecked(checked);
        setAutoExclusive(exclusive);
    }
    // Unchecking by code fires nothing, just as the toggled handler fires only for a button that
    // becomes checked.
    if (checked) ui::Fire(OnClick, this);
}

void TRadioButton::Click() {
    ui::Fire(OnClick, this);
}

// ---- TComboBox ----

namespace {

class ComboItems : public TStrings {
public:
    explicit ComboItems(TComboBox* box) : box_(box) {}
    int Count() const override { return box_->count(); }
    QString Strings(int index) const override {
        CheckIndex(index, Count());
        return box_->itemText(index);
    }
    void SetStrings(int index, const QString& text) override {
        CheckIndex(index, Count());
        box_->setItemText(index, text);
    }
    void Insert(int index, const QString& text) override {
        CheckIndex(index, Count() + 1);
        // Qt selects the first item added to an empty box; the program expects no choice until it makes one.
        const bool noChoice = box_->currentIndex() < 0;
        const QString editText = box_->currentText();
        box_->insertItem(index, text);
        if (noChoice) {
            box_->setCurrentIndex(-1);
            if (box_->isEditable()) box_->setEditText(editText);
        }
    }
    void Delete(int index) override {
        CheckIndex(index, Count());
        box_->removeItem(index);
    }
    void Clear() override { box_->clear(); }

private:
    TComboBox* box_;
};

}  // namespace

TComboBox::TComboBox(QWidget* parent) : TControlOf(parent), Items(std::make_unique<ComboItems>(this)) {
    // NoInsert stops an editable box from adding the typed text as a new item when Enter is
    // pressed.
    setInsertPolicy(QComboBox::NoInsert);
    // activated comes from a choice made by the user, not from setCurrentIndex, so changes by code
    // raise no OnChange.
    connect(this, &QComboBox::activated, this, [this] { ui::FireIsolated(OnChange, this); });
}

TComboBox::~TComboBox() = default;

bool TComboBox::event(QEvent* event) {
    const bool result = TControlOf::event(event);
    // The line edit of an editable box may not exist until the box is polished or shown, so each
    // of these events tries to hook it.
    if (event->type() == QEvent::Polish || event->type() == QEvent::ChildPolished || event->type() == QEvent::Show)
        HookLineEdit();
    return result;
}

void TComboBox::HookLineEdit() {
    QLineEdit* edit = lineEdit();
    // hookedEdit_ makes sure each line edit is connected once; a new edit, after the box is made
    // editable again, is hooked anew.
    if (edit == nullptr || edit == hookedEdit_) return;
    hookedEdit_ = edit;
    connect(edit, &QLineEdit::textEdited, this, [this] { ui::FireIsolated(OnChange, this); });
}

int TComboBox::ItemIndex() const {
    const int index = currentIndex();
    // An editable box whose text no longer matches the selected item counts as having no choice:
    // with "COM1" selected and "COM3" typed, the result is -1.
    if (index >= 0 && isEditable() && currentText() != itemText(index)) return -1;
    return index;
}

void TComboBox::SetItemIndex(int index) {
    // Any index outside the items clears the choice and, in an editable box, the edit text too.
    if (index < 0 || index >= count()) {
        setCurrentIndex(-1);
        if (isEditable()) setEditText(QString());
        return;
    }
    setCurrentIndex(index);
    // The edit text is set explicitly so that the edit shows the chosen item's text.
    if (isEditable()) setEditText(itemText(index));
}

void TComboBox::SetText(const QString& text) {
    if (isEditable()) {
        // An editable box takes any text as it is; a fixed list box instead selects the item found
        // by IndexOf.
        setEditText(text);
        return;
    }
    setCurrentIndex(Items->IndexOf(text));
}

void TComboBox::SetStyle(TComboBoxStyle style) {
    // Only csDropDown gives an editable box; the new line edit is hooked at once so that typing
    // raises OnChange from the start.
    setEditable(style == csDropDown);
    HookLineEdit();
}

void TComboBox::Clear() {
    clear();
    // clear() removes the items; the edit text of an editable box is emptied as well.
    if (isEditable()) setEditText(QString());
}

// ---- TListBox ----

namespace {

class ListItems : public TStrings {
public:
    explicit ListItems(QListWidget* list) : list_(list) {}
    int Count() const override { return list_->count(); }
    QString Strings(int index) const override {
        CheckIndex(index, Count());
        return list_->item(index)->text();
    }
    void SetStrings(int index, const QString& text) override {
        CheckIndex(index, Count());
        list_->item(index)->setText(text);
    }
    void Insert(int index, const QString& text) override {
        CheckIndex(index, Count() + 1);
        list_->insertItem(index, text);
    }
    void Delete(int index) override {
        CheckIndex(index, Count());
        // takeItem hands the item over to the caller, so it is deleted here.
        delete list_->takeItem(index);
    }
    void Clear() override { list_->clear(); }

private:
    QListWidget* list_;
};

}  // namespace

TListBox::TListBox(QWidget* parent) : TControlOf(parent), Items(std::make_unique<ListItems>(this)) {
    // SingleSelection keeps ItemIndex meaning a single row.
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemClicked, this, [this] { ui::FireIsolated(OnClick, this); });
}

TListBox::~TListBox() = default;

void TListBox::SetItemIndex(int index) {
    if (index < 0 || index >= count()) {
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(index);
}

void TListBox::keyPressEvent(QKeyEvent* event) {
    const int before = currentRow();
    TControlOf::keyPressEvent(event);
    // Fires only when a key moved the current row to an item; a key that left the row alone, or
    // cleared it, fires nothing.
    if (currentRow() != before && currentRow() >= 0) ui::FireIsolated(OnClick, this);
}

// ---- TRadioGroup ----

class TRadioGroupItems : public TStrings {
public:
    explicit TRadioGroupItems(TRadioGroup* group) : group_(group) {}
    // The captions are kept here and not in the buttons, because each change rebuilds all the
    // buttons from this list.
    int Count() const override { return static_cast<int>(captions_.size()); }
    QString Strings(int index) const override {
        CheckIndex(index, Count());
        return captions_.at(index);
    }
    void SetStrings(int index, const QString& text) override {
        CheckIndex(index, Count());
        captions_[index] = text;
        group_->Rebuild(captions_);
    }
    void Insert(int index, const QString& text) override {
        CheckIndex(index, Count() + 1);
        captions_.insert(index, text);
        group_->Rebuild(captions_);
    }
    void Delete(int index) override {
        CheckIndex(index, Count());
        captions_.removeAt(index);
        group_->Rebuild(captions_);
    }
    void Clear() override {
        captions_.clear();
        group_->Rebuild(captions_);
    }
    void Assign(const QStringList& lines) override {
        captions_ = lines;
        group_->Rebuild(captions_);
    }

private:
    TRadioGroup* group_;
    QStringList captions_;
};

TRadioGroup::TRadioGroup(QWidget* parent) : TControlOf(parent), Items(std::make_unique<TRadioGroupItems>(this)) {}

TRadioGroup::~TRadioGroup() = default;

QRadioButton* TRadioGroup::Buttons(int index) const {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return nullptr;
    return buttons_[static_cast<size_t>(index)];
}

void TRadioGroup::SetColumns(int columns) {
    columns_ = std::max(1, columns);
    Rebuild(Items->ToStringList());
}

void TRadioGroup::Rebuild(const QStringList& captions) {
    // updating_ stays set for the whole rebuild, so deleting buttons and checking the kept choice
    // fire no OnClick.
    QScopedValueRollback<bool> guard(updating_, true);
    for (QRadioButton* button : buttons_)
        delete button;
    buttons_.clear();
    if (buttonArea_ == nullptr) {
        // Without a layout the group holds the grid itself; when it already has a layout, the grid
        // goes into a child widget added to that layout. Either way it is created once and reused.
        if (layout() == nullptr) {
            buttonArea_ = this;
            new QGridLayout(this);
        } else {
            buttonArea_ = new QWidget(this);
            layout()->addWidget(buttonArea_);
            new QGridLayout(buttonArea_);
        }
    }
    auto* grid = static_cast<QGridLayout*>(buttonArea_->layout());
    const int count = static_cast<int>(captions.size());
    // Buttons fill column by column: 5 captions in 2 columns give 3 rows, with buttons 0 to 2 in
    // column 0 and 3 to 4 in column 1. With no captions there is still 1 row.
    const int rows = std::max(1, (count + columns_ - 1) / columns_);
    // Tab reaches the buttons where the group stands, not after every control the form had before them.
    const Qt::FocusPolicy groupPolicy = focusPolicy();
    setFocusPolicy(Qt::TabFocus);
    QWidget* previous = this;
    for (int i = 0; i < count; ++i) {
        auto* button = new QRadioButton(captions.at(i), buttonArea_);
        grid->addWidget(button, i % rows, i / rows);
        connect(button, &QAbstractButton::toggled, this, [this, i](bool checked) { ButtonToggled(i, checked); });
        buttons_.push_back(button);
        setTabOrder(previous, button);
        previous = button;
    }
    setFocusPolicy(groupPolicy);
    // The choice is cut to the new count: a choice of 4 becomes 2 with 3 captions, and -1 when no
    // captions are left.
    itemIndex_ = std::min(itemIndex_, count - 1);
    if (itemIndex_ >= 0) buttons_[static_cast<size_t>(itemIndex_)]->setChecked(true);
}

void TRadioGroup::ButtonToggled(int index, bool checked) {
    // Unchecking the old button also toggles it; only the button that becomes checked, and only
    // outside updates, counts as the user's choice.
    if (!checked || updating_) return;
    itemIndex_ = index;
    ui::FireIsolated(OnClick, this);
}

void TRadioGroup::SetItemIndex(int index) {
    // The index is clamped into the buttons: 7 with 3 buttons becomes 2, and any negative value
    // becomes -1.
    index = std::clamp(index, -1, static_cast<int>(buttons_.size()) - 1);
    if (index == itemIndex_) return;
    {
        QScopedValueRollback<bool> guard(updating_, true);
        if (itemIndex_ >= 0) {
            QRadioButton* old = buttons_[static_cast<size_t>(itemIndex_)];
            // Every button in the group shares one parent and is auto-exclusive, which would
            // refuse the uncheck; exclusion is turned off around it.
            old->setAutoExclusive(false);
            old->setChecked(false);
            old->setAutoExclusive(true);
        }
        if (index >= 0) buttons_[static_cast<size_t>(index)]->setChecked(true);
        itemIndex_ = index;
    }
    // Clearing the choice with -1 fires nothing, while selecting a button fires OnClick once.
    if (index >= 0) ui::Fire(OnClick, this);
}

// ---- containers ----

TGroupBox::TGroupBox(QWidget* parent) : TControlOf(parent) {}

TPanel::TPanel(QWidget* parent) : TControlOf(parent) {}

void TPanel::SetCaption(const QString& caption) {
    caption_ = caption;
    // Only a repaint is needed; paintEvent draws the caption over whatever the base class painted.
    update();
}

void TPanel::paintEvent(QPaintEvent* event) {
    TControlOf::paintEvent(event);
    if (caption_.isEmpty()) return;
    QPainter painter(this);
    // The caption is centred in the contents rect, so the panel's frame is left clear.
    painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

TTabSheet::TTabSheet(QWidget* parent) : TControlOf(parent) {}

QTabWidget* TTabSheet::PageControl() const {
    // A page lies under the tab widget's internal stack and not directly under the tab widget, so
    // the search climbs all ancestors. It takes the first tab widget that really lists this page
    // as a tab.
    for (QWidget* widget = parentWidget(); widget != nullptr; widget = widget->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(widget); tabs != nullptr && tabs->indexOf(this) >= 0) return tabs;
    return nullptr;
}

QString TTabSheet::Caption() const {
    const QTabWidget* tabs = PageControl();
    // Outside a tab widget the window title holds the caption, which SetCaption always stores as
    // well.
    return tabs != nullptr ? tabs->tabText(tabs->indexOf(this)) : windowTitle();
}

void TTabSheet::SetCaption(const QString& caption) {
    setWindowTitle(caption);
    if (QTabWidget* tabs = PageControl()) tabs->setTabText(tabs->indexOf(this), caption);
}

int TTabSheet::PageIndex() const {
    const QTabWidget* tabs = PageControl();
    return tabs != nullptr ? tabs->indexOf(this) : -1;
}

bool TTabSheet::TabVisible() const {
    const QTabWidget* tabs = PageControl();
    // A sheet not in any tab widget counts as visible.
    return tabs == nullptr || tabs->isTabVisible(tabs->indexOf(this));
}

void TTabSheet::SetTabVisible(bool visible) {
    if (QTabWidget* tabs = PageControl()) tabs->setTabVisible(tabs->indexOf(this), visible);
}

TPageControl::TPageControl(QWidget* parent) : TControlOf(parent) {
    connect(this, &QTabWidget::currentChanged, this, [this] {
        // Changes made through SetActivePageIndex or SetActivePage fire no OnChange, and those
        // setters fire none of their own.
        if (!settingPage_) ui::FireIsolated(OnChange, this);
    });
}

TTabSheet* TPageControl::Pages(int index) const {
    // Gives null when the page at the index is not a TTabSheet or the index is out of range.
    return qobject_cast<TTabSheet*>(widget(index));
}

void TPageControl::SetActivePageIndex(int index) {
    QScopedValueRollback<bool> guard(settingPage_, true);
    setCurrentIndex(index);
}

void TPageControl::SetActivePage(QWidget* page) {
    QScopedValueRollback<bool> guard(settingPage_, true);
    setCurrentWidget(page);
}

// ---- TStatusBar ----

TStatusBar::TStatusBar(QWidget* parent) : TControlOf(parent), simpleLabel_(new QLabel(this)) {
    simpleLabel_->setTextFormat(Qt::PlainText);
    // The stretch of 1 lets the simple text take the bar's free width.
    addWidget(simpleLabel_, 1);
}

void TStatusBar::SetSimplePanel(bool simple) {
    simplePanel_ = simple;
    // The simple label and the panels are shown by turns, never together.
    simpleLabel_->setVisible(simple);
    for (QLabel* panel : panels_)
        panel->setVisible(!simple);
}

QString TStatusBar::SimpleText() const {
    return simpleLabel_->text();
}

void TStatusBar::SetSimpleText(const QString& text) {
    simpleLabel_->setText(text);
}

void TStatusBar::AddPanel(int width) {
    auto* panel = new QLabel(this);
    panel->setTextFormat(Qt::PlainText);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setMinimumWidth(width);
    addWidget(panel);
    // A panel added while the simple mode is on starts hidden and shows once the mode is turned
    // off.
    panel->setVisible(!simplePanel_);
    panels_.push_back(panel);
}

QString TStatusBar::PanelText(int index) const {
    // Out-of-range indexes throw instead of being ignored, in the same way as the string lists.
    if (index < 0 || index >= PanelCount())
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return panels_[static_cast<size_t>(index)]->text();
}

void TStatusBar::SetPanelText(int index, const QString& text) {
    if (index < 0 || index >= PanelCount())
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    panels_[static_cast<size_t>(index)]->setText(text);
}

// ---- gauges ----

namespace {

void CheckRange(int min, int max) {
    // Equal bounds are allowed; only max below min is refused.
    if (max < min) throw EInvalidOperation(QStringLiteral("Property out of range: %1 > %2").arg(min).arg(max));
}

// Qt shows a busy bar for an empty range; an empty range here is a bar at its start.
void ShowRange(QProgressBar* bar, int min, int max, int position) {
    // Example min = max = 5: Qt gets the range 5 to 6 with value 5, which shows an empty bar.
    bar->setRange(min, max > min ? max : min + 1);
    bar->setValue(position);
}

}  // namespace

TProgressBar::TProgressBar(QWidget* parent) : TControlOf(parent) {
    setTextVisible(false);
    Apply();
}

void TProgressBar::SetMin(int min) {
    // Each bound is checked against the other's current value, so moving 0..100 to 200..300 needs
    // SetMax(300) before SetMin(200); the other order throws.
    CheckRange(min, max_);
    min_ = min;
    Apply();
}

void TProgressBar::SetMax(int max) {
    CheckRange(min_, max);
    max_ = max;
    Apply();
}

void TProgressBar::SetPosition(int position) {
    position_ = position;
    Apply();
}

void TProgressBar::Apply() {
    // A position outside the range is clamped and kept clamped, so Position reads back the value
    // that is shown.
    position_ = std::clamp(position_, min_, max_);
    ShowRange(this, min_, max_, position_);
}

TCGauge::TCGauge(QWidget* parent) : TControlOf(parent) {
    Apply();
}

void TCGauge::SetMinValue(int min) {
    CheckRange(min, max_);
    min_ = min;
    Apply();
}

void TCGauge::SetMaxValue(int max) {
    CheckRange(min_, max);
    max_ = max;
    Apply();
}

void TCGauge::SetProgress(int progress) {
    progress_ = progress;
    Apply();
}

int TCGauge::PercentDone() const {
    // The span and product are computed in 64 bits, so a range from INT_MIN to INT_MAX does not
    // overflow. Example: 0..200 at 50 gives 25; an empty span gives 0.
    const long long span = static_cast<long long>(max_) - min_;
    if (span == 0) return 0;
    // Integer division rounds toward zero, so 1 of 3 shows 33.
    return static_cast<int>((static_cast<long long>(progress_) - min_) * 100 / span);
}

void TCGauge::Apply() {
    progress_ = std::clamp(progress_, min_, max_);
    ShowRange(this, min_, max_, progress_);
    // The text is refreshed on every Apply, so any change of bounds or progress updates the
    // percentage shown.
    setFormat(QStringLiteral("%1%").arg(PercentDone()));
}

// ---- TDateTimePicker ----

TDateTimePicker::TDateTimePicker(QWidget* parent) : TControlOf(parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // The initial value is set before the signal is connected, so construction fires no OnChange.
    setDateTime(QDateTime::currentDateTime());
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!settingValue_) ui::FireIsolated(OnChange, this);
    });
}

void TDateTimePicker::SetDate(const QDate& date) {
    // Every setter below changes the value under the guard, so changes by code never raise
    // OnChange.
    QScopedValueRollback<bool> guard(settingValue_, true);
    setDate(date);
}

void TDateTimePicker::SetTime(const QTime& time) {
    QScopedValueRollback<bool> guard(settingValue_, true);
    setTime(time);
}

void TDateTimePicker::SetDateTime(const QDateTime& dateTime) {
    QScopedValueRollback<bool> guard(settingValue_, true);
    setDateTime(dateTime);
}

void TDateTimePicker::SetKind(TDateTimeKind kind) {
    kind_ = kind;
    // Only a date picker has the calendar pop-up; a time picker shows hours, minutes and seconds.
    setCalendarPopup(kind == dtkDate);
    setDisplayFormat(kind == dtkDate ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("HH:mm:ss"));
}

// ---- TShape ----

TShape::TShape(QWidget* parent) : TControlOf(parent) {
    // The description is set at construction too, so it matches the starting brush colour before
    // any call to SetBrushColor.
    setAccessibleDescription(ColorName(brushColor_));
}

void TShape::SetShape(TShapeType shape) {
    shape_ = shape;
    update();
}

void TShape::SetBrushColor(TColor color) {
    brushColor_ = color;
    // A shape's colour is often a state (a lamp); screen readers say it through the description.
    setAccessibleDescription(ColorName(color));
    update();
}

void TShape::SetPenColor(TColor color) {
    penColor_ = color;
    update();
}

void TShape::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(ToQColor(penColor_));
    painter.setBrush(ToQColor(brushColor_));
    // One pixel off the right and bottom keeps the outline of the pen inside the widget.
    QRect area = rect().adjusted(0, 0, -1, -1);
    const int side = std::min(area.width(), area.height());
    if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
        // Square kinds are centred in the rect: a 100 by 60 widget gives a 99 by 59 area, a side
        // of 59 and a square at x 20.
        area = QRect(area.x() + (area.width() - side) / 2, area.y() + (area.height() - side) / 2, side, side);
    }
    switch (shape_) {
        case stRectangle:
        case stSquare:
            painter.drawRect(area);
            break;
        case stRoundRect:
        case stRoundSquare:
            // The corner radius is an eighth of the shorter side, so corners grow with the shape.
            painter.drawRoundedRect(area, side / 8.0, side / 8.0);
            break;
        case stEllipse:
        case stCircle:
            painter.drawEllipse(area);
            break;
    }
}

// ---- TImage ----

TImage::TImage(QWidget* parent) : TControlOf(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TImage::LoadFromFile(const QString& fileName) {
    QImage picture;
    // A file that cannot be read throws and leaves the current picture as it was.
    if (!picture.load(fileName))
        throw EInvalidGraphic(QStringLiteral("Cannot load the picture \"%1\": not a readable image")
                                  .arg(QDir::toNativeSeparators(fileName)));
    SetPicture(picture);
}

void TImage::SetPicture(const QImage& picture) {
    picture_ = picture;
    // The image is kept apart from the shown pixmap so that Pixel can read colours from the
    // original.
    setPixmap(QPixmap::fromImage(picture_));
}

TColor TImage::Pixel(int x, int y) const {
    // A point outside the picture, or any point when no picture is loaded, gives -1 instead of a
    // colour.
    if (!picture_.valid(x, y)) return static_cast<TColor>(-1);
    return FromQColor(picture_.pixelColor(x, y));
}
