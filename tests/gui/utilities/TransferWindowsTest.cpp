// The fiscal memory, firmware and logo windows against the fake registrar.
#include <QFile>
#include <QImage>
#include <QMetaObject>
#include <QTest>
#include <QTimer>
#include <functional>

#include "device/DeviceErrors.h"
#include "state/ReplyJudge.h"
#include "state/WindowChecks.h"
#include "support/ConnectedTest.h"
#include "ui/Dialogs.h"
#include "utilities/Unit45.h"
#include "utilities/Unit6.h"
#include "utilities/Unit7.h"

using fakedevice::Fault;
using fakedevice::Request;

namespace {

// Byte i is i * 7 + 1 wrapped into a byte, so i = 37 gives 260, stored as 4; neighbouring bytes
// differ, so a block at the wrong offset fails the comparison.
QByteArray Counting(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + 1);
    return bytes;
}

// An unreadable file yields "<missing>", so an absent file never matches an expected content, not
// even the empty one.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The ASSERT ends only this helper, so the test continues even when the file could not be written.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Suffix each stopped transfer adds to its message, naming the kept ".part" file and the number of
// bytes in it.
QString PartLine(const QString& path, int size) {
    return QStringLiteral("\nПрочитанные данные остались в файле \"%1.part\" (%2 байт).").arg(path).arg(size);
}

// The window is shown with Edit3 = 482917, the field the refusal messages call "Пароль", and Edit7
// = 2, the repeat count per failing block.
class FiscalMemoryTest : public ConnectedTest {
protected:
    void SetUp() override {
        ConnectedTest::SetUp();
        Form7->Show();
        Form7->Edit3->SetText("482917");
        Form7->Edit7->SetText("2");
    }
    // Reads count bytes from start into the file, confirming the dialog and the question.
    void Read(const QString& start, const QString& count, const QString& outcome) {
        // The confirmation is answered IDOK, so the outcome box is the second one expected.
        Form7->Edit4->SetText(start);
        Form7->Edit5->SetText(count);
        files.Choose(FilePath("memory.bin"));
        boxes.Expect("Данные будут записаны в выбранный файл. Продолжать?", IDOK);
        boxes.Expect(outcome);
        Form7->Button3->Click();
    }
    // Same steps as Read, but reading the source file into flash memory with Button4.
    void Write(const QString& start, const QString& count, const QString& outcome) {
        Form7->Edit4->SetText(start);
        Form7->Edit5->SetText(count);
        files.Choose(FilePath("source.bin"));
        boxes.Expect("Данные будут записаны в флеш-память регистратора. Продолжать?", IDOK);
        boxes.Expect(outcome);
        Form7->Button4->Click();
    }
};

// Blocks of 50 start at 0, 50 and 100; the third block reaches 150, which Edit6 shows, but the
// file is cut to the 120 bytes asked for and no ".part" remains.
TEST_F(FiscalMemoryTest, ReadsWholeBlocksUntilTheCountAndKeepsOnlyTheCount) {
    fake->SetFlash(Counting(400));
    Read("0", "120", "Успешно. Чтение данных завершено.");
    const auto reads = RequestsWith(0xF1);
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0], Request(0xF1, "482917;0;"));
    EXPECT_EQ(reads[1], Request(0xF1, "482917;50;"));
    EXPECT_EQ(reads[2], Request(0xF1, "482917;100;"));
    EXPECT_EQ(ReadAll(FilePath("memory.bin")), Counting(120));
    EXPECT_FALSE(QFile::exists(FilePath("memory.bin.part")));
    EXPECT_EQ(Form7->Edit6->Text(), "150");
    EXPECT_EQ(Form7->Edit1->Text(), "0000");
    EXPECT_EQ(Form7->Edit2->Text(), "00 00 00 00 00 00");
    EXPECT_EQ(Form7->CGauge1->Progress(), 100);
}

// 80 bytes of flash give a full block of 50 and a short one of 30, and the short block ends the
// read.
TEST_F(FiscalMemoryTest, AShortBlockEndsTheMemory) {
    fake->SetFlash(Counting(80));
    Read("0", "1000", "Успешно. Чтение данных завершено.");
    EXPECT_EQ(RequestsWith(0xF1).size(), 2u);
    EXPECT_EQ(ReadAll(FilePath("memory.bin")), Counting(80));
}

