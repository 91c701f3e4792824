// The status-byte view: its boxes for the status bytes of the last reply, and its refresh with 80h.
#include <QFile>
#include <QMouseEvent>
#include <QSet>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "app/Unit1.h"
#include "device/DeviceApi.h"
#include "device/DeviceErrors.h"
#include "device/Exchange.h"
#include "device/Settings.h"
#include "fakedevice/FakeRegistrar.h"
#include "state/StatusRefresh.h"
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "support/ConnectedTest.h"
#include "utilities/Unit34.h"

using fakedevice::FakeOptions;
using fakedevice::Fault;
using fakedevice::Request;

namespace {

// The timeout box of a refresh, under the status-check title.
const QString TimeoutMessage = QStringLiteral("Проверка состояния регистратора:\n  Таймаут устройства! Ошибка!");
// A sentinel set in SetUp, so a test can see whether a refresh rewrote the status bar.
const QString StatusBarBefore = QStringLiteral("before");

// The view, the shared state, the main window's status bar and the payment form count, connected to a fake
// registrar through the main window's socket.
class StatusViewTest : public ConnectedTest {
protected:
    // Model, version and ThirdText reappear in the status bar after a successful refresh, and
    // PaymentForms becomes Form34's count.
    FakeOptions Options() const override {
        FakeOptions options;
        options.Model = "Velmar VR-K44";
        options.Version = "3.00";
        options.ThirdText = "1234";
        options.PaymentForms = 6;
        return options;
    }

    // PaymentFormCount starts at 3, not the fake's 6, so only a successful refresh changes it.
    void SetUp() override {
        ConnectedTest::SetUp();
        Form1->StatusBar1->SetSimpleText(StatusBarBefore);
        Form34->PaymentFormCount = 3;
    }

    // The names of the ticked boxes.
    static QSet<QString> Ticked() {
        // Boxes are looked up by name from 1 to 48; a missing box is skipped here, while the
        // caption test asserts that all of them exist.
        QSet<QString> names;
        for (int n = 1; n <= 48; ++n) {
            const auto* box = Form5->findChild<TCheckBox*>(QStringLiteral("CheckBox%1").arg(n));
            if (box != nullptr && box->Checked()) names.insert(box->objectName());
        }
        return names;
    }
    // Turns box numbers into the object names that Ticked returns.
    static QSet<QString> Boxes(std::initializer_list<int> numbers) {
        QSet<QString> names;
        for (int n : numbers)
            names.insert(QStringLiteral("CheckBox%1").arg(n));
        return names;
    }
    // The six bit-7 boxes, always ticked.
    static QSet<QString> Bit7Boxes() { return Boxes({8, 16, 24, 32, 40, 48}); }

    // Ticks every box and selects the last state, so that a display that forgets a box shows.
    static void TickEverything() {
        // Index 15 is the last of the 16 receipt states.
        for (int n = 1; n <= 48; ++n)
            Form5->findChild<TCheckBox*>(QStringLiteral("CheckBox%1").arg(n))->SetChecked(true);
        Form5->ComboBox1->SetItemIndex(15);
    }

