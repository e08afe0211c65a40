#pragma once

class QWidget;

namespace zef {

class TFormTovarKoder;
class TFormInfoOTovare;
class TFormObjImport;
class TFormPoznamka;
class TFormInfoObrazok;
class TForm_KalkulacieZmeny;
class TForm_OberonObj;

// The seven dialog windows of the program, created once after the main
// window, in this order, and living until the end (owned by the main window).
struct DialogWindows {
    explicit DialogWindows(QWidget *mainWindow);

    TFormTovarKoder *FormTovarKoder = nullptr;             // goods chooser
    TFormInfoOTovare *FormInfoOTovare = nullptr;           // quantity dialog
    TFormObjImport *FormObjImport = nullptr;               // import progress window
    TFormPoznamka *FormPoznamka = nullptr;                 // note dialog
    TFormInfoObrazok *FormInfoObrazok = nullptr;           // goods picture
    TForm_KalkulacieZmeny *Form_KalkulacieZmeny = nullptr; // calculation-parameter dialog
    TForm_OberonObj *Form_OberonObj = nullptr;             // Oberon order chooser
};

} // namespace zef
