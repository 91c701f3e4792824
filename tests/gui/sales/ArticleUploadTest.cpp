// The article window: loading an article file into the list and uploading the list with 24h.
#include <QMetaObject>
#include <QTimer>
#include <functional>
#include <vector>

#include "app/Unit1.h"
#include "fakedevice/FakeRegistrar.h"
#include "gui/sales/SalesLinkFixture.h"
#include "sales/ArticleUpload.h"
#include "sales/Unit20.h"
#include "state/Unit2.h"

using fakedevice::Fault;
using fakedevice::Request;
using fakedevice::WireText;

namespace {

// Done is the box for an upload in which every line was confirmed. Timeout opens the status text
// whenever some line got no answer.
const QString Done = QStringLiteral("Завершено");
const QString Timeout = QStringLiteral("Ошибка! Таймаут устройства! ");

// Drives Form20 through its buttons: Button1 loads a file through the dialog, Button2 uploads,
// Button3 clears the list and Button4 closes the window.
class ArticleUploadTest : public SalesLinkTest {
protected:
    // Loads the bytes as an article file through the window's own dialog.
    void Load(const QByteArray& bytes) {
        // The dialog stub is told to pick the written file, so Button1 loads it as if it had been
        // chosen by hand.
        files.Choose(WriteFile(QStringLiteral("goods.art"), bytes));
        Form20->Button1->Click();
    }
    void Upload() { Form20->Button2->Click(); }
    // Fills the list with count well-formed lines numbered from 1, so failures can be checked by
    // line number.
    void SetLines(int count) {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines.append(QStringLiteral("%1;Item %1;1.00;1;1;").arg(i));
        Form20->Memo1->Lines->Assign(lines);
    }
};

// A file's bytes and the request texts it must produce, each including the leading field.
struct FileCase {
    const char* Name;
    QByteArray Bytes;
    std::vector<const char*> Sent;
};

TEST_F(ArticleUploadTest, EveryLineOfTheFileGoesOutAsOneArticleCommand) {
    // CR LF and LF both split lines. An empty middle line is still sent, as the leading field
    // alone. A missing final line end loses nothing. Percent signs pass unchanged. An empty file
    // gives no line and no request.
    const std::vector<FileCase> cases = {
        {"CR LF", "1;A;1.00;1;1;\r\n2;B;2.00;2;1;\r\n", {"482917;1;A;1.00;1;1;", "482917;2;B;2.00;2;1;"}},
        {"LF only", "1;A;1.00;1;1;\n2;B;2.00;2;1;\n", {"482917;1;A;1.00;1;1;", "482917;2;B;2.00;2;1;"}},
        {"empty middle line", "1;A;\r\n\r\n2;B;\r\n", {"482917;1;A;", "482917;", "482917;2;B;"}},
        {"no final line end", "1;A;\n2;B;", {"482917;1;A;", "482917;2;B;"}},
        {"Cyrillic", WireText("25;Хлеб;12.50;1;1;\r\n").Bytes(), {"482917;25;Хлеб;12.50;1;1;"}},
        {"percent", "3;100% juice %s %d;5.00;1;1;\n", {"482917;3;100% juice %s %d;5.00;1;1;"}},
        {"one empty line", "\r\n", {"482917;"}},
        {"empty file", "", {}},
    };
    Form20->Show();
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // ClearRecord empties the fake's request log, so each case compares only its own requests.
        fake->ClearRecord();
        Load(c.Bytes);
        // Label3 shows the full path of the loaded file.
        EXPECT_EQ(Form20->Label3->Caption(), FilePath(QStringLiteral("goods.art")));
        EXPECT_EQ(Form20->Memo1->Lines->Count(), static_cast<int>(c.Sent.size()));
        boxes.Expect(Done);
        Upload();
        std::vector<Request> expected;
        for (const char* text : c.Sent)
            expected.emplace_back(0x24, WireText(text));
        EXPECT_EQ(Requests(), expected);
        // The progress bar's maximum is the line count and it ends full. The status bar stays
        // empty when every line is confirmed.
        EXPECT_EQ(Form20->ProgressBar1->Max(), static_cast<int>(c.Sent.size()));
        EXPECT_EQ(Form20->ProgressBar1->Position(), static_cast<int>(c.Sent.size()));
        EXPECT_EQ(Form20->StatusBar1->SimpleText(), QString());
    }
}

