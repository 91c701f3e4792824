// The about box: the version with the build date, and the models served.
#include <QRegularExpression>

#include "UtilityFixture.h"
#include "app/BuildInfo.h"
#include "utilities/Unit3.h"

namespace {

using AboutBoxTest = UtilityWindowTest;

TEST_F(AboutBoxTest, LabelsShowTheVersionTheBuildDateAndTheModels) {
    EXPECT_EQ(Form3->Caption(), "О программе Kastor");
    const QString label = Form3->Label1->Caption();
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
