// The about box: the version with the build date, and the models served.
#include <QRegularExpression>

#include "UtilityFixture.h"
#include "app/BuildInfo.h"
#include "app/Unit1.h"
#include "utilities/Unit11.h"
#include "utilities/Unit12.h"
#include "utilities/Unit13.h"
#include "utilities/Unit27.h"
#include "utilities/Unit3.h"
#include "utilities/Unit34.h"
#include "utilities/Unit38.h"
#include "utilities/Unit39.h"

namespace {

using AboutBoxTest = UtilityWindowTest;

TEST_F(AboutBoxTest, LabelsShowTheVersionTheBuildDateAndTheModels) {
    EXPECT_EQ(Form3->Caption(), "О программе Kastor");
    const QString label = Form3->Label1->Caption();
    // The date part has the compiler's __DATE__ shape, "Mmm dd yyyy", where a one-digit day has a
    // leading space. The exact comparison that follows ties it to BuildDateText.
    EXPECT_TRUE(QRegularExpression(R"(^ПО Kastor \(вер\. 2\.03 от [A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}\)$)")
                    .match(label)
                    .hasMatch())
        << label.toStdString();
    EXPECT_EQ(label, "ПО Kastor (вер. 2.03 от " + BuildDateText() + ")");
    EXPECT_EQ(Form3->Label3->Caption(),
              "ПО инициализации регистраторов Velmar VR-4Q72T, VR-K8R1, \r\n KSM-20, VR-9M6, VR-44K, Velmar VR6W20T "
              "(в режиме Ворсел)");
    EXPECT_EQ(Form3->Button1->Caption(), "Закрыть");
    Form3->Show();
    Form3->Button1->Click();
    EXPECT_FALSE(Form3->Visible());
}

}  // namespace

namespace {

// Each item of the utilities menu and the about item opens its window modally.
TEST_F(AboutBoxTest, MenuItemsOpenTheirWindows) {
    // Each menu item is paired with the form it must open. The modal fake records each form as the
    // last one shown and leaves it hidden.
    const std::vector<std::pair<TMenuItem*, TForm*>> items = {
        {Form1->N25, Form11}, {Form1->N26, Form12}, {Form1->N36, Form34}, {Form1->N27, Form13},
        {Form1->N21, Form27}, {Form1->N1, Form38},  {Form1->N3, Form39},  {Form1->N5, Form3}};
    Form1->N17->SetEnabled(true);
    for (const auto& [item, form] : items) {
        item->Click();
        EXPECT_EQ(modals.Last(), form) << form->objectName().toStdString();
        EXPECT_FALSE(form->Visible());
    }
    // One modal per item, eight in all, and none of them showed a message box.
    EXPECT_EQ(modals.Count(), 8);
    EXPECT_TRUE(boxes.Empty());
}

}  // namespace