// The second block is in lower case, which does not decode, so the read stops: the 50 good bytes
// stay in the ".part" file and the existing file keeps "old".
TEST_F(FiscalMemoryTest, BadDataStopsAndKeepsThePartFileBesideAnUntouchedFile) {
    WriteFile(FilePath("memory.bin"), "old");
    fake->SetFlash(Counting(400));
    fake->ReplyOnce(0xF1, "0000", {"50", Counting(50).toHex().toUpper()});
    fake->ReplyOnce(0xF1, "0000", {"50", "1f" + QByteArray(98, '0')});
    Read("0", "120",
         "Информация переданная регистратором неверна. Чтение данных остановлено." +
             PartLine(FilePath("memory.bin"), 50));
    EXPECT_EQ(ReadAll(FilePath("memory.bin")), "old");
    EXPECT_EQ(ReadAll(FilePath("memory.bin.part")), Counting(50));
}

// A reply with only the length field counts as bad data, with an empty ".part" file.
TEST_F(FiscalMemoryTest, AReplyWithoutItsFieldsIsBadDataNotARead) {
    fake->ReplyOnce(0xF1, "0000", {"50"});
    Read("0", "10",
         "Информация переданная регистратором неверна. Чтение данных остановлено." +
             PartLine(FilePath("memory.bin"), 0));
}

// With two repeats allowed, two 0101 replies and a success make 3 requests; with Edit7 = 0 the
// first 0101 ends the read with its code.
TEST_F(FiscalMemoryTest, AFailedBlockIsRequestedAgainUpToTheLimit) {
    fake->SetFlash(Counting(100));
    fake->ReplyOnce(0xF1, "0101");
    fake->ReplyOnce(0xF1, "0101");
    Read("0", "50", "Успешно. Чтение данных завершено.");
    EXPECT_EQ(RequestsWith(0xF1).size(), 3u);
    EXPECT_EQ(Form7->Edit8->Text(), "0");
    EXPECT_EQ(ReadAll(FilePath("memory.bin")), Counting(50));

    fake->ClearRecord();
    Form7->Edit7->SetText("0");
    fake->ReplyOnce(0xF1, "0101");
    Read("0", "50",
         "Ошибка чтения данных из флеш-памяти. \nЧтение данных остановлено. ErrCode=0101" +
             PartLine(FilePath("memory.bin"), 0));
    EXPECT_EQ(RequestsWith(0xF1).size(), 1u);
}

// A non-digit address is refused as it is typed and Button3 stays off; a negative repeat count and
// a password holding ";" are refused on click, before any request or file dialog.
TEST_F(FiscalMemoryTest, RefusalsBeforeAnythingIsSent) {
    Form7->Edit5->SetText("10");
    Form7->Button3->SetEnabled(false);
    boxes.Expect("Ошибка! Только десятичные цифры!");
    Form7->Edit4->SetText("12a");
    EXPECT_FALSE(Form7->Button3->Enabled());

    Form7->Edit4->SetText("0");
    Form7->Edit7->SetText("-1");
    boxes.Expect("Ошибка! Количество повторов не может быть отрицательным.");
    Form7->Button3->Click();

    Form7->Edit7->SetText("2");
    Form7->Edit3->SetText("48;917");
    boxes.Expect(RefusalMessage("Пароль", ValueFault::Separator));
    Form7->Button3->Click();
    EXPECT_EQ(fake->RequestCount(), 0);
    EXPECT_EQ(files.Count(), 0);
}

// A count of 0 still creates the file, empty, and sends nothing.
TEST_F(FiscalMemoryTest, CountZeroCreatesAnEmptyFileAndSendsNothing) {
    Read("0", "0", "Успешно. Чтение данных завершено.");
    EXPECT_EQ(fake->RequestCount(), 0);
    EXPECT_EQ(ReadAll(FilePath("memory.bin")), "");
}

