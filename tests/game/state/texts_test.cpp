// The shared table of interface texts, byte for byte: each text as it is
// written in UTF-8 here, turned into Windows-1250, must equal the table's
// bytes, and no table byte may belong to a UTF-8 sequence.
#include "game/state/texts.h"

#include "windows1250.h"

#include <gtest/gtest.h>

#include <string>

using TextBytes::hex;
using TextBytes::windows1250;

namespace {

// The texts as written in UTF-8, in the table's order, with their format fields such as %c and %d
// kept as they stand; the static assertion below holds their count to the table's.
const char* const EXPECTED[] = {
    "Koszt: %c (Utrzymanie: %d)\n"
    "Ulepszenie: %u\n"
    "Usunięcie: %s\n"
    "Atakuje pojedynczy cel. Zwiększone obrażenia przeciwko opancerzonym jednostkom. [Q]",
    "Koszt: %c (Utrzymanie: %d)\n"
    "Ulepszenie: %u\n"
    "Usunięcie: %s\n"
    "Pocisk wybucha, osłabiając wszystkich w zasięgu. Zmniejszone obrażenia przeciwko opancerzonym "
    "jednostkom. Niszczy wieże wroga. [W]",
    "Koszt: %c (Utrzymanie: %d)\n"
    "Ulepszenie: %u\n"
    "Usunięcie: %s\n"
    "Wybucha gdy na polu jest [POZIOM]+1 jednostek. Generuje zasoby gdy nieaktywne. Zwiększone obrażenia "
    "przeciwko lekkim jednostkom. [E]",
    "Koszt: %c (Utrzymanie: %d)\n"
    "Ulepszenie: %u\n"
    "Usunięcie: %s\n"
    "Pole tulbenkowe. Nie zużywa zasobów. Aby wygrać, na całej planszy posadź tulbenki. [R]",
    "Koszt: %c\n"
    "Ulepszenie zaznaczonego obiektu. [A]",
    "Koszt: %c\n"
    "Usunięcie zaznaczonego obiektu. [C]",
    "Nowa gra",
    "Tutorial",
    "Opcje",
    "Pomoc",
    "Wyjście",
    "Sandbox",
    "Łatwy",
    "Średni",
    "Trudny",
    "Własne zasady",
    "Powrót",
    "Start",
    "Gracz: Koszty budowania",
    "Wróg: Tworzenie jednostek",
    "Gracz: Utrata zdrowia",
    "Gracz: Zużywanie zasobów",
    "Wróg: Rozbudowa",
    "Wróg: Preferowanie tulbenek",
    "Wróg: Unikanie wież",
    "Gracz: Deptanie tulbenek",
    "Dźwięki",
    "Muzyka",
    "Szerokość planszy",
    "Wysokość planszy",
    "Powrót do gry",
    "Zasady gry",
    "Powrót do menu",
    "Zamknij program",
};

} // namespace

TEST(Texts, EveryTextIsItsWindows1250Bytes)
{
    // A text added to or dropped from only one of the two lists stops the build here, before any
    // pair could be compared out of step.
    static_assert(sizeof EXPECTED / sizeof EXPECTED[0] == Game::TEXT_COUNT);
    for (int n = 0; n < Game::TEXT_COUNT; ++n) {
        // One character may turn into a single byte: "ę" becomes the octal byte 352 that the
        // side-bar tooltips hold.
        const std::string expected = windows1250(EXPECTED[n]);
        // On a mismatch both sides are printed in hex, so a byte that differs can be found.
        EXPECT_EQ(expected, Game::Texts[n])
            << "text " << n << "\nexpected " << hex(expected) << "\nactual   " << hex(Game::Texts[n]);
    }
}

TEST(Texts, NoTextHoldsUtf8ControlBytesOrTrailingSpaces)
{
    // Each table entry is checked on its own bytes, with no converted text to lean on.
    for (int n = 0; n < Game::TEXT_COUNT; ++n) {
        const std::string& text = Game::Texts[n];
        TextBytes::expectFontBytes(text, "text " + std::to_string(n));
        // Fatal, so an empty text ends the test before back() is called on it.
        ASSERT_FALSE(text.empty()) << n;
        EXPECT_NE(' ', text.back()) << n;
        // A space before a line break is refused as well: "Koszt: %c \n" fails, "Koszt: %c\n"
        // passes.
        EXPECT_EQ(std::string::npos, text.find(" \n")) << n;
    }
}
