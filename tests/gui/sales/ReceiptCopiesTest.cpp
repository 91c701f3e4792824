// Receipt copies: the search by dates and the print by numbers.
#include <QTest>
#include <vector>

#include "gui/sales/ServiceWindowFixture.h"
#include "sales/Unit41.h"

namespace {

// Title of the messages for failure replies; a timeout shows OwnTimeout alone, without this title.
const QString CopyTitle = QStringLiteral("Печать копии чека :\n  ");
const QString OwnTimeout = QStringLiteral("Ошибка! Таймаут устройства!");

// Dates are sent as ddMMyy ("170614", "180614") and times as typed; CheckBox1 becomes the last
// field, 1 or 0.
void PrepareSearch(bool print) {
    Form41->DateTimePicker1->SetDate(QDate(2014, 6, 17));
    Form41->DateTimePicker2->SetDate(QDate(2014, 6, 18));
    Form41->Edit3->SetText(QStringLiteral("0930"));
    Form41->Edit4->SetText(QStringLiteral("1745"));
    Form41->CheckBox1->SetChecked(print);
}

}  // namespace

TEST_F(ServiceWindowTest, ReceiptCopySearchSendsDatesTimesAndTheFlagAndShowsTheNumbers) {
    Form41->Show();
    for (bool print : {true, false}) {
        ClearSent();
        PrepareSearch(print);
        Form41->Edit5->SetText(QStringLiteral("old"));
        // Reply fields "12" and "15" go to Label3 and Label4, and the reply code to Edit5.
        fake->ReplyOnce(0xEE, "0000", {"12", "15"});
        Form41->Button1->Click();
        EXPECT_EQ(Sent(), std::vector<Request>({Request(0xEE, print ? "482917;170614;0930;180614;1745;1;"
                                                                    : "482917;170614;0930;180614;1745;0;")}));
        EXPECT_EQ(Form41->Label3->Caption(), QStringLiteral("12"));
        EXPECT_EQ(Form41->Label4->Caption(), QStringLiteral("15"));
        EXPECT_EQ(Form41->Edit5->Text(), QStringLiteral("0000"));
    }
}

TEST_F(ServiceWindowTest, ReceiptCopyWithoutAReplyKeepsTheErrorCode) {
    Form41->Show();
    PrepareSearch(false);
    Form41->Edit5->SetText(QStringLiteral("0000"));
    Form41->Label3->SetCaption(QStringLiteral("3"));
    // Silence leaves Edit5 and the labels as they were, so the earlier "0000" stays.
    fake->AddFault(Fault::Silence());
    boxes.Expect(OwnTimeout);
    Form41->Button1->Click();
    EXPECT_EQ(Form41->Edit5->Text(), QStringLiteral("0000"));
    EXPECT_EQ(Form41->Label3->Caption(), QStringLiteral("3"));

    // Printing by numbers also keeps Edit5 when there is no reply.
    Form41->Edit1->SetText(QStringLiteral("3"));
    Form41->Edit2->SetText(QStringLiteral("5"));
    fake->AddFault(Fault::Silence());
    boxes.Expect(OwnTimeout);
    Form41->Button3->Click();
    EXPECT_EQ(Form41->Edit5->Text(), QStringLiteral("0000"));
}

TEST_F(ServiceWindowTest, ReceiptCopyFailuresShowTheTitleAndKeepTheNumbers) {
    Form41->Show();
    PrepareSearch(false);
    Form41->Label3->SetCaption(QStringLiteral("3"));
    Form41->Label4->SetCaption(QStringLiteral("4"));
    // A failure reply writes its code to Edit5 but leaves both found numbers in the labels.
    fake->ReplyOnce(0xEE, WrongPasswordCode);
    boxes.Expect(CopyTitle + WrongPasswordText);
    Form41->Button1->Click();
    EXPECT_EQ(Form41->Edit5->Text(), QStringLiteral("0006"));
    EXPECT_EQ(Form41->Label3->Caption(), QStringLiteral("3"));
    EXPECT_EQ(Form41->Label4->Caption(), QStringLiteral("4"));
}

