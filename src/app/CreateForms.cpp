/*
 * Brings in, through one header per window, every global form pointer the program uses, and
 * creates them all through one application object. The header of each window declares its FormN
 * pointer, which CreateForm fills in. Creation runs strictly in the written order, so any window
 * whose set-up reads another window must come after it in the list. Adding a window means
 * including its header here and adding its call in the place its dependencies require.
 */
#include "app/CreateForms.h"

#include "app/Unit1.h"
#include "console/Unit14.h"
#include "console/Unit28.h"
#include "console/Unit40.h"
#include "fiscal/Unit15.h"
#include "fiscal/Unit19.h"
#include "fiscal/Unit22.h"
#include "fiscal/Unit26.h"
#include "fiscal/Unit32.h"
#include "fiscal/Unit36.h"
#include "fiscal/Unit37.h"
#include "fiscal/Unit44.h"
#include "fiscal/Unit50.h"
#include "fiscal/Unit51.h"
#include "fiscal/Unit53.h"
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
#include "state/Unit2.h"
#include "state/Unit5.h"
#include "utilities/Unit11.h"
#include "utilities/Unit12.h"
#include "utilities/Unit13.h"
#include "utilities/Unit16.h"
#include "utilities/Unit17.h"
#include "utilities/Unit18.h"
#include "utilities/Unit27.h"
#include "utilities/Unit29.h"
#include "utilities/Unit3.h"
#include "utilities/Unit30.h"
#include "utilities/Unit33.h"
#include "utilities/Unit34.h"
#include "utilities/Unit38.h"
#include "utilities/Unit39.h"
#include "utilities/Unit4.h"
#include "utilities/Unit43.h"
#include "utilities/Unit45.h"
#include "utilities/Unit46.h"
#include "utilities/Unit47.h"
#include "utilities/Unit52.h"
#include "utilities/Unit6.h"
#include "utilities/Unit7.h"

// The numbering runs from Form1 to Form57, then jumps to Form65. A new window gets its own line
// wherever its start-up order requires it.
void CreateAllForms(TApplication& app) {
    app.CreateForm(Form1);
    app.CreateForm(Form2);
    app.CreateForm(Form3);
    app.CreateForm(Form4);
    app.CreateForm(Form5);
    app.CreateForm(Form6);
    app.CreateForm(Form7);
    app.CreateForm(Form8);
    app.CreateForm(Form9);
    app.CreateForm(Form10);
    app.CreateForm(Form11);
    app.CreateForm(Form12);
    app.CreateForm(Form13);
    app.CreateForm(Form14);
    app.CreateForm(Form15);
    app.CreateForm(Form16);
    app.CreateForm(Form17);
    app.CreateForm(Form18);
    app.CreateForm(Form19);
    app.CreateForm(Form20);
    app.CreateForm(Form21);
    app.CreateForm(Form22);
    app.CreateForm(Form23);
    app.CreateForm(Form24);
    app.CreateForm(Form25);
    app.CreateForm(Form26);
    app.CreateForm(Form27);
    app.CreateForm(Form28);
    app.CreateForm(Form29);
    app.CreateForm(Form30);
    app.CreateForm(Form31);
    app.CreateForm(Form32);
    app.CreateForm(Form33);
    app.CreateForm(Form34);
    app.CreateForm(Form35);
    app.CreateForm(Form36);
    app.CreateForm(Form37);
    app.CreateForm(Form38);
    app.CreateForm(Form39);
    app.CreateForm(Form40);
    app.CreateForm(Form41);
    app.CreateForm(Form42);
    app.CreateForm(Form43);
    app.CreateForm(Form44);
    app.CreateForm(Form45);
    app.CreateForm(Form46);
    app.CreateForm(Form47);
    app.CreateForm(Form48);
    app.CreateForm(Form49);
    app.CreateForm(Form50);
    app.CreateForm(Form51);
    app.CreateForm(Form52);
    app.CreateForm(Form53);
    app.CreateForm(Form54);
    app.CreateForm(Form55);
    app.CreateForm(Form56);
    app.CreateForm(Form57);
    app.CreateForm(Form65);
}
