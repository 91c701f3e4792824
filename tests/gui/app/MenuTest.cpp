/*
 * Checks the main menu against the windows it opens. Each row of a table pairs a menu item with
 * its expected caption and the window it should open, and a parameterized test clicks every item.
 * It then checks that exactly one modal window opened and closed again, and that the main window's
 * activation ran once more afterwards. Other tests cover the order of the top-level menus and
 * which are enabled, the command-test console, the choice of modem window by device model, and the
 * captions of the window shells. They rely on the base fixture's recorders of modal windows,
 * message boxes and sleeps.
 */
#include <functional>

#include "app/CreateForms.h"
#include "app/Unit1.h"
#include "console/Unit14.h"
#include "console/Unit28.h"
#include "fiscal/Unit15.h"
#include "fiscal/Unit19.h"
#include "fiscal/Unit26.h"
#include "fiscal/Unit32.h"
#include "fiscal/Unit37.h"
#include "fiscal/Unit44.h"
#include "fiscal/Unit50.h"
#include "fiscal/Unit51.h"
#include "fiscal/Unit53.h"
#include "gui/app/MainWindowFixture.h"
#include "network/Unit42.h"
#include "network/Unit49.h"
#include "network/Unit54.h"
#include "network/Unit55.h"
#include "network/Unit56.h"
#include "network/Unit57.h"
#include "network/Unit65.h"
#include "sales/Unit10.h"
#include "sales/Unit20.h"
#include "sales/Unit21.h"
#include "sales/Unit23.h"
#include "sales/Unit24.h"
#include "sales/Unit25.h"
#include "sales/Unit31.h"
#include "sales/Unit35.h"
#include "sales/Unit41.h"
#include "sales/Unit48.h"
#include "sales/Unit8.h"
#include "sales/Unit9.h"
#include "utilities/Unit11.h"
#include "utilities/Unit12.h"
#include "utilities/Unit13.h"
#include "utilities/Unit27.h"
#include "utilities/Unit3.h"
#include "utilities/Unit34.h"
#include "utilities/Unit38.h"
#include "utilities/Unit39.h"
#include "utilities/Unit45.h"
#include "utilities/Unit6.h"
#include "utilities/Unit7.h"

namespace {

// Item and Window are lambdas because the table is built before any test runs, while Form1 and the
// other forms are created only in SetUp. Reading the pointers when the table is built would
// capture ones made before SetUp.
struct MenuRow {
    const char* Name;
    std::function<TMenuItem*()> Item;
    std::function<TForm*()> Window;
    const char* Caption;  // of the item
};

// Gives the row's item name to gtest's parameter printing.
void PrintTo(const MenuRow& row, std::ostream* out) {
    *out << row.Name;
}

// #item turns the member name into the row's Name, so each row needs its item written only once.
#define ROW(item, form, caption)                                                             \
    MenuRow {                                                                                \
#item, [] { return Form1->item; }, [] { return static_cast<TForm*>(form); }, caption \
    }

const MenuRow kMenuRows[] = {
    ROW(N7, Form20, "Программировать товары"),
    ROW(N8, Form21, "Фискальный чек"),
    ROW(N9, Form8, "Печать нефискального чека"),
    ROW(N10, Form9, "Служебное внесение и изъятие денег"),
    ROW(N16, Form35, "Аннулирование и закрытие чека"),
    ROW(N24, Form28, "Запуск скрипта"),
    ROW(N11, Form10, "Информация о свободных ресурсах и статусе"),
    ROW(TKM2K81, Form48, "Печать дневных отчетов TKM2K8"),
    ROW(N12, Form23, "Печать дневных отчетов"),
    ROW(N13, Form25, "Печать периодического отчета "),
    ROW(N14, Form24, "Отчет по реализованным товарам"),
    ROW(N22, Form31, "Печать дополнительных дневных отчетов"),
    ROW(N15, Form41, "Копия фискальных чеков по сквозным номерам"),
    ROW(N25, Form11, "Заголовок чека и рекламный текст"),
    ROW(N26, Form12, "Параметры операторов"),
    ROW(N36, Form34, "Параметры оплаты"),
    ROW(N27, Form13, "Пароли"),
    ROW(N18, Form6, "Загрузка логотипа"),
    ROW(N40, Form45, "Чтение внутреннего ПО"),
    ROW(N20, Form7, "Фискальная память"),
    ROW(N21, Form27, "Дата и время"),
    ROW(N1, Form38, "Техническое обслуживание"),
    ROW(N3, Form39, "Служебные счетчики"),
    ROW(N29, Form15, "Установить заводской номер"),
    ROW(N30, Form37, "Чтение и программирование"),
    ROW(N19, Form26, "Параметры регистратора"),
    ROW(N42, Form49, "Параметры связи  с сервером эквайера"),
    ROW(N33, Form42, "Параметры сервера удаленного сервиса"),
    ROW(N38, Form65, "Параметры сервера  Ethernet  продаж"),
    ROW(N34, Form54, "Параметры сервера хранения КЛЕФ"),
    ROW(WiFi1, Form55, "Параметры  настройки WiFi"),
    ROW(N35, Form56, "Параметры настройки ТУВЕР"),
    ROW(N37, Form57, "Параметры настройки ДОЛМ"),
    ROW(N23, Form32, "Позиция десятичной точки"),
    ROW(N32, Form19, "Фискализация"),
    ROW(IDDEV1, Form50, "Установить и прочитать ID_DEV"),
    ROW(N44, Form53, "Последний сеанс связи с эквайером"),
    ROW(N5, Form3, "О программе..."),
};

#undef ROW

// Windows that read the registrar each time they open: without a link they report the time-out.
// The boxes a window that reads the registrar when it opens shows with no registrar connected.
QStringList OpeningMessages(const TForm* window) {
    // Opening this window checks the registrar state, and with no link that check times out.
    if (window == Form35) return {QStringLiteral("Проверка состояния регистратора:\n  Таймаут устройства! Ошибка!")};
    // This window reports three separate failures as it opens, in this order.
    if (window == Form42)
        return {QStringLiteral("Ошибка выполнения команды. Таймаут."),
                QStringLiteral("Команда работы c DNS :\n  Таймаут устройства! Ошибка!"),
                QStringLiteral("Ошибка выполнения команды. Таймаут.")};
    if (window == Form6) return {QStringLiteral("Ошибка! Таймаут устройства!")};
    // Reads its network view on activation until one read succeeds.
    if (window == Form56) return {QStringLiteral("Ошибка выполнения команды. Таймаут!")};
    // All other rows expect no box while their window opens.
    return {};
}

}  // namespace

