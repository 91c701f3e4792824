/*
 * Checks the command catalogue's lookups by command code: the name text and the parameter
 * template. Sample codes are compared with hand-copied texts, and codes without an entry must give
 * the not-found name with an empty template. The range 20h to A3h must hold exactly 49 named
 * codes. The raw name must be code page 1251 bytes.
 */
#include "device/CommandCatalogue.h"

#include <gtest/gtest.h>

// Names and templates copied by hand, spacing included.
TEST(CommandCatalogue, NamesAndTemplatesOfSampleCodes) {
    // Texts must match exactly, so the double blanks in the 65h name and the 81h template are part
    // of what is checked.
    const struct {
        int Code;
        const char* Name;
        const char* Template;
    } cases[] = {
        {0x20, "Команда 20h: Установка даты и времени", "<DDMMYY>;<HHMM>;"},
        {0x21, "Команда 21h: Чтение даты и времени", "Параметров нет"},
        {0x2B, "Команда 2Bh: Установить пароли Режимов",
         "<пароль ручных отчетов>;<пароль прогр.>;<пароль отчетов>;<пароль администратора>;"},
        {0x43, "Команда 43h: Программирование фискального номера", "<фискальный номер>"},
        {0x46, "Команда 46h: Чтение налогового/идентификационного номера", "<Параметров нет>"},
        {0x62, "Команда 62h: Закрытие нефискального чека", "Параметров нет"},
        {0x65, "Команда 65h: Закрытие  фискального чека", "Параметров нет"},
        {0x81, "Команда 81h: Вывод информации на дисплей", "<функция  (0-3)>;<текст>;"},
        {0xA2, "Команда A2h: Поиск отчета по дате", "<дата DDMMYY>;<тип: 0 - первый, 1 - последний>;"},
        {0xA3, "Команда A3h: Печать периодического отчета",
         "<номер начального>;<номер завершающего>;<тип: 0 - сокращенный, 1 - полный>;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandNameText(c.Code), QString(c.Name)) << std::hex << c.Code;
        EXPECT_EQ(CommandTemplateText(c.Code), QString(c.Template)) << std::hex << c.Code;
    }
}

TEST(CommandCatalogue, CodesWithoutEntryGiveTheNotFoundText) {
    const QString notFound("Неверная команда");
    // The list mixes holes inside 20h..A3h with values outside it, including 100h and -1, so
    // out-of-range codes must be rejected as well as gaps.
    for (int code : {0x00, 0x1F, 0x2A, 0x31, 0x35, 0x3F, 0x49, 0x5F, 0x70, 0x7F, 0x84, 0x9F, 0xA4, 0xFF, 0x100, -1}) {
        EXPECT_EQ(CommandNameText(code), notFound) << std::hex << code;
        EXPECT_EQ(CommandTemplateText(code), QString("")) << std::hex << code;
    }
}

TEST(CommandCatalogue, FortyNineCodesHaveEntries) {
    int named = 0;
    for (int code = 0x20; code <= 0xA3; ++code)
        if (CommandNameText(code) != QString("Неверная команда")) {
            ++named;
            EXPECT_FALSE(CommandTemplateText(code).isEmpty()) << std::hex << code;
            const QString prefix = QString("Команда %1h: ").arg(QString::number(code, 16).toUpper());
            EXPECT_TRUE(CommandNameText(code).startsWith(prefix)) << std::hex << code;
        }
    EXPECT_EQ(named, 49);
}

TEST(CommandCatalogue, NamesAreCodePage1251Bytes) {
    // "Команда" in code page 1251.
    EXPECT_EQ(QByteArray(CommandNameOf(0x20)).left(7), QByteArray("\xCA\xEE\xEC\xE0\xED\xE4\xE0"));
}