TEST_F(ArticleUploadTest, TheDialogAsksForArticleFiles) {
    Form20->Show();
    // The dialog is cancelled, so only the settings the window passed to it are checked, and no
    // file name appears.
    files.Cancel();
    Form20->Button1->Click();
    ASSERT_EQ(files.Count(), 1);
    EXPECT_EQ(files.Last().Filter, QStringLiteral("Product filse -  ART|*.ART|AllFiles (*.*)|*.*"));
    EXPECT_EQ(files.Last().DefaultExt, QStringLiteral("ART"));
    EXPECT_EQ(files.Last().FileName, QStringLiteral("*.art"));
    EXPECT_EQ(Form20->Label3->Caption(), QString());
}

TEST_F(ArticleUploadTest, AFileThatCannotBeReadChangesNeitherTheListNorItsName) {
    Form20->Show();
    Load("1;A;\r\n");
    const QString loaded = Form20->Label3->Caption();
    const QString missing = FilePath(QStringLiteral("missing.art"));
    // A path that does not exist: the box names it, and both the list and Label3 keep the earlier
    // load.
    files.Choose(missing);
    boxes.ExpectContaining(missing);
    Form20->Button1->Click();
    EXPECT_EQ(Form20->Label3->Caption(), loaded);
    EXPECT_EQ(Form20->Memo1->Lines->ToStringList(), QStringList{QStringLiteral("1;A;")});
}

TEST_F(ArticleUploadTest, ClearEmptiesTheListButKeepsTheFileName) {
    Form20->Show();
    Load("1;A;\r\n");
    // Button3 empties the list but leaves Label3 as it was.
    Form20->Button3->Click();
    EXPECT_EQ(Form20->Memo1->Lines->Count(), 0);
    EXPECT_FALSE(Form20->Label3->Caption().isEmpty());
}

TEST_F(ArticleUploadTest, ALineTooLongOrNotDeviceTextIsSkippedAndNamed) {
    Form20->Show();
    // "482917;" and 212 more bytes make 219, the most a frame carries.
    const QString fits = QString(212, QLatin1Char('x'));
    const QString tooLong = QString(213, QLatin1Char('y'));
    Form20->Memo1->Lines->Assign({QStringLiteral("1;A;"), tooLong, fits, QStringLiteral("2;Ω;")});
    boxes.Expect(
        QStringLiteral("Загрузка завершена с ошибками: подтверждено строк 2 из 4.\nНе отправлено: 2.\n"
                       "Не отправлены строки 2, 4: длина больше 219 байт или недопустимые символы."));
    Upload();
    EXPECT_EQ(Requests(), (std::vector<Request>{{0x24, "482917;1;A;"}, {0x24, WireText("482917;" + fits)}}));
    const QString status = Form20->StatusBar1->SimpleText();
    EXPECT_TRUE(status.contains(QStringLiteral("2, 4"))) << status.toStdString();
    EXPECT_EQ(Form20->ProgressBar1->Position(), 4);

    fake->ClearRecord();
    // With a single skipped line, the box gives that line's own reason. The status names it
    // without the timeout prefix, because no answer was missing.
    Form20->Memo1->Lines->Assign({tooLong, QStringLiteral("3;C;")});
    boxes.Expect(
        QStringLiteral("Загрузка завершена с ошибками: подтверждено строк 1 из 2.\nНе отправлено: 1.\n"
                       "Строка 1 не отправлена: длина больше 219 байт."));
    Upload();
    EXPECT_EQ(Requests(), (std::vector<Request>{{0x24, "482917;3;C;"}}));
    EXPECT_EQ(Form20->StatusBar1->SimpleText(), QStringLiteral("Не подтверждена строка 1. "));
}

TEST_F(ArticleUploadTest, APasswordWithASeparatorIsRefusedBeforeAnythingIsSent) {
    Form20->Show();
    SetLines(2);
    // A semicolon in the password would add a field, so the upload stops before any line is sent.
    Form20->Edit1->SetText(QStringLiteral("48;2917"));
    boxes.ExpectContaining(QStringLiteral("Пароль"));
    Upload();
    EXPECT_EQ(fake->RequestCount(), 0);
}

TEST_F(ArticleUploadTest, AnEmptyListSendsNothingAndEnds) {
    Form20->Show();
    // An empty list still ends with the completion box, and the progress bar ranges from 0 to 0.
    boxes.Expect(Done);
    Upload();
    EXPECT_EQ(fake->RequestCount(), 0);
    EXPECT_EQ(Form20->ProgressBar1->Min(), 0);
    EXPECT_EQ(Form20->ProgressBar1->Max(), 0);
}

