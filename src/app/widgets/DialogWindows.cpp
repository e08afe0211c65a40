/*
 * Creates the program's seven dialog windows, passing the main window to each as its parent
 * widget.
 */
#include "app/widgets/DialogWindows.h"

#include "calc/widgets/TForm_KalkulacieZmeny.h"
#include "import/widgets/TFormObjImport.h"
#include "import/widgets/TForm_OberonObj.h"
#include "order/widgets/TFormInfoOTovare.h"
#include "order/widgets/TFormInfoObrazok.h"
#include "order/widgets/TFormPoznamka.h"
#include "order/widgets/TFormTovarKoder.h"

namespace zef {

// Members are initialised in their declaration order, which this list repeats, so reordering the
// fields changes the order in which the dialogs are created.
DialogWindows::DialogWindows(QWidget *mainWindow)
    : FormTovarKoder(new TFormTovarKoder(mainWindow)), FormInfoOTovare(new TFormInfoOTovare(mainWindow)),
      FormObjImport(new TFormObjImport(mainWindow)), FormPoznamka(new TFormPoznamka(mainWindow)),
      FormInfoObrazok(new TFormInfoObrazok(mainWindow)),
      Form_KalkulacieZmeny(new TForm_KalkulacieZmeny(mainWindow)),
      Form_OberonObj(new TForm_OberonObj(mainWindow))
{
}

} // namespace zef