TEST_F(ServiceWindowTest, ReceiptCopyPrintByNumbersSendsBothNumbers) {
    Form41->Show();
    Form41->Edit1->SetText(QStringLiteral("3"));
    Form41->Edit2->SetText(QStringLiteral("5"));
    Form41->Edit5->SetText(QStringLiteral("old"));
    // Edit1 and Edit2 go out as the two fields of one 0xEB request.
    Form41->Button3->Click();
    EXPECT_EQ(Sent(), std::vector<Request>({Request(0xEB, "482917;3;5;")}));
    EXPECT_EQ(Form41->Edit5->Text(), QStringLiteral("0000"));
    fake->ReplyOnce(0xEB, WrongPasswordCode);
    boxes.Expect(CopyTitle + WrongPasswordText);
    Form41->Button3->Click();
    EXPECT_EQ(Form41->Edit5->Text(), QStringLiteral("0006"));
}

TEST_F(ServiceWindowTest, ReceiptCopyLabelsCopyTheFoundNumbers) {
    Form41->Show();
    Form41->Label3->SetCaption(QStringLiteral("12"));
    Form41->Label4->SetCaption(QStringLiteral("15"));
    Form41->Edit1->SetText(QStringLiteral("1"));
    Form41->Edit2->SetText(QStringLiteral("1"));
    // A single click copies Label3 to Edit1 and Label4 to Edit2; a double click on Label3 fills
    // both edits, while one on Label4 fills only Edit2.
    QTest::mouseClick(Form41->Label3, Qt::LeftButton);
    EXPECT_EQ(Form41->Edit1->Text(), QStringLiteral("12"));
    EXPECT_EQ(Form41->Edit2->Text(), QStringLiteral("1"));
    QTest::mouseClick(Form41->Label4, Qt::LeftButton);
    EXPECT_EQ(Form41->Edit2->Text(), QStringLiteral("15"));
    QTest::mouseDClick(Form41->Label3, Qt::LeftButton);
    EXPECT_EQ(Form41->Edit1->Text(), QStringLiteral("12"));
    EXPECT_EQ(Form41->Edit2->Text(), QStringLiteral("12"));
    QTest::mouseDClick(Form41->Label4, Qt::LeftButton);
    EXPECT_EQ(Form41->Edit2->Text(), QStringLiteral("15"));

    Form41->Label4->SetCaption(QString());
    QTest::mouseClick(Form41->Label4, Qt::LeftButton);
    EXPECT_EQ(Form41->Edit2->Text(), QStringLiteral("15"));  // an empty caption copies nothing
    EXPECT_TRUE(Sent().empty());
}

// Thirteen spaces are copied unchanged, and it is the conversion at Button3 that refuses them
// before anything is sent.
TEST_F(ServiceWindowTest, ReceiptCopyBlankLabelCopiedIsRefusedByTheConversion) {
    Form41->Show();
    Form41->Label3->SetCaption(QString(13, QLatin1Char(' ')));
    Form41->Edit1->SetText(QStringLiteral("1"));
    QTest::mouseClick(Form41->Label3, Qt::LeftButton);
    EXPECT_EQ(Form41->Edit1->Text(), QString(13, QLatin1Char(' ')));
    boxes.ExpectContaining(QStringLiteral("is not a valid"));
    Form41->Button3->Click();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ServiceWindowTest, ReceiptCopyTimesWithASeparatorAreRefused) {
    Form41->Show();
    PrepareSearch(false);
    // A separator inside a time is refused before the request goes out.
    Form41->Edit4->SetText(QStringLiteral("17;45"));
    boxes.ExpectContaining(QStringLiteral("Команда не отправлена"));
    Form41->Button1->Click();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ServiceWindowTest, ReceiptCopyDatesReturnToTodayAtEveryActivation) {
    Form41->Show();
    // The first Show already gives 17 June 2014 from the clock; each later Show sets both dates to
    // the clock's current day, while the time edits keep their text.
    EXPECT_EQ(Form41->DateTimePicker1->Date(), QDate(2014, 6, 17));
    Form41->DateTimePicker1->SetDate(QDate(2013, 1, 1));
    Form41->DateTimePicker2->SetDate(QDate(2013, 1, 2));
    Form41->Edit3->SetText(QStringLiteral("0800"));
    Form41->Hide();
    clock.SetNow(QDateTime(QDate(2014, 6, 21), QTime(9, 0)));
    Form41->Show();
    EXPECT_EQ(Form41->DateTimePicker1->Date(), QDate(2014, 6, 21));
    EXPECT_EQ(Form41->DateTimePicker2->Date(), QDate(2014, 6, 21));
    EXPECT_EQ(Form41->Edit3->Text(), QStringLiteral("0800"));
}