TEST_F(ArticleUploadTest, AMissingReplyIsShownAndTheUploadGoesOn) {
    Form20->Show();
    SetLines(4);
    fake->Script({Fault::Silence(), Fault::Silence(), Fault::Error("0000")});
    boxes.Expect(QStringLiteral("Загрузка завершена с ошибками: подтверждено строк 2 из 4.\nБез ответа: 2."));
    Upload();
    EXPECT_EQ(fake->RequestCount(), 4);
    EXPECT_EQ(Form20->StatusBar1->SimpleText(), Timeout + QStringLiteral("Не подтверждены строки: 1, 2. "));
    EXPECT_NE(Form2->LastReply, nullptr);
}

TEST_F(ArticleUploadTest, ThreeMissingRepliesInARowEndTheUpload) {
    Form20->Show();
    SetLines(8);
    // Two answers, then a registrar that has fallen silent.
    fake->Script({Fault::Error("0000"), Fault::Error("0000")});
    fake->AddFault(Fault::Silence(), 10);
    boxes.Expect(
        QStringLiteral("Загрузка прервана: регистратор не отвечает. Подтверждено строк 2 из 8.\nБез ответа: 3.\n"
                       "Не обработано: 3."));
    Upload();
    EXPECT_EQ(fake->RequestCount(), 5);
    EXPECT_EQ(Form20->StatusBar1->SimpleText(),
              Timeout + QStringLiteral("Не подтверждены строки: 3, 4, 5. Загрузка прервана: отправлено строк 5 из 8."));
    EXPECT_EQ(Form20->ProgressBar1->Position(), 5);
    EXPECT_TRUE(Form20->Button2->Enabled());
}

