// Judging a reply and reporting a failed step, as every window does it.
#include <cstring>

#include "device/DeviceReply.h"
#include "state/ReplyJudge.h"
#include "support/GuiTest.h"

namespace {

class ReplyJudgeTest : public GuiTest {};

// Copies at most sizeof ErrorCode minus one bytes, so the last byte of ErrorCode is never written
// by the copy.
DeviceReply ReplyWithCode(const char* code) {
    DeviceReply reply;
    std::strncpy(reply.ErrorCode, code, sizeof reply.ErrorCode - 1);
    return reply;
}

// A "0000" code makes ReportFailure return false without any box.
TEST_F(ReplyJudgeTest, SuccessShowsNothing) {
    const DeviceReply reply = ReplyWithCode("0000");
    EXPECT_FALSE(ReportFailure(&reply, "Позиция десятичной точки"));
    EXPECT_TRUE(boxes.Empty());
}

// A null reply and a reply flagged NoReply both report the timeout, even when the code reads
// "0000".
TEST_F(ReplyJudgeTest, MissingRecordAndMissingReplyReportTheTimeOut) {
    boxes.Expect("Позиция десятичной точки:\n  Таймаут устройства! Ошибка!");
    EXPECT_TRUE(ReportFailure(nullptr, "Позиция десятичной точки"));

    DeviceReply reply = ReplyWithCode("0000");
    reply.StatusFlags = NoReply;
    boxes.Expect("Дата и время:\n  Таймаут устройства! Ошибка!");
    EXPECT_TRUE(ReportFailure(&reply, "Дата и время"));
}

// The box text is the title, a colon, a line break, two blanks and the text JudgeReplyRecord gives
// for the code.
TEST_F(ReplyJudgeTest, DeviceErrorShowsTitleColonLineBreakTwoBlanksAndTheText) {
    const DeviceReply reply = ReplyWithCode("0101");
    QString text;
    ASSERT_FALSE(JudgeReplyRecord(&reply, text));
    boxes.Expect("Пароли:\n  " + text);
    EXPECT_TRUE(ReportFailure(&reply, "Пароли"));
}

}  // namespace