// A timeout is not repeated even with two repeats allowed.
TEST_F(FiscalMemoryTest, ASilentBlockStopsAtOnce) {
    fake->AddFault(Fault::Silence());
    Read("0", "100", "Ошибка! Таймаут устройства! Чтение данных остановлено." + PartLine(FilePath("memory.bin"), 0));
    EXPECT_EQ(RequestsWith(0xF1).size(), 1u);
}

// The address is passed on as typed, past 2147483647, the largest 32-bit signed int.
TEST_F(FiscalMemoryTest, AddressesPastTwoToThe31st) {
    fake->ReplyOnce(0xF1, "0000", {"10", Counting(10).toHex().toUpper()});
    Read("3000000000", "10", "Успешно. Чтение данных завершено.");
    EXPECT_EQ(fake->LastRequest(), Request(0xF1, "482917;3000000000;"));
}

// The zero-delay timer presses the stop button once the first block is under way, so one request
// is sent, 50 bytes stay in the ".part" file and the chosen file keeps "old".
TEST_F(FiscalMemoryTest, StopDuringAReadKeepsThePartAndTheChosenFile) {
    WriteFile(FilePath("memory.bin"), "old");
    fake->SetFlash(Counting(500));
    QTimer::singleShot(0, Form7, [] { Form7->Button5->Click(); });
    Read("0", "400", "Чтение данных остановлено пользователем." + PartLine(FilePath("memory.bin"), 50));
    EXPECT_EQ(RequestsWith(0xF1).size(), 1u);
    EXPECT_EQ(ReadAll(FilePath("memory.bin")), "old");
}

// A completed read replaces the old contents entirely, not just the first bytes.
TEST_F(FiscalMemoryTest, ACompletedReadReplacesAnExistingFile) {
    WriteFile(FilePath("memory.bin"), "old contents");
    fake->SetFlash(Counting(60));
    Read("0", "5", "Успешно. Чтение данных завершено.");
    EXPECT_EQ(ReadAll(FilePath("memory.bin")), Counting(5));
}

// 75 bytes from 4096 go as 50 at 4096 and 25 at 4146; the second block's 50 hex digits are padded
// with 50 zeros to reach 100.
TEST_F(FiscalMemoryTest, WriteSendsBlocksOfFiftyPaddedToOneHundredDigits) {
    WriteFile(FilePath("source.bin"), Counting(100));
    Write("4096", "75", "Успешно. Запись данных завершена.");
    const auto writes = RequestsWith(0xF2);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], Request(0xF2, "482917;4096;50;" + Counting(50).toHex().toUpper() + ";"));
    EXPECT_EQ(writes[1], Request(0xF2, "482917;4146;25;" + Counting(100).mid(50, 25).toHex().toUpper() +
                                           QByteArray(50, '0') + ";"));
    EXPECT_EQ(fake->Flash().mid(4096, 75), Counting(75));
}

// The 60-byte file covers the first block only; the 25 bytes of the second cannot be read, so just
// one write is sent.
TEST_F(FiscalMemoryTest, WriteStopsAtTheFilesEnd) {
    WriteFile(FilePath("source.bin"), Counting(60));
    Write("0", "75", "Ошибка! Незапланированный конец файла!\n   Чтение прервано");
    EXPECT_EQ(RequestsWith(0xF2).size(), 1u);
}

// The expected text comes from the same decoder the window uses, and Edit1 is left showing the
// refusal code.
TEST_F(FiscalMemoryTest, WriteRefusedByTheRegistrar) {
    WriteFile(FilePath("source.bin"), Counting(100));
    fake->ReplyOnce(0xF2, "0101");
    DeviceReply refused;
    std::strcpy(refused.ErrorCode, "0101");
    QString text;
    DecodeDeviceError(refused, text);
    Write("0", "100", "Ошибка записи в флеш-память:\n  " + text);
    EXPECT_EQ(RequestsWith(0xF2).size(), 1u);
    EXPECT_EQ(Form7->Edit1->Text(), "0101");
}

// Stopping during the first block sends that block only.
TEST_F(FiscalMemoryTest, StopDuringAWrite) {
    WriteFile(FilePath("source.bin"), Counting(200));
    QTimer::singleShot(0, Form7, [] { Form7->Button5->Click(); });
    Write("0", "200", "Запись данных остановлено пользователем.");
    EXPECT_EQ(RequestsWith(0xF2).size(), 1u);
}