class MenuItemOpens : public MainWindowTest, public ::testing::WithParamInterface<MenuRow> {};

TEST_P(MenuItemOpens, ItsWindowModallyAndTheMainWindowIsActivatedAgain) {
    // The saved address is what the activation after the modal closes must put back into the edit.
    ShowMainWindowWith("Address=10.1.1.1\r\n");
    // As a connection attempt leaves them.
    for (TMenuItem* menu : {Form1->N6, Form1->N2, Form1->N4, Form1->N17, Form1->N28, Form1->N24})
        menu->SetEnabled(true);
    const MenuRow& row = GetParam();
    TMenuItem* item = row.Item();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Caption(), QString::fromUtf8(row.Caption));
    bool modalWhileShown = false;
    // The callback runs while the window is shown, so Modal() is read at the moment it matters.
    modals.Then([&](TForm& form) { modalWhileShown = form.Modal(); });
    // Text that the rerun activation should replace with the saved address.
    Form1->Edit1->SetText("typed");
    // Drops the pause from the first activation, so only the one from the reactivation after the
    // modal is counted.
    clock.ClearSleeps();
    for (const QString& message : OpeningMessages(row.Window()))
        boxes.Expect(message);
    // The receipt window asks for an article file while none has been loaded.
    if (item == Form1->N8) files.Cancel();

    item->Click();

    // One click must open exactly one window. A second modal would mean the item chained into
    // another window.
    ASSERT_EQ(modals.Count(), 1);
    EXPECT_EQ(modals.Last(), row.Window());
    EXPECT_TRUE(modalWhileShown);
    // The window must be closed again by the time Click returns.
    EXPECT_FALSE(row.Window()->Visible());
    // The activation ran again: it paused and put the saved address back.
    EXPECT_EQ(clock.Sleeps(), std::vector<int>{1000});
    // Shows that the activation reread the file instead of keeping the typed text.
    EXPECT_EQ(Form1->Edit1->Text(), "10.1.1.1");
}

// One test per row of the table. PrintTo names each row by its item.
INSTANTIATE_TEST_SUITE_P(Menu, MenuItemOpens, ::testing::ValuesIn(kMenuRows));

TEST_F(MainWindowTest, MenuTreeHasItsMenusInOrderWithTheDeviceMenusDisabled) {
    TMenuItem* root = Form1->MainMenu1->Items;
    // Six top-level menus. Every top-level menu except the last starts disabled until a connection
    // attempt, as the loop below checks.
    ASSERT_EQ(root->Count(), 6);
    const char* captions[] = {"Продажа", "Команды", "Отчеты", "Утилиты", "Фискальные параметры", "О программе..."};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(root->Items(i)->Caption(), QString::fromUtf8(captions[i]));
    EXPECT_EQ(root->Items(0), Form1->N6);
    EXPECT_EQ(root->Items(1), Form1->N4);
    EXPECT_EQ(root->Items(2), Form1->N2);
    EXPECT_EQ(root->Items(3), Form1->N17);
    EXPECT_EQ(root->Items(4), Form1->N28);
    EXPECT_EQ(root->Items(5), Form1->N5);
    for (TMenuItem* menu : {Form1->N6, Form1->N4, Form1->N2, Form1->N17, Form1->N28})
        EXPECT_FALSE(menu->Enabled()) << menu->Caption().toStdString();
    EXPECT_TRUE(Form1->N5->Enabled());
    EXPECT_EQ(Form1->N6->Count(), 5);
    EXPECT_EQ(Form1->N4->Count(), 2);
    EXPECT_EQ(Form1->N2->Count(), 7);
    EXPECT_EQ(Form1->N28->Count(), 15);
    // The item exists with its caption but is hidden.
    EXPECT_FALSE(Form1->N41->Visible());
    EXPECT_EQ(Form1->N41->Caption(), "Ширина чековой ленты");
}

