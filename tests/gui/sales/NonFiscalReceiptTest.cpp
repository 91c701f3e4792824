// The non-fiscal receipt window.
#include <QCoreApplication>
#include <QKeyEvent>
#include <vector>

#include "gui/sales/ServiceWindowFixture.h"
#include "sales/Unit8.h"

namespace {

// Types the text into the memo one key press at a time, Cyrillic letters included.
void Type(const QString& text) {
    // Each character goes out as its own press and release with Key_unknown and the character as
    // the event text, so letters without a Qt key code, Cyrillic ones included, still reach the
    // memo.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(Form8->Memo1, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(Form8->Memo1, &release);
    }
}

// Expected once for each semicolon typed into the memo.
const QString SemicolonWarning = QStringLiteral("; - недопустимый символ, \n   будет удален при печати чека!");

}  // namespace

// An empty memo still opens the document with 0x60 and closes it with 0x65 and a "0" field, with
// no 0x61 in between and no message.
TEST_F(ServiceWindowTest, NonFiscalReceiptOfAnEmptyMemoOpensAndCloses) {
    Form8->Show();
    Form8->Memo1->Clear();
    Form8->Edit1->SetText(QStringLiteral("111111"));
    Form8->Button2->Click();
    EXPECT_EQ(Sent(), std::vector<Request>({Request(0x60, "111111;"), Request(0x65, "111111;0;")}));
    EXPECT_TRUE(boxes.Empty());
}

// Trace: the 45-character line goes out cut to its first 39 characters, "a;b;c" goes out as "abc",
// the empty line as an empty field ("482917;;"), then "end"; each memo line is its own 0x61
// request between the opening and the closing.
TEST_F(ServiceWindowTest, NonFiscalReceiptPrintsEveryLineCutAndWithoutSeparators) {
    Form8->Show();
    Form8->Edit1->SetText(QStringLiteral("482917"));
    const QString longLine = QStringLiteral("Строка из сорока пяти символов: 123456789ABCD");
    // Makes sure the literal really has 45 characters, so the cut to 39 is actually exercised.
    ASSERT_EQ(longLine.size(), 45);
    Form8->Memo1->SetText(longLine + QStringLiteral("\na;b;c\n\nend"));
    Form8->Button2->Click();
    EXPECT_EQ(Sent(), std::vector<Request>({
                          Request(0x60, "482917;"),
                          Request(0x61, QStringLiteral("482917;") + longLine.left(39) + QStringLiteral(";")),
                          Request(0x61, "482917;abc;"),
                          Request(0x61, "482917;;"),
                          Request(0x61, "482917;end;"),
                          Request(0x65, "482917;0;"),
                      }));
}

// The first 0x61 succeeds and the second fails, so "three" and the closing 0x65 are never sent and
// the document is left open.
TEST_F(ServiceWindowTest, NonFiscalReceiptStopsAtAFailedLineLeavingTheDocumentOpen) {
    Form8->Show();
    Form8->Edit1->SetText(QStringLiteral("482917"));
    Form8->Memo1->SetText(QStringLiteral("one\ntwo\nthree"));
    fake->ReplyOnce(0x61, "0000");
    fake->ReplyOnce(0x61, WrongPasswordCode);
    boxes.Expect(WrongPasswordText);
    Form8->Button2->Click();
    EXPECT_EQ(Sent(), std::vector<Request>(
                          {Request(0x60, "482917;"), Request(0x61, "482917;one;"), Request(0x61, "482917;two;")}));
}

// Silence on the opening stops after one request, and the box shows TimeoutText with no title; a
// failed closing comes after the opening and the one line, making three requests, and again the
// box shows only the failure text.
TEST_F(ServiceWindowTest, NonFiscalReceiptFailuresShowTheDecoderTextAlone) {
    Form8->Show();
    Form8->Memo1->SetText(QStringLiteral("one"));
    fake->AddFault(Fault::Silence());
    boxes.Expect(TimeoutText);
    Form8->Button2->Click();
    EXPECT_EQ(Sent().size(), 1u);

    ClearSent();
    fake->ReplyOnce(0x65, WrongPasswordCode);
    boxes.Expect(WrongPasswordText);
    Form8->Button2->Click();
    EXPECT_EQ(Sent().size(), 3u);
}

// A line with a character that cannot be sent is reported by its number ("Строка 2") before
// anything goes out, not even the opening; a semicolon in Edit1 is refused the same way.
TEST_F(ServiceWindowTest, NonFiscalReceiptLinesThatCannotGoOutOpenNoDocument) {
    Form8->Show();
    Form8->Edit1->SetText(QStringLiteral("482917"));
    Form8->Memo1->SetText(QStringLiteral("fine\nnot \u4E2D fine"));
    boxes.ExpectContaining(QStringLiteral("Строка 2"));
    Form8->Button2->Click();
    Form8->Memo1->SetText(QStringLiteral("fine"));
    Form8->Edit1->SetText(QStringLiteral("48;2917"));
    boxes.ExpectContaining(QStringLiteral("Команда не отправлена"));
    Form8->Button2->Click();
    EXPECT_TRUE(Sent().empty());
}

// A letter, a Cyrillic letter and a digit raise no message; each typed semicolon raises one,
// titled "Ввод текста", and stays in the memo, because separators are only removed when the lines
// are sent.
TEST_F(ServiceWindowTest, NonFiscalReceiptWarnsOncePerTypedSeparatorAndKeepsIt) {
    Form8->Show();
    Form8->Memo1->Clear();
    Form8->Memo1->setFocus();
    Type(QStringLiteral("aЖ1"));
    EXPECT_TRUE(boxes.Empty());
    boxes.Expect(SemicolonWarning);
    Type(QStringLiteral(";"));
    boxes.Expect(SemicolonWarning);
    Type(QStringLiteral("b;"));
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().Title, QStringLiteral("Ввод текста"));
    EXPECT_EQ(Form8->Memo1->Text(), QStringLiteral("aЖ1;b;"));
    EXPECT_TRUE(Sent().empty());
}
