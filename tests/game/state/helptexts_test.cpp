// The help's captions and page texts byte for byte: each as written in
// UTF-8 here, turned into Windows-1250, must equal the help's tables, the
// rules page composed from the shared rule names included, and no byte of
// them may belong to a UTF-8 sequence.
#include "game/state/helptexts.h"

#include "windows1250.h"

#include <gtest/gtest.h>

#include <string>

using TextBytes::hex;
using TextBytes::windows1250;

namespace {

// The expected captions as written in UTF-8, in the order of the help's caption table: entry i is
// caption HELP_FIRST_CAPTION + i. The help's own test reads caption 34 as "Podstawy", which is the
// first entry here.
const char* const CAPTIONS[] = {
    "Podstawy",
    "Budynki",
    "Czaszka królika na kiju",
    "Czerwona dziura",
    "Pentagram",
    "Tulbenkowe pole",
    "Baza gracza",
    "Królicza nora",
    "Wrogowie",
};

// The expected page texts, indexed by page number as the trailing markers show. Pages 0 and 2 are
// the contents and the buildings list, which show buttons and no text, so their entries are empty.
// Each entry is built from adjacent literals, so a missing space or "\n" at a join changes the
// bytes compared. Spellings must match the table exactly as they stand. Each building page opens
// with its caption and ", ", which the help's own test relies on.
const char* const PAGES[] = {
    "", // 0
    "Aby wygrać:\n"
    " 1. Zniszcz wszystkie królicze nory\n"
    " 2. Zbuduj tulbenkowe pola na każdym polu.\n"
    "\n"
    "Sterowanie:\n"
    " Lewy przycisk myszy: Wybór pola (do ulepszenia lub sprzedania), zatwierdzenie budowy wieży\n"
    " Prawy przycisk myszy: ruch kamery\n"
    " Rolka: obrót kamery\n"
    " CTRL+Rolka: przybliżenie/oddalenie kamery\n"
    " Q/W/E/R: Budowanie wieży\n"
    " A: Ulepszenie zaznaczonej wieży\n"
    " C: Sprzedaż zaznaczonej wieży\n"
    " Spacja: Przyśpieszenie gry\n"
    " ESC: Menu\n"
    "\n"
    "Plansza składa się z trzech rodzajów pól: należących do gracza, wroga, lub neutralnych. Wieże "
    "możesz zbudować tylko na polu należącym do ciebie. Każda wieża ma swoją strefę wpływu i przejmuje "
    "pewną liczbę sąsiednich pól (zależnie od poziomu ulepszenia).\n"
    "Zbudowanie wieży kosztuje określoną ilość zasobów. Dodatkowo, zasoby zużywane są stale przez "
    "wieże oraz zajęte pola. Zabite jednostki wroga pozostawiają po sobie duszę, po którą z bazy "
    "gracza co pewien czas wychodzą akolici. Odesłanie duszy daje zasoby, zależne od poczatkowego "
    "poziomu zdrowia jednostki. Akolici zbierają dusze w kolejności ich pojawienia się na mapie.", // 1
    "", // 2
    "Czaszka królika na kiju, wieża atakująca pojedynczy cel, Q\n"
    "\n"
    "Ta wieża atakuje pojedyncze cele. Co pewien czas (zależny od poziomu ulepszenia) wystrzeliwuje "
    "pocisk, który leci prosto do wybranego celu i przy trafieniu osłabia tylko jego (obrażenia "
    "zależne od poziomu ulepszenia).\n"
    "Wieża szuka najbliższego celu i atakuje go dopóki nie zginie, lub nie oddali się poza zasięg "
    "strzału.\n"
    "Zadaje zwiększone obrażenia opancerzonym jednostkom.", // 3
    "Czerwona dziura, wieża obszarowa, W\n"
    "\n"
    "Ta wieża wystrzeliwuje pociski, które po zderzeniu z ziemią wybuchają, osłabiając wszystkich w "
    "pewnym zasięgu. Pociski wybuchając na polu z królicza norą powoli ją osłabiają.\n"
    "Postawienie wiezy bezpośrednio przy króliczej norze powoduje jej zniszczenie.\n"
    "Wieża szuka najbliższego celu i atakuje go dopóki nie zginie, lub nie oddali się poza zasięg "
    "strzału.\n"
    " Zadaje zmniejszone obrażenia opancerzonym jednostkom.", // 4
    "Pentagram, mina, E\n"
    "\n"
    "Ta 'wieża' nie blokuje przejścia. Gdy na polu z nią stanie co najmniej [POZIOM ULEPSZENIA]+1 "
    "wrogów, wszystkie wrogie jednostki zostaną osłabione, a mina chwilowo zostanie zdezaktywowana. "
    "Zaraz po wybudowaniu, mina wybucha gdy stanie na niej pierwsza jednostka wroga.\n"
    "Gdy mina jest nieaktywna po wybuchu, to powoli generuje zasoby (ilość zależna od poziomu "
    "ulepszenia).\n"
    "Usunięcie miny zużywa zasoby.\n"
    "Zadaje zwiększone obrażenia lekkim jednostkom, i zmniejszone opancerzonym.", // 5
    "Tulbenkowe pole, R\n"
    "\n"
    "Wieża pozbawiona własności ofensywnych. Co pewien czas na polu wyrastają kolejne tulbenki. Lekkie "
    "jednostki wroga krążą po polu dopóki wszystkie tulbenki nie zostaną zjedzone.\n"
    "Zabudowanie wszystkich pól w grze polami tulbenkowymi jest warunkiem wygrania gry.\n"
    "Pole tulbenkowe może zostać zniszczone przez rozbudowującą się w pobliżu króliczą norę.", // 6
    "Baza gracza, wiejska chatka\n"
    "\n"
    "Budynek do którego zmierzają jednostki wroga. Jeśli na planszy są niezebrane dusze, co pewien "
    "czas wypuszcza akolitów, którzy idą je zebrać.\n"
    "Poziom ulepszenia zmienia się zależnie od procentowego zajęcia przez gracza pól. Zużycie zasobów "
    "jest zależne od poziomu ulepszenia.", // 7
    "Królicza nora, dziura, spawner\n"
    "\n"
    "Dziura z której falami wychodzą dwa rodzaje wrogich jednostek: lekkie, oraz opancerzone. Co "
    "pewien czas nora wchodzi w stan rozbudowy (żółte taśmy rozłożone wokół). Po chwili, w niewielkiej "
    "odległości może pojawić się kolejna nora.\n"
    "Jeśli nie uda się znaleźć miejsca na kolejną dziurę, lub gdy liczba dziur w sąsiedztwie jest "
    "większa od pewnej wartości, nora może zdobyć błogosławieństwo. Gdy w bezpośrednim sąsiedztwie "
    "znajduje się przynajmniej jedna czerwona dziura (wieża obszarowa), lub gdy poziom zdrowia nory "
    "spadnie poniżej pewnego poziomu, nora wchodzi w stan paniki.\n"
    "\n"
    "Błogosławieństwo:\n"
    " Z nory wyrusza krucjata - kilka potężnych fal jednostek opancerzonych.\n"
    "\n"
    "Panika:\n"
    " Z nory wychodzi szybsza i silniejsza fala jednostek. Jeśli podczas stanu paniki poziom zdrowia "
    "spadnie do zera, lub czerwona dziura (wieża obszarowa) dalej będzie w sąsiedztwie, to nora "
    "zostanie zniszczona.", // 8
    "W grze pojawiają się trzy rodzaje jednostek: akolici (gracz), króliki (wróg), oraz "
    "króliki-krzyżowcy (wróg).\n"
    "\n"
    "Akolita\n"
    " Jednostka należąca do gracza. Odsyła dusze znajdujące się na polu gry, co dostarcza graczowi "
    "zasobów. Akolici co pewien czas wychodzą z bazy i zbierają dusze w takiej kolejności, w jakiej "
    "pojawiły się one na mapie.\n"
    "\n"
    "Królik\n"
    " Lekka jednostka, otrzymuje zwiększone obrażenia od min (pentagram). Jeśli na polu tulbenkowym po "
    "którym idzie są tulbenki, to krąży po nim dopóki nie zje wszystkich.\n"
    "\n"
    "Królik-krzyżowiec\n"
    " Jednostka opancerzona, otrzymuje zwiększone obrażenia od ataków osłabiających pojedynczy cel i "
    "zmniejszone obrażenia obszarowe. Nie zjada tulbenek (nie mieszczą się w hełmie). Po przejściu "
    "kilku pól staje się zmęczony i zatrzymuje się na chwilę co każde pole.\n"
    "\n", // 9
    "W grze można wybrać dowolny zestaw reguł.\n"
    " Gracz: Koszty budowania - Jeśli ta reguła jest aktywna, to budowanie wież wymaga zasobów i je "
    "zużywa.\n"
    " Wróg: Tworzenie jednostek - Jeśli ta reguła jest aktywna, to z króliczych nor wychodzą "
    "wrogowie.\n"
    " Gracz: Utrata zdrowia - Jesli ta reguła jest aktywna, to jednostki wroga zmniejszą stan zdrowia "
    "gracza gdy uda im się dojść do bazy.\n"
    " Gracz: Zużywanie zasobów - Jeśli ta reguła jest aktywna, to wieże i pola zajęte przez gracza "
    "zużywają zasoby.\n"
    " Wróg: Rozbudowa - Jeśli ta reguła jest aktywna, to królicze nory będą co jakiś czas "
    "rozprzestrzeniały się na sąsiednie pola.\n"
    " Wróg: Preferowanie tulbenek - Jeśli ta reguła jest aktywna, to lekkie jednostki wroga będą "
    "wolały wejść na pole tulbenkowe z tulbenkami, zamiast iść do celu.\n"
    " Wróg: Unikanie wież - Jeśli ta reguła jest aktywna, to jednostki wroga będą starały się unikać "
    "wież gracza. Oznacza to, że będą wybierały ścieżkę koło której jest jak najmniej wież gracza "
    "(zwracając szczególną uwagę na miny).\n"
    " Gracz: Deptanie tulbenek - Jeśli ta reguła jest aktywna, to jednostki gracza chodzące po polach "
    "tulbenkowych będą niszczyły tulbenki.", // 10
};

// Compares one table entry with its expected text and then checks the entry's own bytes. The name
// labels every failure message.
void expectBytes(const std::string& expectedUtf8, const std::string& actual, const std::string& name)
{
    // Converts the UTF-8 literal to single-byte Windows-1250. For example, "ó" takes two bytes
    // here and becomes the single byte the help's test writes as "\363".
    const std::string expected = windows1250(expectedUtf8);
    // On a mismatch, both strings are also printed as hex. This makes a difference in a byte above
    // 0x7F visible even where the raw text would not show it readably.
    EXPECT_EQ(expected, actual) << name << "\nexpected " << hex(expected) << "\nactual   " << hex(actual);
    // Runs on the table's actual bytes, not the converted expectation. A table entry that still
    // holds a UTF-8 sequence is therefore reported on its own, even when the equality check has
    // already failed.
    TextBytes::expectFontBytes(actual, name);
}

} // namespace

