#include "state/Unit5.h"

#include "device/DeviceReply.h"
#include "state/StatusRefresh.h"
#include "state/Unit2.h"

TForm5* Form5 = nullptr;

namespace {

// Number of the first box of each status byte: the left column holds bytes 0 to 2, the right one 3 to 5.
constexpr std::array<int, 6> FirstBoxOfByte = {1, 17, 33, 9, 25, 41};

constexpr int ReceiptStateByte = 2;

}  // namespace

TForm5::TForm5(TApplication& app) : TForm(app) {
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    Position = poScreenCenter;
    for (int byte = 0; byte < 6; ++byte)
        for (int bit = 0; bit < 8; ++bit) {
            const QString name = QStringLiteral("CheckBox%1").arg(FirstBoxOfByte[byte] + bit);
            bitBoxes_[byte][bit] = findChild<TCheckBox*>(name);
            Q_ASSERT(bitBoxes_[byte][bit] != nullptr);
        }

    OnActivate = [this](TObject* s) { FormActivate(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
}

void TForm5::FormActivate(TObject*) {
    ShowStatusBytes(Form2->LastReply);
}

void TForm5::Button1Click(TObject*) {
    Close();
}

void TForm5::Button2Click(TObject*) {
    // A failed refresh has shown its message box; the view then shows the failed reply, as its activation after
    // a box would (the program's own boxes do not activate it again).
    StatusRefresh();
    ShowStatusBytes(Form2->LastReply);
}

void TForm5::ShowStatusBytes(const DeviceReply* reply) {
    // A reply that never arrived carries six zero status bytes; a missing record is shown the same way.
    static const uint8_t noStatus[6] = {};
    const uint8_t* status = IsNoReply(reply) ? noStatus : reply->StatusBytes;
    for (int byte = 0; byte < 6; ++byte) {
        for (int bit = 0; bit < 7; ++bit)
            bitBoxes_[byte][bit]->SetChecked((status[byte] >> bit & 1) != 0);
        // The registrar keeps bit 7 of every status byte set; the reply record holds them with it cleared.
        bitBoxes_[byte][7]->SetChecked(true);
    }
    ComboBox1->SetItemIndex(status[ReceiptStateByte] & 0x0F);
}