// Clearing sends F0h with the password alone; a timeout is shown behind the prefix "Ошибка
// обнуления флеш-памяти:".
TEST_F(FiscalMemoryTest, ClearReportsItsOutcome) {
    boxes.Expect("Успешно!");
    Form7->Button2->Click();
    EXPECT_EQ(fake->LastRequest(), Request(0xF0, "482917;"));
    fake->AddFault(Fault::Silence());
    Form7->Edit1->SetText("");
    boxes.Expect("Ошибка обнуления флеш-памяти:\n  Таймаут устройства! Ошибка!");
    Form7->Button2->Click();
}

// Read chooses fw.HEX and presses Button1; each test sets what the fake answers.
class FirmwareTest : public ConnectedTest {
protected:
    void SetUp() override {
        ConnectedTest::SetUp();
        Form45->Show();
    }
    void Read() {
        files.Choose(FilePath("fw.HEX"));
        Form45->Button1->Click();
    }
};

// Without firmware the E7h request is answered but no E8h packet follows, and neither the file nor
// its ".part" is created.
TEST_F(FirmwareTest, NothingToReadCreatesNoFile) {
    boxes.Expect("Нет данных!");
    Read();
    EXPECT_EQ(fake->LastRequest(), Request(0xE7, "482917;5;;;"));
    EXPECT_TRUE(RequestsWith(0xE8).empty());
    EXPECT_FALSE(QFile::exists(FilePath("fw.HEX")));
    EXPECT_FALSE(QFile::exists(FilePath("fw.HEX.part")));
}

// Bytes 3 and 4 are ";" and "\\", which travel escaped; 250 bytes in packets of 100 take three
// packets plus an empty fourth that ends the read, and the bar's maximum is the 250 announced.
TEST_F(FirmwareTest, PacketsUntilAnEmptyOneMakeTheFile) {
    QByteArray image = Counting(250);
    image[3] = ';';
    image[4] = '\\';
    fake->SetFirmware(image, 100);
    boxes.Expect("Чтение внутреннего ПО - успешно!");
    Read();
    EXPECT_EQ(RequestsWith(0xE8).size(), 4u);
    EXPECT_EQ(ReadAll(FilePath("fw.HEX")), image);
    EXPECT_EQ(Form45->ProgressBar1->Position(), 0);
    EXPECT_EQ(Form45->ProgressBar1->Max(), 250);
}

// Packet 2 right after packet 0 is a sequence error; the 3 bytes of packet 0 stay in the ".part"
// file.
TEST_F(FirmwareTest, APacketOutOfOrderStops) {
    fake->SetFirmware(Counting(300), 100);
    fake->ReplyOnce(0xE8, "0000", {"0", "ABC"});
    fake->ReplyOnce(0xE8, "0000", {"2", "DEF"});
    boxes.Expect("Ошибка последовательного номера пакета - чтение остановлено!" + PartLine(FilePath("fw.HEX"), 3));
    Read();
    EXPECT_FALSE(QFile::exists(FilePath("fw.HEX")));
}

// A 201-byte packet is more than a packet may hold, so nothing of it is kept.
TEST_F(FirmwareTest, APacketOverTwoHundredBytesStops) {
    fake->SetFirmware(Counting(300), 100);
    fake->ReplyOnce(0xE8, "0000", {"0", QByteArray(201, 'A')});
    boxes.Expect("Ошибка! Неверные данные пакета - чтение остановлено!" + PartLine(FilePath("fw.HEX"), 0));
    Read();
}

// The stop is pressed before the first packet, so no E8h request goes out at all.
TEST_F(FirmwareTest, StopEndsBeforeTheNextPacket) {
    fake->SetFirmware(Counting(300), 100);
    QTimer::singleShot(0, Form45, [] { Form45->Button3->Click(); });
    boxes.Expect("Чтение остановлено по запросу пользователя!" + PartLine(FilePath("fw.HEX"), 0));
    Read();
    EXPECT_TRUE(RequestsWith(0xE8).empty());
}