    // ASSERT returns only from WriteSettings; a test that calls it carries on after a failed
    // write.
    void WriteSettings(const QByteArray& bytes) {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Records which boxes are ticked at the moment a message box shows.
    void SeeViewWhenABoxShows(QSet<QString>& ticked) {
        // Wraps the current message-box hook. It snapshots the ticked boxes when a box appears,
        // then passes the request to the previous hook, so the expected-box check still answers
        // it. The set is held by reference and must outlive the hook.
        TApplicationHooks hooks = Application->Hooks();
        hooks.MessageBox = [&ticked, inner = hooks.MessageBox](const TMessageBoxRequest& r) {
            ticked = Ticked();
            return inner(r);
        };
        Application->SetHooks(hooks);
    }
};

// Spot checks of captions; the full table follows in the next test.
TEST_F(StatusViewTest, CaptionsAndControlsAreThoseOfTheView) {
    EXPECT_EQ(Form5->Caption(), QStringLiteral("Байты состояния регистратора"));
    EXPECT_EQ(Form5->GroupBox1->Caption(), QStringLiteral("Статус регистратора - байт 0 (общее состояние)"));
    EXPECT_EQ(Form5->GroupBox3->Caption(), QStringLiteral("Статус регистратора - байт 1 (состояние принтера)"));
    EXPECT_EQ(Form5->GroupBox5->Caption(), QStringLiteral("Статус регистратора - байт 2 (состояние чека)"));
    EXPECT_EQ(Form5->GroupBox2->Caption(), QStringLiteral("Статус регистратора - байт 3 (состояние переключателей)"));
    EXPECT_EQ(Form5->GroupBox4->Caption(), QStringLiteral("Статус регистратора - байт 4 (фискальная память)"));
    EXPECT_EQ(Form5->GroupBox6->Caption(), QStringLiteral("Статус регистратора - байт 5 (фискальная память)"));
    EXPECT_EQ(Form5->CheckBox1->Caption(), QStringLiteral("(1) Регистратор находится в сервисном режиме"));
    EXPECT_EQ(Form5->CheckBox17->Caption(), QStringLiteral("(1) Заканчивается чековая лента (для  Velmar VR-K8R1)"));
    EXPECT_EQ(Form5->CheckBox23->Caption(),
              QStringLiteral("(40) Буфер принтера не пуст (есть еще не распечатанные данные)"));
    EXPECT_EQ(Form5->CheckBox37->Caption(), QStringLiteral("(10) Открыт чек возврата"));
    EXPECT_EQ(Form5->CheckBox9->Caption(), QStringLiteral("(1) SIMError"));
    EXPECT_EQ(Form5->CheckBox30->Caption(), QStringLiteral("(20) Регистратор персонализирован"));
    EXPECT_EQ(Form5->CheckBox47->Caption(), QStringLiteral("(40) До конца смены(24 часа) осталось меньше 60 минут"));
    // All six bit-7 boxes share one caption, since bit 7 is set in every status byte.
    for (int n : {8, 16, 24, 32, 40, 48})
        EXPECT_EQ(Form5->findChild<TCheckBox*>(QStringLiteral("CheckBox%1").arg(n))->Caption(),
                  QStringLiteral("(80) Всегда установлен"));
    // Sixteen receipt states; those from 10 up are bare numbers, like "15.".
    ASSERT_EQ(Form5->ComboBox1->Items->Count(), 16);
    EXPECT_EQ(Form5->ComboBox1->Items->Strings(0), QStringLiteral("0. Документ закрыт"));
    EXPECT_EQ(Form5->ComboBox1->Items->Strings(7), QStringLiteral("7. Открыт чек  внесения/изъятия"));
    EXPECT_EQ(Form5->ComboBox1->Items->Strings(15), QStringLiteral("15."));
    // The receipt-state list sits in the byte 2 group beside boxes 33 to 36.
    EXPECT_EQ(Form5->ComboBox1->parentWidget(), Form5->GroupBox5);
    EXPECT_EQ(Form5->Button1->Caption(), QStringLiteral("Закрыть"));
    EXPECT_EQ(Form5->Button2->Caption(), QStringLiteral("Обновить"));
    // Every group box is disabled, so none of its boxes can be changed by the user.
    for (TGroupBox* group :
         {Form5->GroupBox1, Form5->GroupBox2, Form5->GroupBox3, Form5->GroupBox4, Form5->GroupBox5, Form5->GroupBox6})
        EXPECT_FALSE(group->Enabled()) << group->objectName().toStdString();
}

// Every box of the view with its caption, in the group box of its status byte.
TEST_F(StatusViewTest, EveryBoxHasItsCaptionInTheGroupOfItsByte) {
    // Within a byte, box (n-1)%8 is the bit, and its caption starts with the bit value in hex. Box
    // 13 is bit 4 of its byte, shown as (10).
    const std::vector<std::pair<int, const char*>> captions = {
        {1, "(1) Регистратор находится в сервисном режиме"},
        {2, "(2) Буфер документа близок к концу"},
        {3, "(4) Дата/ время не установлены после обнуления ОЗУ"},
        {4, "(8) Дисплей не подключен"},
        {5, "(10) Механизм печатающего устройства неисправен"},
        {6, "(20) Для новых настроек необходимо перегрузить ЭККР"},
        {7, "(40) Другие ошибки оборудования"},
        {8, "(80) Всегда установлен"},
        {9, "(1) SIMError"},
        {10, "(2) Memory Card Error"},
        {11, "(4) Автономный режим работы"},
        {12, "(8) Memory Card Error (hardware)"},
        {13, "(10) Резерв"},
        {14, "(20) Версия внутреннего ПО не активирована"},
        {15, "(40) Связь с WiFi модулем"},
        {16, "(80) Всегда установлен"},
        {17, "(1) Заканчивается чековая лента (для  Velmar VR-K8R1)"},
        {18, "(2) Заканчивается контрольная лента (для  Velmar VR-K8R1)"},
        {19, "(4) Закончилась чековая лента"},
        {20, "(8) Закончилась контрольная лента"},
        {21, "(10) Открыта крышка принтера"},
        {22, "(20) Осуществляется ручная протяжка бумаги"},
        {23, "(40) Буфер принтера не пуст (есть еще не распечатанные данные)"},
        {24, "(80) Всегда установлен"},
        {25, "(1) Заводской номер запрограммирован"},
        {26, "(2) Регистратор фискализирован"},
        {27, "(4) В ФП места менее чем на 30 отчетов"},
        {28, "(8) Фискальная память переполнена"},
        {29, "(10) ID_DEV установлен"},
        {30, "(20) Регистратор персонализирован"},
        {31, "(40) Возникла ошибка фискальной памяти (CRC)"},
        {32, "(80) Всегда установлен"},
        {33, "(1) Состояние чека"},
        {34, "(2) Состояние чека"},
        {35, "(4) Состояние чека"},
        {36, "(8) Текущее состояние чека"},
        {37, "(10) Открыт чек возврата"},
        {38, "(20) Резерв"},
        {39, "(40) Резерв"},
        {40, "(80) Всегда установлен"},
        {41, "(1) Денежный  ящик закрыт"},
        {42, "(2) Резерв"},
        {43, "(4) Низкий заряд батареи"},
        {44, "(8) Сработало оповещение"},
        {45, "(10) Смена открыта"},
        {46, "(20) Часы нуждаются в корректировке"},
        {47, "(40) До конца смены(24 часа) осталось меньше 60 минут"},
        {48, "(80) Всегда установлен"},
    };
    // Guards against a dropped row, which would leave a box unchecked.
    ASSERT_EQ(captions.size(), 48u);
    // Eight boxes a byte: bytes 0, 3, 1, 4, 2, 5 by box number.
    const std::array<TGroupBox*, 6> groupOfEight = {Form5->GroupBox1, Form5->GroupBox2, Form5->GroupBox3,
                                                    Form5->GroupBox4, Form5->GroupBox5, Form5->GroupBox6};
    // (number-1)/8 picks the group box. Box 17 gives 2, which is GroupBox3, byte 1 (printer). Box
    // 33 gives 4, which is GroupBox5, byte 2 (receipt).
    for (const auto& [number, caption] : captions) {
        const auto* box = Form5->findChild<TCheckBox*>(QStringLiteral("CheckBox%1").arg(number));
        ASSERT_NE(box, nullptr) << number;
        EXPECT_EQ(box->Caption(), QString::fromUtf8(caption)) << number;
        EXPECT_EQ(box->parentWidget(), groupOfEight[(number - 1) / 8]) << number;
    }
    // The sixteen receipt states in index order; index 8 is a reserve and 10 to 15 carry no text.
    const QStringList items = {QStringLiteral("0. Документ закрыт"),
                               QStringLiteral("1. Отпечатан заголовок чека"),
                               QStringLiteral("2. Выполнена операция продажи"),
                               QStringLiteral("3. Состояние оплаты"),
                               QStringLiteral("4. Завершение"),
                               QStringLiteral("5. Произвольный текстовый документ открыт"),
                               QStringLiteral("6. Произведена скидка/надбавка на сумму"),
                               QStringLiteral("7. Открыт чек  внесения/изъятия"),
                               QStringLiteral("8. Резерв"),
                               QStringLiteral("9. Режим АННУЛИРОВАНИЕ"),
                               QStringLiteral("10."),
                               QStringLiteral("11."),
                               QStringLiteral("12."),
                               QStringLiteral("13."),
                               QStringLiteral("14."),
                               QStringLiteral("15.")};
    ASSERT_EQ(Form5->ComboBox1->Items->Count(), items.size());
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(Form5->ComboBox1->Items->Strings(i), items[i]) << i;
}

// Six status bytes in reply order, the boxes they must tick beyond bit 7, and the receipt-state
// index they select.
struct StatusCase {
    fakedevice::StatusBytes Bytes;
    std::vector<int> TickedBoxes;  // besides the six bit-7 boxes
    int ReceiptState;
};
// Prints the bytes in hex so a failing case can be told apart.
void PrintTo(const StatusCase& c, std::ostream* out) {
    for (uint8_t b : c.Bytes)
        *out << std::hex << int(b) << ' ';
}

class StatusBoxes : public StatusViewTest, public ::testing::WithParamInterface<StatusCase> {};

// Every box is ticked before Show, so a box the view fails to refresh stays ticked and the set
// comparison catches it.
TEST_P(StatusBoxes, ShowTheStatusBytesOfTheLastReply) {
    const StatusCase& c = GetParam();
    fake->SetStatusBytes(c.Bytes);
    int error = 0;
    Form2->LastReply = GetDiagnosticInfo(DefaultPassword(), error);
    TickEverything();
    Form5->Show();
    QSet<QString> expected = Bit7Boxes();
    for (int n : c.TickedBoxes)
        expected.insert(QStringLiteral("CheckBox%1").arg(n));
    EXPECT_EQ(Ticked(), expected);
    EXPECT_EQ(Form5->ComboBox1->ItemIndex(), c.ReceiptState);
    EXPECT_TRUE(boxes.Empty());
}

// Bytes map to boxes 1-8, 17-24, 33-40, 9-16, 25-32 and 41-48 for bytes 0 to 5. The state is byte
// 2's low four bits. In the first case, 0x95 has bits 0, 2 and 4, giving boxes 33, 35 and 37 with
// state 5. 0x86 gives boxes 26 and 27, and 0x90 gives box 45.
INSTANTIATE_TEST_SUITE_P(
    Bytes, StatusBoxes,
    ::testing::Values(StatusCase{{0x80, 0x80, 0x95, 0x80, 0x86, 0x90}, {33, 35, 37, 26, 27, 45}, 5},
                      StatusCase{{0x80, 0x80, 0x8F, 0x80, 0x80, 0x80}, {33, 34, 35, 36}, 15},
                      StatusCase{{0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, {}, 0},
                      StatusCase{{0x81, 0xC0, 0x99, 0xA1, 0x90, 0xC3}, {1, 23, 33, 36, 37, 9, 14, 29, 41, 42, 47}, 9},
                      StatusCase{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                                 {1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23,
                                  25, 26, 27, 28, 29, 30, 31, 33, 34, 35, 36, 37, 38, 39, 41, 42, 43, 44, 45, 46, 47},
                                 15}));

// With no reply at all the view clears every box but bit 7 and selects state 0.
TEST_F(StatusViewTest, WithoutAnyReplyOnlyTheBit7BoxesAreTicked) {
    Form2->LastReply = nullptr;
    TickEverything();
    Form5->Show();
    EXPECT_EQ(Ticked(), Bit7Boxes());
    EXPECT_EQ(Form5->ComboBox1->Text(), QStringLiteral("0. Документ закрыт"));
}

// The fake holds 0xFF in every byte, but the silent request leaves a no-reply record, and the view
// shows nothing from it.
TEST_F(StatusViewTest, AReplyThatNeverArrivedShowsNoStatus) {
    fake->SetStatusBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    fake->AddFault(Fault::Silence());
    int error = 0;
    Form2->LastReply = GetDiagnosticInfo(DefaultPassword(), error);
    ASSERT_TRUE(IsNoReply(Form2->LastReply));
    TickEverything();
    Form5->Show();
    EXPECT_EQ(Ticked(), Bit7Boxes());
    EXPECT_EQ(Form5->ComboBox1->ItemIndex(), 0);
}

// Real press and release events, not SetChecked, so the check goes through the disabled widget's
// own handling.
TEST_F(StatusViewTest, TheUserCannotUntickABox) {
    Form5->Show();
    ASSERT_TRUE(Form5->CheckBox8->Checked());
    const QPointF inside(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, inside, Form5->CheckBox8->mapToGlobal(inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, Form5->CheckBox8->mapToGlobal(inside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form5->CheckBox8, &press);
    QCoreApplication::sendEvent(Form5->CheckBox8, &release);
    EXPECT_TRUE(Form5->CheckBox8->Checked());
    EXPECT_FALSE(Form5->CheckBox8->isEnabled());
    EXPECT_FALSE(Form5->ComboBox1->isEnabled());
}

// Refresh sends 0x80 with the password and points LastReply at the shared reply. It also updates
// the boxes, state 5, the payment form count (6 from the fake) and the status bar.
TEST_F(StatusViewTest, RefreshAsksTheRegistratorAndShowsTheNewBytes) {
    Form5->Show();
    EXPECT_EQ(Ticked(), Bit7Boxes());
    fake->SetStatusBytes({0x80, 0x80, 0x95, 0x80, 0x86, 0x90});
    fake->ClearRecord();

    Form5->Button2->Click();

    // Exactly one request: the refresh asks for nothing else.
    EXPECT_EQ(fake->LastRequest(), Request(0x80, "482917;"));
    EXPECT_EQ(fake->RequestCount(), 1);
    EXPECT_EQ(Form2->LastReply, &TheDeviceReply());
    EXPECT_EQ(Ticked(), Bit7Boxes() + Boxes({33, 35, 37, 26, 27, 45}));
    EXPECT_EQ(Form5->ComboBox1->Text(), QStringLiteral("5. Произвольный текстовый документ открыт"));
    EXPECT_EQ(Form34->PaymentFormCount, 6);
    EXPECT_EQ(Form1->StatusBar1->SimpleText(), QStringLiteral("   Модель:Velmar VR-K44,    Версия:3.00,     1234."));
    EXPECT_TRUE(boxes.Empty());
}

// The Password entry of the settings file's Communication section replaces the default password in
// the 0x80 request.
TEST_F(StatusViewTest, RefreshSendsThePasswordOfTheSettingsFile) {
    WriteSettings("[Communication]\r\nPassword=135790\r\n");
    EXPECT_TRUE(StatusRefresh());
    EXPECT_EQ(fake->LastRequest(), Request(0x80, "135790;"));
}

// Bit 0 of byte 0, service mode, is set, yet the status bar text is the same as without it.
TEST_F(StatusViewTest, RefreshLeavesOutTheServiceModeSuffix) {
    fake->SetStatusBytes({0x81, 0x80, 0x80, 0x80, 0x80, 0x80});
    EXPECT_TRUE(StatusRefresh());
    EXPECT_EQ(Form1->StatusBar1->SimpleText(), QStringLiteral("   Модель:Velmar VR-K44,    Версия:3.00,     1234."));
}

struct PaymentCase {
    const char* Field10;
    int Expected;
};

class RefreshPaymentForms : public StatusViewTest, public ::testing::WithParamInterface<PaymentCase> {};

// Field index 10, the eleventh field of the 0x80 reply, gives the count.
TEST_P(RefreshPaymentForms, ComeFromField10) {
    fake->Reply(0x80, "0000", {"M", "V", "T", "0", "0", "0", "96", "384", "42", "8", GetParam().Field10});
    EXPECT_TRUE(StatusRefresh());
    EXPECT_EQ(Form34->PaymentFormCount, GetParam().Expected);
}

// Zero, empty and non-numeric text fall back to 10. " 7" shows that a leading blank is accepted.
INSTANTIATE_TEST_SUITE_P(Fields, RefreshPaymentForms,
                         ::testing::Values(PaymentCase{"0", 10}, PaymentCase{"", 10}, PaymentCase{"abc", 10},
                                           PaymentCase{" 7", 7}));

// With only the model field present, version and third text come out empty and the count falls
// back to 10.
TEST_F(StatusViewTest, AShortReplyLeavesItsMissingFieldsEmpty) {
    fake->Reply(0x80, "0000", {"M"});
    EXPECT_TRUE(StatusRefresh());
    EXPECT_EQ(Form34->PaymentFormCount, 10);
    EXPECT_EQ(Form1->StatusBar1->SimpleText(), QStringLiteral("   Модель:M,    Версия:,     ."));
}

// While the timeout box shows, the view still has the previous reply's boxes. After the box closes
// it shows the failed reply. The status bar and payment count stay as they were.
TEST_F(StatusViewTest, RefreshWithoutReplyReportsTheTimeoutThenShowsTheFailedReply) {
    fake->SetStatusBytes({0x80, 0x80, 0x95, 0x80, 0x86, 0x90});
    int error = 0;
    Form2->LastReply = GetDiagnosticInfo(DefaultPassword(), error);
    Form5->Show();
    const QSet<QString> before = Ticked();
    ASSERT_EQ(before, Bit7Boxes() + Boxes({33, 35, 37, 26, 27, 45}));

    fake->AddFault(Fault::Silence());
    boxes.Expect(TimeoutMessage);
    QSet<QString> tickedWhileTheBoxShows;
    SeeViewWhenABoxShows(tickedWhileTheBoxShows);
    Form5->Button2->Click();

    EXPECT_EQ(tickedWhileTheBoxShows, before);
    // Once the box is closed the view shows the reply that failed: it carries no status at all.
    EXPECT_EQ(Ticked(), Bit7Boxes());
    EXPECT_EQ(Form5->ComboBox1->Text(), QStringLiteral("0. Документ закрыт"));
    EXPECT_EQ(Form1->StatusBar1->SimpleText(), StatusBarBefore);
    EXPECT_EQ(Form34->PaymentFormCount, 3);
    EXPECT_TRUE(IsNoReply(Form2->LastReply));
}

// A reply refused with 0101 still carries status bytes, and the view shows them. 0x81 gives box 1,
// 0x84 gives box 19, and 0x83 gives boxes 33 and 34 with state 3. The status bar is not touched.
TEST_F(StatusViewTest, RefreshRefusedWithAnErrorCodeShowsTheStatusOfThatReply) {
    Form5->Show();
    TickEverything();
    fake->SetStatusBytes({0x81, 0x84, 0x83, 0x80, 0x80, 0x80});
    fake->AddFault(Fault::Error("0101"));
    boxes.ExpectContaining(QStringLiteral("Проверка состояния регистратора:\n  "));
    Form5->Button2->Click();
    EXPECT_EQ(Ticked(), Bit7Boxes() + Boxes({1, 19, 33, 34}));
    EXPECT_EQ(Form5->ComboBox1->Text(), QStringLiteral("3. Состояние оплаты"));
    EXPECT_EQ(Form1->StatusBar1->SimpleText(), StatusBarBefore);
}

TEST_F(StatusViewTest, RefreshWithAnErrorCodeShowsItsText) {
    fake->AddFault(Fault::Error("0101"));
    QString expected;
    {
        // Five bytes copy "0101" with its terminating zero.
        DeviceReply reply;
        std::memcpy(reply.ErrorCode, "0101", 5);
        ASSERT_FALSE(DecodeDeviceError(reply, expected));
    }
    boxes.Expect(QStringLiteral("Проверка состояния регистратора:\n  ") + expected);
    // An error code makes StatusRefresh return false. Status bar and count are unchanged, and
    // LastReply keeps the failing code.
    EXPECT_FALSE(StatusRefresh());
    EXPECT_EQ(Form1->StatusBar1->SimpleText(), StatusBarBefore);
    EXPECT_EQ(Form34->PaymentFormCount, 3);
    EXPECT_EQ(ErrorCodeOf(Form2->LastReply), QStringLiteral("0101"));
}

// Refresh must not touch the line width or the status read flag.
TEST_F(StatusViewTest, RefreshChangesNeitherLineWidthNorStatusReadFlag) {
    Form1->LineWidthChars = 17;
    Form2->StatusReadFlag = 0;
    EXPECT_TRUE(StatusRefresh());
    EXPECT_EQ(Form1->LineWidthChars, 17);
    EXPECT_EQ(Form2->StatusReadFlag, 0);
}

TEST_F(StatusViewTest, CloseEndsTheModalView) {
    // Runs once Form5 is modal; Close must end it with mrCancel and leave it hidden.
    modals.Then([](TForm& form) {
        ASSERT_EQ(&form, Form5);
        Form5->Button1->Click();
    });
    EXPECT_EQ(Form5->ShowModal(), mrCancel);
    EXPECT_TRUE(modals.WasShown(Form5));
    EXPECT_FALSE(Form5->Visible());
}

}  // namespace
