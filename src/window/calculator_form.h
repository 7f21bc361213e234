#pragma once

// The calculator's one window: six entry fields, the SUM button, and eight race rows by six
// attribute columns with a column of totals. Its labels are the cost sheet: they hold the only
// copy of every cell and total. The controls are created and bound from the description in
// calculator_form_description.cpp. Cells and totals offer their numbers and the whole sheet to
// the clipboard from a context menu.

#include "platform/core/t_controls.h"
#include "platform/core/t_form.h"
#include "platform/core/t_menus.h"
#include "window/sheet_for_screen_readers.h"

class TCalculatorForm : public TForm {
public:
    TCalculatorForm();

    // Column headers, then row headers.
    TLabel* StrLbl = nullptr;
    TLabel* DexLbl = nullptr;
    TLabel* ConLbl = nullptr;
    TLabel* IntLbl = nullptr;
    TLabel* WisLbl = nullptr;
    TLabel* ChaLbl = nullptr;
    TLabel* BarbarianLbl = nullptr;
    TLabel* DwarfLbl = nullptr;
    TLabel* ElfLbl = nullptr;
    TLabel* GnomeLbl = nullptr;
    TLabel* HalfelfLbl = nullptr;
    TLabel* HobbitLbl = nullptr;
    TLabel* HumanLbl = nullptr;
    TLabel* TrollLbl = nullptr;
    // Entry fields.
    TEdit* StrEdt = nullptr;
    TEdit* DexEdt = nullptr;
    TEdit* ConEdt = nullptr;
    TEdit* IntEdt = nullptr;
    TEdit* WisEdt = nullptr;
    TEdit* ChaEdt = nullptr;
    // Cells, attribute by attribute, race by race.
    TLabel* BarbarianStrLbl = nullptr;
    TLabel* DwarfStrLbl = nullptr;
    TLabel* ElfStrLbl = nullptr;
    TLabel* GnomeStrLbl = nullptr;
    TLabel* HalfelfStrLbl = nullptr;
    TLabel* HobbitStrLbl = nullptr;
    TLabel* HumanStrLbl = nullptr;
    TLabel* TrollStrLbl = nullptr;
    TLabel* BarbarianDexLbl = nullptr;
    TLabel* DwarfDexLbl = nullptr;
    TLabel* ElfDexLbl = nullptr;
    TLabel* GnomeDexLbl = nullptr;
    TLabel* HalfelfDexLbl = nullptr;
    TLabel* HobbitDexLbl = nullptr;
    TLabel* HumanDexLbl = nullptr;
    TLabel* TrollDexLbl = nullptr;
    TLabel* BarbarianConLbl = nullptr;
    TLabel* DwarfConLbl = nullptr;
    TLabel* ElfConLbl = nullptr;
    TLabel* GnomeConLbl = nullptr;
    TLabel* HalfelfConLbl = nullptr;
    TLabel* HobbitConLbl = nullptr;
    TLabel* HumanConLbl = nullptr;
    TLabel* TrollConLbl = nullptr;
    TLabel* BarbarianIntLbl = nullptr;
    TLabel* DwarfIntLbl = nullptr;
    TLabel* ElfIntLbl = nullptr;
    TLabel* GnomeIntLbl = nullptr;
    TLabel* HalfelfIntLbl = nullptr;
    TLabel* HobbitIntLbl = nullptr;
    TLabel* HumanIntLbl = nullptr;
    TLabel* TrollIntLbl = nullptr;
    TLabel* BarbarianWisLbl = nullptr;
    TLabel* DwarfWisLbl = nullptr;
    TLabel* ElfWisLbl = nullptr;
    TLabel* GnomeWisLbl = nullptr;
    TLabel* HalfelfWisLbl = nullptr;
    TLabel* HobbitWisLbl = nullptr;
    TLabel* HumanWisLbl = nullptr;
    TLabel* TrollWisLbl = nullptr;
    TLabel* BarbarianChaLbl = nullptr;
    TLabel* DwarfChaLbl = nullptr;
    TLabel* ElfChaLbl = nullptr;
    TLabel* GnomeChaLbl = nullptr;
    TLabel* HalfelfChaLbl = nullptr;
    TLabel* HobbitChaLbl = nullptr;
    TLabel* HumanChaLbl = nullptr;
    TLabel* TrollChaLbl = nullptr;
    TButton* SumBtn = nullptr;
    // Totals.
    TLabel* BarbarianSumLbl = nullptr;
    TLabel* DwarfSumLbl = nullptr;
    TLabel* ElfSumLbl = nullptr;
    TLabel* GnomeSumLbl = nullptr;
    TLabel* HalfelfSumLbl = nullptr;
    TLabel* HobbitSumLbl = nullptr;
    TLabel* HumanSumLbl = nullptr;
    TLabel* TrollSumLbl = nullptr;

    void SumBtnClick(TObject* Sender);

private:
    // For cells and totals: "Copy" (the label's number) and "Copy Table" (the whole sheet,
    // Ctrl+Shift+C anywhere in the window).
    TPopupMenu sheet_menu_;
    SumAnnouncements sum_announcements_;
};