TEST_F(MainWindowTest, CommandTestOpensTheConsoleWithItsTitle) {
    ShowMainWindowWith("");
    QString captionWhileShown;
    QString panelWhileShown;
    // The caption and status panel are captured while the console is open, not after it closes.
    modals.Then([&](TForm&) {
        captionWhileShown = Form14->Caption();
        panelWhileShown = Form14->StatusBar1->PanelText(0);
    });
    Form1->N31->Click();

    EXPECT_EQ(modals.Last(), Form14);
    EXPECT_EQ(captionWhileShown, "Тест команд");
    EXPECT_EQ(panelWhileShown, "   Тест команд:  ");
    EXPECT_EQ(Form14->Caption(), "Тест команд");
    // The console's caption is the same as the menu item's caption.
    EXPECT_EQ(Form1->N31->Caption(), "Тест команд");
}

// ModemModel tells which window the test expects for that model name: Form44 when true, Form51
// when false.
struct ModemCase {
    const char* Model;
    bool ModemModel;
};

void PrintTo(const ModemCase& c, std::ostream* out) {
    *out << '"' << c.Model << '"';
}

class ModemState : public MainWindowTest, public ::testing::WithParamInterface<ModemCase> {};

// Clicking twice shows that the model suffix is not added onto a caption already carrying it.
TEST_P(ModemState, OpensTheWindowOfTheModel) {
    ShowMainWindowWith("");
    Form1->DeviceModelName = QString::fromUtf8(GetParam().Model);
    QStringList captions;
    const auto record = [&](TForm& form) { captions << form.Caption(); };
    modals.Then(record);
    modals.Then(record);
    Form1->N43->Click();
    Form1->N43->Click();

    // Each click must open exactly one window.
    ASSERT_EQ(modals.Count(), 2);
    if (GetParam().ModemModel) {
        EXPECT_EQ(modals.Shown()[0], Form44);
        EXPECT_EQ(modals.Shown()[1], Form44);
        // The caption while shown is the base caption followed by the model name, for example
        // "Состояние модема для Velmar KSM-20L".
        const QString expected = "Состояние модема для " + Form1->DeviceModelName;
        EXPECT_EQ(captions, QStringList({expected, expected}));
        // After closing, the caption is back to its base text, which is why the second click shows
        // the same caption as the first.
        EXPECT_EQ(Form44->Caption(), "Состояние модема для ");
    } else {
        EXPECT_EQ(modals.Shown()[0], Form51);
        EXPECT_EQ(modals.Shown()[1], Form51);
    }
}

// An empty model name counts with the non-modem models here.
INSTANTIATE_TEST_SUITE_P(Models, ModemState,
                         ::testing::Values(ModemCase{"Velmar KSM-20L", true}, ModemCase{"VR-4Q72T", true},
                                           ModemCase{"KSM-20M", true}, ModemCase{"Velmar VR-K44", false},
                                           ModemCase{"", false}));

// Checked without showing any window. Several window captions differ from the menu item that opens
// them, for example Form20 against N7.
TEST_F(MainWindowTest, WindowShellsCarryTheirCaptions) {
    const std::pair<TForm*, const char*> windows[] = {
        {Form20, "Загрузка артикулов в регистратор"},
        {Form21, "Фискальный чек"},
        {Form8, "Нефискальный чек"},
        {Form9, "Служебное внесение и изъятие денег"},
        {Form35, "Аннулирование и закрытие чека"},
        {Form10, "Информация о свободных ресурсах и статусе"},
        {Form48, "TKM2K8 дневные отчеты"},
        {Form23, "Печать дневных отчетов"},
        {Form25, "Печать периодического отчета "},
        {Form24, "Отчет по реализованным товарам"},
        {Form31, "Печать дополнительных дневных отчетов"},
        {Form41, "Копия чека"},
        {Form11, "Заголовок и рекламный текст"},
        {Form12, "Параметры операторов"},
        {Form34, "Параметры оплаты"},
        {Form13, "Пароли"},
        {Form6, "Программирования логотипа"},
        {Form45, "Чтение ПО"},
        {Form7, "Чтение/запись/обнуление фискальной памяти"},
        {Form27, "Дата и время"},
        {Form38, "Техническое обслуживание"},
        {Form39, "Служебные счетчики"},
        {Form49, "Параметры связи с сервером эквайера"},
        {Form42, "Параметры сервера удаленного сервиса"},
        {Form65, "Параметры сервера  Ethernet  продаж"},
        {Form54, "Параметры сервера хранения КЛЕФ"},
        {Form55, "Параметры настройки WiFi"},
        {Form56, "Тувер"},
        {Form57, "ДОЛМ"},
        {Form44, "Состояние модема для "},
        {Form51, "Состояние модема"},
    };
    for (const auto& [form, caption] : windows)
        EXPECT_EQ(form->Caption(), QString::fromUtf8(caption)) << form->objectName().toStdString();
}