// The ".part" file is created before anything is sent, so a missing folder stops even the E7h
// request.
TEST_F(FirmwareTest, APartFileThatCannotBeCreatedSendsNothing) {
    const QString name = FilePath("no-such-folder/fw.HEX");
    fake->SetFirmware(Counting(300), 100);
    boxes.Expect(QStringLiteral("Ошибка! Не удалось создать файл \"%1.part\". Ничего не отправлено.").arg(name));
    files.Choose(name);
    Form45->Button1->Click();
    EXPECT_EQ(fake->RequestCount(), 0);
}

// An empty packet after 3 of 500 announced bytes is not success: the old file stays and the 3
// bytes remain in the ".part" file.
TEST_F(FirmwareTest, PacketsEndingBeforeTheAnnouncedSizeKeepThePartFile) {
    WriteFile(FilePath("fw.HEX"), "old");
    fake->SetFirmware(Counting(500), 100);
    fake->ReplyOnce(0xE8, "0000", {"0", "ABC"});
    fake->ReplyOnce(0xE8, "0000", {"1", ""});
    boxes.Expect(QStringLiteral("Чтение внутреннего ПО не завершено: пакеты кончились раньше объявленного размера.\n"
                                "Прочитано 3 из 500 байт.") +
                 PartLine(FilePath("fw.HEX"), 3));
    Read();
    EXPECT_EQ(RequestsWith(0xE8).size(), 2u);
    EXPECT_EQ(ReadAll(FilePath("fw.HEX")), "old");
    EXPECT_EQ(ReadAll(FilePath("fw.HEX.part")), "ABC");
}

// A timeout on E7h is shown behind "SetDataSource ошибка:".
TEST_F(FirmwareTest, ARefusedDataSourceShowsTheDecodersText) {
    fake->AddFault(Fault::Silence());
    boxes.Expect("SetDataSource ошибка:\n  Таймаут устройства! Ошибка!");
    Read();
}

// The fake reports a logo width of 384 points and 2400 bytes of memory.
class LogoTest : public ConnectedTest {
protected:
    fakedevice::FakeOptions Options() const override {
        fakedevice::FakeOptions options;
        options.LogoWidth = 384;
        options.LogoMemory = 2400;
        return options;
    }
    // The picture goes through a BMP file and the Button2 file dialog, as an engineer would load
    // it.
    void Open(const QImage& picture) {
        ASSERT_TRUE(picture.save(FilePath("logo.bmp"), "BMP"));
        files.Choose(FilePath("logo.bmp"));
        Form6->Button2->Click();
    }
    static QImage Picture(int width, int height, Qt::GlobalColor colour) {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(colour);
        return picture;
    }
};

// At 384 points a row takes 48 bytes, so 2400 bytes hold 50 rows; a 500-point-wide picture is cut
// to 384 for the upload, while its 40 rows fit.
TEST_F(LogoTest, LimitsAndTheUploadSizeFitThePicture) {
    Form6->Show();
    EXPECT_EQ(fake->LastRequest(), Request(0x80, "482917;"));
    EXPECT_EQ(Form6->Label5->Caption(), "384");
    EXPECT_EQ(Form6->Label6->Caption(), "50");
    Open(Picture(500, 40, Qt::white));
    EXPECT_EQ(Form6->Label9->Caption(), "500");
    EXPECT_EQ(Form6->Label10->Caption(), "40");
    EXPECT_EQ(Form6->Edit2->Text(), "384");
    EXPECT_EQ(Form6->Edit3->Text(), "40");
    EXPECT_TRUE(Form6->Button3->Enabled());
}

// Field 7 of the 80h reply set to 0 gives width 0, and the height shown is 0 as well.
TEST_F(LogoTest, AWidthOfZeroGivesNoHeight) {
    fake->StoreField(0x80, 7, "0");
    Form6->Show();
    EXPECT_EQ(Form6->Label5->Caption(), "0");
    EXPECT_EQ(Form6->Label6->Caption(), "0");
}

