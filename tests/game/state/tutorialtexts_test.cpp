// The tutorial's step texts byte for byte: each as written in UTF-8 here,
// turned into Windows-1250, must equal the tutorial's table, T1 to T8
// composed from the shared rule names included, and no byte of them may
// belong to a UTF-8 sequence.
#include "game/state/tutorialtexts.h"

#include "windows1250.h"

#include <gtest/gtest.h>

#include <string>

using TextBytes::hex;
using TextBytes::windows1250;

namespace {

// Each entry is the UTF-8 text of one step, T0 to T9 in step order; windows1250 turns each Polish
// letter's two UTF-8 bytes into one byte, so the compared strings are shorter than these literals.
const char* const EXPECTED[] = {
    "Sterowanie:\n"
    " - Przytrzymaj prawy przycisk myszy aby przesuwać kamerę (lub naciśnij strzałki na klawiaturze).\n"
    " - Rolka: obrót kamery\n"
    " - CTRL+rolka: przybliżenie/oddalenie kamery.\n"
    "\n"
    "Plansza składa się z pól neutralnych, wrogich (jaśniejszych), oraz twoich (ciemniejszych). Wieże możesz "
    "budować na swoich polach. Kliknij przycisk z lewej i wstaw wieżę.\n"
    "Naciśnij przycisk z żółtym wielokropkiem po lewej aby przejść dalej.", // T0
    "Włączona została reguła: \"Gracz: Koszty budowania\".\n"
    "Wstawienie wieży powoduje zużycie zasobów (lewy górny róg).", // T1
    "Włączona została reguła: \"Wróg: Tworzenie jednostek\".\n"
    "Z nory falami wychodzą wrogowie. Zabita jednostka zostawia duszę, po którą z twojej bazy wychodzą "
    "akolici. Odesłana dusza staje się twoimi zasobami.", // T2
    "Włączona została reguła: \"Gracz: Utrata zdrowia\".\n"
    "Każdy wróg który dojdzie do twojej bazy zmniejszy stan twojego zdrowia o 1 (HP, lewy górny róg).", // T3
    "Włączona została reguła: \"Gracz: Zużywanie zasobów\".\n"
    "Wieże i zajęte przez ciebie pola powoli zużywają zasoby. Gdy zasoby spadną do zera, zaczynasz powoli "
    "tracić zdrowie. Tempo zużycia zasobów pokazane jest pod zasobami (lewy górny róg).", // T4
    "Włączona została reguła: \"Wróg: Rozbudowa\".\n"
    "Co pewien czas królicze nory będą wchodziły w stan rozbudowy. Gdy rozbudowa się zakończy, na losowym "
    "polu obok pojawi się kolejna nora.", // T5
    "Włączona została reguła: \"Wróg: Preferowanie tulbenek\".\n"
    "Wrogowie przechodząc koło pola tulbenkowego na którym są tulbenki będą zbaczali z trasy.", // T6
    "Włączona została reguła: \"Wróg: Unikanie wież\".\n"
    "Wrogowie będą starali się unikać wchodzenia na miny lub przechodzenia koło twoich wież.", // T7
    "Włączona została reguła: \"Gracz: Deptanie tulbenek\".\n"
    "Akolici chodząc po polach tulbenkowych będą powodowali znikanie tulbenek (wrogie jednostki robią to "
    "zawsze).", // T8
    "Aby wygrać: zbuduj pola tulbenkowe na wszystkich polach. Aby pozbyć się króliczej nory, postaw koło "
    "niej wieżę atakującą obszarowo (W, czerwona dziura).\n"
    "\n"
    "...i to by było na tyle w kwestii podstaw gry. Wciśnij ESC i wróć do menu głównego aby rozpocząć zwykłą "
    "grę. Menu pomoc zawiera szczegółowe informacje o mechanice gry.", // T9
};

} // namespace

TEST(TutorialTexts, EveryStepTextIsItsWindows1250Bytes)
{
    // Fails the build, before any byte is compared, when this list and the tutorial's table hold
    // different counts of texts.
    static_assert(sizeof EXPECTED / sizeof EXPECTED[0] == Game::TUTORIAL_TEXT_COUNT);
    // k runs over the table's count, so T0 is the controls text and T9 the closing one.
    for (int k = 0; k < Game::TUTORIAL_TEXT_COUNT; ++k) {
        // A non-ASCII letter missing from LETTERS adds its own failure and comes out as '?', so
        // the comparison below fails too.
        const std::string expected = windows1250(EXPECTED[k]);
        const std::string& actual = Game::TutorialTexts[k];
        // Both sides are also printed as hex, since Windows-1250 letters show garbled in a UTF-8
        // terminal.
        EXPECT_EQ(expected, actual) << "T" << k << "\nexpected " << hex(expected) << "\nactual   "
                                    << hex(actual);
        // Beyond equality, the table's own bytes may be only line breaks, printable ASCII and the
        // bytes of LETTERS, with no lead byte followed by its continuation bytes; a table text
        // stored as UTF-8 fails here under its name, for example T3.
        TextBytes::expectFontBytes(actual, "T" + std::to_string(k));
    }
}