TEST_F(ArticleUploadTest, ClosingTheWindowEndsTheUploadBetweenLines) {
    Form20->Show();
    SetLines(6);
    // Each reply comes after a pause, so the window's events are handled between lines.
    fake->AddFault(Fault::Split(15), 6);
    bool buttonsDisabled = false;
    // Runs at the first round of events between lines.
    QTimer::singleShot(0, Form20, [&] {
        buttonsDisabled = !Form20->Button1->Enabled() && !Form20->Button2->Enabled() && !Form20->Button3->Enabled();
        Form20->Button4->Click();
    });
    Upload();
    EXPECT_TRUE(buttonsDisabled);
    EXPECT_FALSE(Form20->Visible());
    const int sent = fake->RequestCount();
    // The exact count depends on when events are handled, so only its range is checked. The status
    // reports how many lines were sent, and closing raises no box.
    EXPECT_GE(sent, 1);
    EXPECT_LT(sent, 6);
    EXPECT_EQ(Form20->StatusBar1->SimpleText(),
              QStringLiteral("Загрузка прервана: отправлено строк %1 из 6.").arg(sent));
    EXPECT_TRUE(Form20->Button2->Enabled());
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(ArticleUploadTest, TheStatusNamesTheFirstTenUnconfirmedLines) {
    Form20->Show();
    SetLines(14);
    // Every line is answered with code "0102", so all 14 are rejected. The status names only the
    // first ten and ends with "...", and the tooltip holds the same text.
    fake->Reply(0x24, "0102");
    boxes.Expect(
        QStringLiteral("Загрузка завершена с ошибками: подтверждено строк 0 из 14.\nОтклонено регистратором: 14."));
    Upload();
    EXPECT_EQ(Form20->StatusBar1->SimpleText(),
              QStringLiteral("Не подтверждены строки: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, ... "));
    EXPECT_EQ(Form20->StatusBar1->toolTip(), Form20->StatusBar1->SimpleText());
}

TEST_F(ArticleUploadTest, HandTypedLinesGoOutLikeLoadedOnes) {
    Form20->Show();
    // Text typed into the memo is one line like a loaded one. The password in Edit1 replaces the
    // leading field.
    Form20->Memo1->SetText(QStringLiteral("7;Typed;3.00;1;1;"));
    Form20->Edit1->SetText(QStringLiteral("000000"));
    boxes.Expect(Done);
    Upload();
    EXPECT_EQ(Requests(), (std::vector<Request>{{0x24, "000000;7;Typed;3.00;1;1;"}}));
}

// Opened as the menu opens it: modally, the action running while the window is shown.
using ArticleUploadModalTest = ArticleUploadTest;

struct OutcomeCase {
    const char* Name;
    std::function<void(fakedevice::FakeRegistrar&)> Arrange;  // before the upload of three lines
    QByteArray Line2;                                         // the second line as the file holds it
    QString Message;
    QString Status;
    std::vector<int> ArrivedLines;  // lines the registrar received
};

// Every case on the same window, one after the other: each upload's status speaks of its own lines only.
TEST_F(ArticleUploadModalTest, OnlyAnUploadWhoseEveryLineWasConfirmedEndsInCompletion) {
    const QString withErrors = QStringLiteral("Загрузка завершена с ошибками: подтверждено строк 2 из 3.\n");
    const QString notConfirmed = QStringLiteral("Не подтверждена строка 2. ");
    const std::vector<OutcomeCase> cases = {
        {"all confirmed", [](auto&) {}, "2;B;", Done, QString(), {1, 2, 3}},
        {"error code",
         [](auto& f) { f.FaultOnRequest(2, Fault::Error("0102")); },
         "2;B;",
         withErrors + QStringLiteral("Отклонено регистратором: 1."),
         notConfirmed,
         {1, 2, 3}},
        {"NAK",
         [](auto& f) { f.FaultOnRequest(2, Fault::Nak()); },
         "2;B;",
         withErrors + QStringLiteral("Отклонено регистратором: 1."),
         notConfirmed,
         {1, 2, 3}},
        {"unanswered",
         [](auto& f) { f.FaultOnRequest(2, Fault::Silence()); },
         "2;B;",
         withErrors + QStringLiteral("Без ответа: 1."),
         Timeout + notConfirmed,
         {1, 2, 3}},
        // The link drops after line 1 is answered: the exchange of line 2 finds it dead and reconnects.
        {"line swallowed by a dropped link",
         [](auto& f) { f.FaultOnRequest(1, Fault::CloseAfter()); },
         "2;B;",
         withErrors + QStringLiteral("Не отправлено: 1."),
         notConfirmed,
         {1, 3}},
        {"byte 98h refused before sending",
         [](auto&) {},
         "2;B\x98;",
         withErrors + QStringLiteral(
                          "Не отправлено: 1.\nСтрока 2 не отправлена: символ, которого нет в кодировке Windows-1251."),
         notConfirmed,
         {1, 3}},
    };
    // ShowModalAnd runs the body while the window is open modally.
    ShowModalAnd(*Form20, [&] {
        for (const OutcomeCase& c : cases) {
            SCOPED_TRACE(c.Name);
            fake->ClearRecord();
            Load("1;A;\r\n" + c.Line2 + "\r\n3;C;\r\n");
            c.Arrange(*fake);
            boxes.Expect(c.Message);
            Upload();
            std::vector<Request> arrived;
            for (int line : c.ArrivedLines)
                arrived.emplace_back(0x24, WireText(Form20->Memo1->Lines->Strings(line - 1).prepend("482917;")));
            EXPECT_EQ(Requests(), arrived);
            EXPECT_EQ(Form20->StatusBar1->SimpleText(), c.Status);
            EXPECT_EQ(Form20->ProgressBar1->Position(), 3);
            // Every arranged fault must be used up, so none is left over to leak into the next
            // case.
            EXPECT_EQ(fake->PendingFaults(), 0);
        }
    });
}

// One way of closing the window during an upload: the Выход button or the window's own close.
struct CloseWay {
    const char* Name;
    std::function<void()> Close;
};

TEST_F(ArticleUploadModalTest, ClosingStopsTheUploadAfterTheLineInFlight) {
    const std::vector<CloseWay> ways = {
        {"Выход", [] { Form20->Button4->Click(); }},
        {"close box", [] { Form20->close(); }},
    };
    for (const CloseWay& way : ways) {
        SCOPED_TRACE(way.Name);
        fake->ClearRecord();
        // Forty lines leave many lines after the close, so any line sent after the stop would show
        // up in the count.
        SetLines(40);
        // The engineer closes the window while line 8 is on its way; its reply takes longer than the pause
        // between two rounds of events, so the close is seen right after line 8.
        fake->FaultOnRequest(8, Fault::Split(UploadEventIntervalMs + 20));
        OnRequest(8, way.Close);
        ShowModalAnd(*Form20, [&] {
            Upload();
            EXPECT_TRUE(Form20->Button2->Enabled());
        });
        // Exactly eight requests: the line in flight finishes and no later line is sent. The
        // status says so, and no box is raised.
        EXPECT_EQ(fake->RequestCount(), 8);
        EXPECT_EQ(Form20->StatusBar1->SimpleText(), QStringLiteral("Загрузка прервана: отправлено строк 8 из 40."));
        EXPECT_TRUE(boxes.Empty());
    }
}

}  // namespace