// Each caption the help's buttons show from 34 on must equal its Windows-1250 bytes.
TEST(HelpTexts, CaptionsAreTheirWindows1250Bytes)
{
    // Ties the length of the expected list to the table's count at compile time. Adding or
    // removing a caption without changing the list fails the build, rather than reading past the
    // array or leaving an entry untested.
    static_assert(sizeof CAPTIONS / sizeof CAPTIONS[0] == Game::HELP_CAPTION_COUNT);
    // Failures name the caption by its number, not its index. For example, index 0 is reported as
    // caption HELP_FIRST_CAPTION.
    for (int i = 0; i < Game::HELP_CAPTION_COUNT; ++i)
        expectBytes(
            CAPTIONS[i], Game::HelpCaptions[i], "caption " + std::to_string(Game::HELP_FIRST_CAPTION + i));
}

// Covers all page texts, page 10 included. The table composes page 10 from the shared rule names,
// so this checks the composed result, including the text around each name.
TEST(HelpTexts, EveryPageTextIsItsWindows1250BytesTheComposedRulesPageToo)
{
    // The same compile-time guard for the pages: the list must hold exactly HELP_PAGE_COUNT
    // entries, empty ones included.
    static_assert(sizeof PAGES / sizeof PAGES[0] == Game::HELP_PAGE_COUNT);
    // The empty pages are compared as well, so a table entry that gained text on page 0 or 2 would
    // fail here.
    for (int page = 0; page < Game::HELP_PAGE_COUNT; ++page)
        expectBytes(PAGES[page], Game::HelpPages[page], "page " + std::to_string(page));
}