// 64 × 3 points pack into 24 bytes, one chunk of 48 hex digits starting FF for the eight black
// points; the 31h request with width and height follows the chunks.
TEST_F(LogoTest, UploadsChunksThenTheSize) {
    Form6->Show();
    QImage picture = Picture(64, 3, Qt::white);
    for (int x = 0; x < 8; ++x)
        picture.setPixel(x, 0, 0xFF000000u);
    Open(picture);
    boxes.Expect("Успешно!");
    Form6->Button3->Click();
    const auto chunks = RequestsWith(0x29);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0], Request(0x29, "482917;0;FF" + QByteArray(46, '0') + ";"));
    EXPECT_EQ(fake->LastRequest(), Request(0x31, "482917;64;3;"));
    EXPECT_EQ(Form6->ProgressBar1->Position(), 0);
}

// Each 20-point row is 3 bytes FFFFF0, so 10 rows make 30 bytes: a chunk of 24 and one of 6,
// padded with 18 zero bytes.
TEST_F(LogoTest, TwentyByTenIsTwoChunks) {
    Form6->Show();
    Open(Picture(20, 10, Qt::black));
    boxes.Expect("Успешно!");
    Form6->Button3->Click();
    const auto chunks = RequestsWith(0x29);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[1], Request(0x29, "482917;1;" + QByteArray("FFFFF0").repeated(2) + QByteArray(36, '0') + ";"));
}

// A failed second chunk stops before 31h; a failed 31h is also an error, and a timeout has its own
// message.
TEST_F(LogoTest, AFailedChunkOrSizeIsNeverSuccess) {
    Form6->Show();
    Open(Picture(20, 10, Qt::black));
    fake->ReplyOnce(0x29, "0000");
    fake->ReplyOnce(0x29, "0101");
    boxes.Expect("Ошибка записи логотипа");
    Form6->Button3->Click();
    EXPECT_TRUE(RequestsWith(0x31).empty());

    fake->ReplyOnce(0x31, "0101");
    boxes.Expect("Ошибка записи логотипа");
    Form6->Button3->Click();
    EXPECT_EQ(RequestsWith(0x31).size(), 1u);

    fake->AddFault(Fault::Silence());
    boxes.Expect("Ошибка! Таймаут устройства!");
    Form6->Button3->Click();
}

// An upload width of 0 is refused before any chunk is sent.
TEST_F(LogoTest, AnEmptyUploadSizeIsRefused) {
    Form6->Show();
    Open(Picture(8, 8, Qt::black));
    Form6->Edit2->SetText("0");
    boxes.Expect("Ошибка! Размер для загрузки должен быть больше 0.");
    Form6->Button3->Click();
    EXPECT_TRUE(RequestsWith(0x29).empty());
}

// The transfer windows opened as the menu opens them: modally, the action running while the window is shown.
using TransferModalTest = ConnectedTest;

// Name labels the run in the trace, Read picks the read or the write button, and Close is how the
// window gets closed.
struct MemoryRun {
    const char* Name;
    bool Read;
    std::function<void()> Close;
};

// Closing on the third request lets that block finish: a read keeps 3 × 50 = 150 bytes in ".part",
// and memory.bin is never created.
TEST_F(TransferModalTest, ClosingTheFiscalMemoryWindowEndsAReadOrAWriteAfterTheBlockInFlight) {
    fake->SetFlash(Counting(1000));
    WriteFile(FilePath("source.bin"), Counting(1000));
    const std::vector<MemoryRun> runs = {
        {"read, Закрыть", true, [] { Form7->Button1->Click(); }},
        {"read, close box", true, [] { Form7->close(); }},
        {"write, Закрыть", false, [] { Form7->Button1->Click(); }},
    };
    for (const MemoryRun& run : runs) {
        SCOPED_TRACE(run.Name);
        ShowModalAnd(*Form7, [&] {
            Form7->Edit4->SetText("0");
            Form7->Edit5->SetText("1000");
            files.Choose(FilePath(run.Read ? "memory.bin" : "source.bin"));
            boxes.Expect(run.Read ? QStringLiteral("Данные будут записаны в выбранный файл. Продолжать?")
                                  : QStringLiteral("Данные будут записаны в флеш-память регистратора. Продолжать?"),
                         IDOK);
            boxes.Expect(run.Read ? QStringLiteral("Чтение данных остановлено пользователем.") +
                                        PartLine(FilePath("memory.bin"), 150)
                                  : QStringLiteral("Запись данных остановлено пользователем."));
            OnRequest(3, run.Close);
            (run.Read ? Form7->Button3 : Form7->Button4)->Click();
        });
        EXPECT_EQ(fake->RequestCount(), 3);
        EXPECT_FALSE(QFile::exists(FilePath("memory.bin")));
    }
}

