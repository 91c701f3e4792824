// Checks of typed values before sending, outcomes by the window's own texts, and parameter-text dates.
#include <cstring>

#include "device/DeviceReply.h"
#include "platform/Clock.h"
#include "platform/Cp1251.h"
#include "state/WindowChecks.h"
#include "support/GuiTest.h"

namespace {

class WindowChecksTest : public GuiTest {};

TEST(WindowChecks, SingleFieldFaults) {
    struct Case {
        QString Text;
        ValueFault Single;
        ValueFault Free;
    };
    const Case cases[] = {
        {"", ValueFault::None, ValueFault::None},
        {"Кассир 1", ValueFault::None, ValueFault::None},
        {"12;34", ValueFault::Separator, ValueFault::None},
        {QString("a") + QChar(0x1F), ValueFault::ControlChar, ValueFault::ControlChar},
        {"a\nb", ValueFault::ControlChar, ValueFault::ControlChar},
        {QString::fromUtf8("日本"), ValueFault::NotCp1251, ValueFault::NotCp1251},
        // Byte 98h as a code page 1251 file brings it: it has no character of its own.
        {FromCp1251("Хлеб\x98"), ValueFault::NotCp1251, ValueFault::NotCp1251},
        {QString("a") + QChar(0x0098) + QString("b;c"), ValueFault::NotCp1251, ValueFault::NotCp1251},
        {FromCp1251("\x88\x99\xB9"), ValueFault::None, ValueFault::None},  // the bytes around it are text
        {QString(219, 'x'), ValueFault::None, ValueFault::None},
        {QString(220, 'x'), ValueFault::TooLong, ValueFault::TooLong},
        {QString(220, QChar(0x0416)), ValueFault::TooLong, ValueFault::TooLong},  // one byte a letter
    };
    for (const Case& c : cases) {
        // The text is streamed after each check so a failing case names its value; the two
        // functions differ only in the Separator row, where a free text may hold the semicolon a
        // single field refuses.
        EXPECT_EQ(SingleFieldFault(c.Text), c.Single) << c.Text.toStdString();
        EXPECT_EQ(FreeTextFault(c.Text), c.Free) << c.Text.toStdString();
    }
}

TEST_F(WindowChecksTest, TheFirstRefusedValueIsNamedAndTheRestNotLookedAt) {
    boxes.Expect(RefusalMessage("Пароль", ValueFault::Separator));
    // The first refusal ends the check, so only the Пароль box is expected and the tab in Имя is
    // never reported.
    EXPECT_FALSE(CheckTypedFields({{"Номер", "12"}, {"Пароль", "48;2917"}, {"Имя", "a\tb"}}));
    EXPECT_TRUE(RefusalMessage("Пароль", ValueFault::Separator).startsWith("Поле \"Пароль\": "));
    EXPECT_TRUE(CheckTypedFields({{"Номер", "12"}, {"Имя", "Иван"}}));
    // A free text passes with semicolons in it, so no box is shown here.
    EXPECT_TRUE(CheckTypedTexts({{"Команда", "482917;1;"}}));
    // One box in all: the two passing checks showed nothing.
    EXPECT_EQ(boxes.Count(), 1);
}

DeviceReply Reply(const char* code, uint32_t flags = 0) {
    DeviceReply reply;
    // At most one character less than the field's size is copied, so a long code never takes the
    // whole field.
    std::strncpy(reply.ErrorCode, code, sizeof reply.ErrorCode - 1);
    reply.StatusFlags = flags;
    return reply;
}

TEST_F(WindowChecksTest, OutcomesShowTheWindowsOwnTexts) {
    const DeviceReply ok = Reply("0000");
    const DeviceReply failed = Reply("0101");
    const DeviceReply missing = Reply("", NoReply);
    const DeviceReply corrupt = Reply("0000", ChecksumMismatch);
    const DeviceReply nak = Reply("", NakReceived);
    // A null reply and a reply flagged NoReply both count as missing.
    EXPECT_EQ(OutcomeOf(nullptr), ReplyOutcome::Missing);
    EXPECT_EQ(OutcomeOf(&missing), ReplyOutcome::Missing);
    EXPECT_EQ(OutcomeOf(&ok), ReplyOutcome::Success);
    EXPECT_EQ(OutcomeOf(&failed), ReplyOutcome::Failed);
    // A checksum mismatch makes the reply failed even though its code reads 0000, and so does a
    // NAK.
    EXPECT_EQ(OutcomeOf(&corrupt), ReplyOutcome::Failed);
    EXPECT_EQ(OutcomeOf(&nak), ReplyOutcome::Failed);

    boxes.Expect("Таймаут");
    EXPECT_EQ(ShowOutcome(&missing, "Таймаут", "Успешно!", "Ошибка"), ReplyOutcome::Missing);
    boxes.Expect("Успешно!");
    EXPECT_EQ(ShowOutcome(&ok, "Таймаут", "Успешно!", "Ошибка"), ReplyOutcome::Success);
    // An empty success text means no box is shown, yet the outcome is still Success.
    EXPECT_EQ(ShowOutcome(&ok, "Таймаут", "", "Ошибка"), ReplyOutcome::Success);  // nothing shown
    boxes.Expect("Ошибка");
    EXPECT_EQ(ShowOutcome(&failed, "Таймаут", "Успешно!", "Ошибка"), ReplyOutcome::Failed);

    boxes.Expect("Таймаут устройства! Ошибка!");
    // A missing reply is reported with the timeout text and gives true; a good reply reports
    // nothing and gives false.
    EXPECT_TRUE(ReportFailureText(&missing));
    EXPECT_FALSE(ReportFailureText(&ok));
    // Four boxes: three from ShowOutcome and one from ReportFailureText.
    EXPECT_EQ(boxes.Count(), 4);
}

TEST(WindowChecks, DatesAndTimes) {
    EXPECT_EQ(DateDDMMYY(QDate(2024, 3, 5)), "050324");
    EXPECT_EQ(TimeHHMM(QTime(7, 4)), "0704");
    LocalTime t;
    t.Year = 2009;
    t.Month = 12;
    t.Day = 1;
    t.Hour = 23;
    t.Minute = 0;
    EXPECT_EQ(DateDDMMYY(t), "011209");
    EXPECT_EQ(TimeHHMM(t), "2300");
    // A two-digit year is read into the 2000s, so 99 gives 2099.
    EXPECT_EQ(DateFromDDMMYY("311299"), QDate(2099, 12, 31));
    EXPECT_FALSE(DateFromDDMMYY("3112").isValid());
    EXPECT_FALSE(DateFromDDMMYY("31a299").isValid());
    // 31 February is no date, so digit checks alone do not make a valid result.
    EXPECT_FALSE(DateFromDDMMYY("310299").isValid());
}

}  // namespace