// Every read fails with 0101 and up to 10 repeats are allowed, yet closing on the third attempt
// ends the repeats there; Edit7 is then set back to 2.
TEST_F(TransferModalTest, ClosingTheFiscalMemoryWindowEndsTheRepeatsOfAFailingBlock) {
    fake->Reply(0xF1, "0101");
    ShowModalAnd(*Form7, [&] {
        Form7->Edit4->SetText("0");
        Form7->Edit5->SetText("100");
        Form7->Edit7->SetText("10");
        files.Choose(FilePath("memory.bin"));
        boxes.Expect(QStringLiteral("Данные будут записаны в выбранный файл. Продолжать?"), IDOK);
        boxes.Expect(QStringLiteral("Чтение данных остановлено пользователем.") + PartLine(FilePath("memory.bin"), 0));
        OnRequest(3, [] { Form7->Button1->Click(); });
        Form7->Button3->Click();
        Form7->Edit7->SetText("2");
    });
    EXPECT_EQ(RequestsWith(0xF1).size(), 3u);
}

// E7h is request 1, so closing on request 3 lets packet 1 finish: two packets, 200 bytes in
// ".part", and no fw.HEX.
TEST_F(TransferModalTest, ClosingTheFirmwareWindowEndsTheReadAfterThePacketInFlight) {
    fake->SetFirmware(Counting(1000), 100);
    ShowModalAnd(*Form45, [&] {
        files.Choose(FilePath("fw.HEX"));
        boxes.Expect(QStringLiteral("Чтение остановлено по запросу пользователя!") + PartLine(FilePath("fw.HEX"), 200));
        // E7h, then packets 0 and 1; "Выход" is pressed while packet 1 is on its way.
        OnRequest(3, [] { Form45->Button2->Click(); });
        Form45->Button1->Click();
    });
    EXPECT_EQ(RequestsWith(0xE8).size(), 2u);
    EXPECT_FALSE(QFile::exists(FilePath("fw.HEX")));
}

// The logo window opened as the menu opens it.
using LogoModalTest = LogoTest;

// 384 × 40 black points make 1920 bytes, 80 chunks; while chunk 3 is in flight both start buttons
// are disabled, so a real mouse click on Button3 starts no second upload, and closing ends the
// upload before 31h, with both buttons on again afterwards.
TEST_F(LogoModalTest, TheStartButtonsAreOffWhileTheUploadRunsAndClosingEndsItWithoutTheSize) {
    QImage picture(384, 40, QImage::Format_RGB32);
    picture.fill(Qt::black);
    ASSERT_TRUE(picture.save(FilePath("logo.bmp"), "BMP"));
    bool openOff = false;
    bool programOff = false;
    int chunksAfterClick = -1;
    ShowModalAnd(*Form6, [&] {
        files.Choose(FilePath("logo.bmp"));
        Form6->Button2->Click();
        // While chunk 3 is on its way the engineer clicks "Программировать" again, then "Закрыть".
        OnRequest(3, [&] {
            openOff = !Form6->Button2->isEnabled();
            programOff = !Form6->Button3->isEnabled();
            QTest::mouseClick(Form6->Button3, Qt::LeftButton);
            chunksAfterClick = static_cast<int>(RequestsWith(0x29).size());
            Form6->Button1->Click();
        });
        Form6->Button3->Click();
        EXPECT_TRUE(Form6->Button2->isEnabled());
        EXPECT_TRUE(Form6->Button3->isEnabled());
    });
    EXPECT_TRUE(openOff);
    EXPECT_TRUE(programOff);
    EXPECT_EQ(chunksAfterClick, 3);
    EXPECT_EQ(RequestsWith(0x29).size(), 3u);
    EXPECT_TRUE(RequestsWith(0x31).empty());
    EXPECT_TRUE(boxes.Empty());
}

}  // namespace
