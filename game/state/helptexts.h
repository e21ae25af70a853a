// Help texts: the captions and page texts of the help pages, Windows-1250
// bytes like the shared table (game/state/texts.h), whose encoding rule and
// escapes they follow.
//
// For the help's source file only. It includes the shared table first, so
// that the help's copy of it exists before the composed rules page reads its
// rule names; everything here has internal linkage like the table and is
// built during static initialisation in this order: the captions, the page
// texts 1 and 3 to 9, and last the rules page (page 10), composed from the
// lead-in and, for each rule bit in order, its name from the table and its
// explanation. Each explanation but the last ends with a line break and a
// space, so every rule name starts a line of its own, indented by one space.
// Typos are the game's own and are kept.
#pragma once

#include "game/rules.h"
#include "game/state/texts.h"

#include <string>

namespace Game {

// The captions of the help's buttons go on from the shared table's numbers:
// caption n is HelpCaptions[n - HELP_FIRST_CAPTION].
constexpr int HELP_FIRST_CAPTION = 34;
constexpr int HELP_CAPTION_COUNT = 9;
constexpr int HELP_PAGE_COUNT = 11;

static const std::string HelpCaptions[HELP_CAPTION_COUNT] {
    "Podstawy", // 34
    "Budynki", // 35
    "Czaszka kr\363lika na kiju", // 36
    "Czerwona dziura", // 37
    "Pentagram", // 38
    "Tulbenkowe pole", // 39
    "Baza gracza", // 40
    "Kr\363licza nora", // 41
    "Wrogowie", // 42
};

static const char* const HELP_RULES_LEAD_IN = "W grze mo\277na wybra\346 dowolny zestaw regu\263.\n"
                                              " ";

// What follows each rule's name on the rules page, in the order of the bits.
static const char* const HELP_RULE_EXPLANATIONS[Rule::COUNT] {
    " - Je\234li ta regu\263a jest aktywna, to budowanie wie\277 wymaga zasob\363w i je zu\277ywa.\n"
    " ",
    " - Je\234li ta regu\263a jest aktywna, to z kr\363liczych nor wychodz\271 wrogowie.\n"
    " ",
    " - Jesli ta regu\263a jest aktywna, to jednostki wroga zmniejsz\271 stan zdrowia gracza gdy uda im "
    "si\352 doj\234\346 do bazy.\n"
    " ",
    " - Je\234li ta regu\263a jest aktywna, to wie\277e i pola zaj\352te przez gracza zu\277ywaj\271 "
    "zasoby.\n"
    " ",
    " - Je\234li ta regu\263a jest aktywna, to kr\363licze nory b\352d\271 co jaki\234 czas "
    "rozprzestrzenia\263y si\352 na s\271siednie pola.\n"
    " ",
    " - Je\234li ta regu\263a jest aktywna, to lekkie jednostki wroga b\352d\271 wola\263y wej\234\346 na "
    "pole tulbenkowe z tulbenkami, zamiast i\234\346 do celu.\n"
    " ",
    " - Je\234li ta regu\263a jest aktywna, to jednostki wroga b\352d\271 stara\263y si\352 unika\346 "
    "wie\277 gracza. Oznacza to, \277e b\352d\271 wybiera\263y \234cie\277k\352 ko\263o kt\363rej jest jak "
    "najmniej wie\277 gracza (zwracaj\271c szczeg\363ln\271 uwag\352 na miny).\n"
    " ",
    " - Je\234li ta regu\263a jest aktywna, to jednostki gracza chodz\271ce po polach tulbenkowych "
    "b\352d\271 niszczy\263y tulbenki.",
};

// The lead-in, then each rule's name followed by its explanation.
static std::string composeHelpRulesPage(const std::string* ruleNames)
{
    std::string page = HELP_RULES_LEAD_IN;
    for (int k = 0; k < Rule::COUNT; ++k)
        page += ruleNames[k] + HELP_RULE_EXPLANATIONS[k];
    return page;
}

// The text of each page by its number; pages 0 and 2 show only buttons.
static const std::string HelpPages[HELP_PAGE_COUNT] {
    "", // 0: the contents, buttons only
    // 1: basics
    "Aby wygra\346:\n"
    " 1. Zniszcz wszystkie kr\363licze nory\n"
    " 2. Zbuduj tulbenkowe pola na ka\277dym polu.\n"
    "\n"
    "Sterowanie:\n"
    " Lewy przycisk myszy: Wyb\363r pola (do ulepszenia lub sprzedania), zatwierdzenie budowy wie\277y\n"
    " Prawy przycisk myszy: ruch kamery\n"
    " Rolka: obr\363t kamery\n"
    " CTRL+Rolka: przybli\277enie/oddalenie kamery\n"
    " Q/W/E/R: Budowanie wie\277y\n"
    " A: Ulepszenie zaznaczonej wie\277y\n"
    " C: Sprzeda\277 zaznaczonej wie\277y\n"
    " Spacja: Przy\234pieszenie gry\n"
    " ESC: Menu\n"
    "\n"
    "Plansza sk\263ada si\352 z trzech rodzaj\363w p\363l: nale\277\271cych do gracza, wroga, lub "
    "neutralnych. Wie\277e mo\277esz zbudowa\346 tylko na polu nale\277\271cym do ciebie. Ka\277da wie\277a "
    "ma swoj\271 stref\352 wp\263ywu i przejmuje pewn\271 liczb\352 s\271siednich p\363l (zale\277nie od "
    "poziomu ulepszenia).\n"
    "Zbudowanie wie\277y kosztuje okre\234lon\271 ilo\234\346 zasob\363w. Dodatkowo, zasoby zu\277ywane "
    "s\271 stale przez wie\277e oraz zaj\352te pola. Zabite jednostki wroga pozostawiaj\271 po sobie "
    "dusz\352, po kt\363r\271 z bazy gracza co pewien czas wychodz\271 akolici. Odes\263anie duszy daje "
    "zasoby, zale\277ne od poczatkowego poziomu zdrowia jednostki. Akolici zbieraj\271 dusze w kolejno\234ci "
    "ich pojawienia si\352 na mapie.",
    "", // 2: the list of buildings, buttons only
    // 3: single-target tower
    "Czaszka kr\363lika na kiju, wie\277a atakuj\271ca pojedynczy cel, Q\n"
    "\n"
    "Ta wie\277a atakuje pojedyncze cele. Co pewien czas (zale\277ny od poziomu ulepszenia) wystrzeliwuje "
    "pocisk, kt\363ry leci prosto do wybranego celu i przy trafieniu os\263abia tylko jego (obra\277enia "
    "zale\277ne od poziomu ulepszenia).\n"
    "Wie\277a szuka najbli\277szego celu i atakuje go dop\363ki nie zginie, lub nie oddali si\352 poza "
    "zasi\352g strza\263u.\n"
    "Zadaje zwi\352kszone obra\277enia opancerzonym jednostkom.",
    // 4: area tower
    "Czerwona dziura, wie\277a obszarowa, W\n"
    "\n"
    "Ta wie\277a wystrzeliwuje pociski, kt\363re po zderzeniu z ziemi\271 wybuchaj\271, os\263abiaj\271c "
    "wszystkich w pewnym zasi\352gu. Pociski wybuchaj\271c na polu z kr\363licza nor\271 powoli j\271 "
    "os\263abiaj\271.\n"
    "Postawienie wiezy bezpo\234rednio przy kr\363liczej norze powoduje jej zniszczenie.\n"
    "Wie\277a szuka najbli\277szego celu i atakuje go dop\363ki nie zginie, lub nie oddali si\352 poza "
    "zasi\352g strza\263u.\n"
    " Zadaje zmniejszone obra\277enia opancerzonym jednostkom.",
    // 5: mine
    "Pentagram, mina, E\n"
    "\n"
    "Ta 'wie\277a' nie blokuje przej\234cia. Gdy na polu z ni\271 stanie co najmniej [POZIOM ULEPSZENIA]+1 "
    "wrog\363w, wszystkie wrogie jednostki zostan\271 os\263abione, a mina chwilowo zostanie zdezaktywowana. "
    "Zaraz po wybudowaniu, mina wybucha gdy stanie na niej pierwsza jednostka wroga.\n"
    "Gdy mina jest nieaktywna po wybuchu, to powoli generuje zasoby (ilo\234\346 zale\277na od poziomu "
    "ulepszenia).\n"
    "Usuni\352cie miny zu\277ywa zasoby.\n"
    "Zadaje zwi\352kszone obra\277enia lekkim jednostkom, i zmniejszone opancerzonym.",
    // 6: tulben field
    "Tulbenkowe pole, R\n"
    "\n"
    "Wie\277a pozbawiona w\263asno\234ci ofensywnych. Co pewien czas na polu wyrastaj\271 kolejne tulbenki. "
    "Lekkie jednostki wroga kr\271\277\271 po polu dop\363ki wszystkie tulbenki nie zostan\271 zjedzone.\n"
    "Zabudowanie wszystkich p\363l w grze polami tulbenkowymi jest warunkiem wygrania gry.\n"
    "Pole tulbenkowe mo\277e zosta\346 zniszczone przez rozbudowuj\271c\271 si\352 w pobli\277u "
    "kr\363licz\271 nor\352.",
    // 7: player base
    "Baza gracza, wiejska chatka\n"
    "\n"
    "Budynek do kt\363rego zmierzaj\271 jednostki wroga. Je\234li na planszy s\271 niezebrane dusze, co "
    "pewien czas wypuszcza akolit\363w, kt\363rzy id\271 je zebra\346.\n"
    "Poziom ulepszenia zmienia si\352 zale\277nie od procentowego zaj\352cia przez gracza p\363l. Zu\277ycie "
    "zasob\363w jest zale\277ne od poziomu ulepszenia.",
    // 8: enemy burrow
    "Kr\363licza nora, dziura, spawner\n"
    "\n"
    "Dziura z kt\363rej falami wychodz\271 dwa rodzaje wrogich jednostek: lekkie, oraz opancerzone. Co "
    "pewien czas nora wchodzi w stan rozbudowy (\277\363\263te ta\234my roz\263o\277one wok\363\263). Po "
    "chwili, w niewielkiej odleg\263o\234ci mo\277e pojawi\346 si\352 kolejna nora.\n"
    "Je\234li nie uda si\352 znale\237\346 miejsca na kolejn\271 dziur\352, lub gdy liczba dziur w "
    "s\271siedztwie jest wi\352ksza od pewnej warto\234ci, nora mo\277e zdoby\346 b\263ogos\263awie\361stwo. "
    "Gdy w bezpo\234rednim s\271siedztwie znajduje si\352 przynajmniej jedna czerwona dziura (wie\277a "
    "obszarowa), lub gdy poziom zdrowia nory spadnie poni\277ej pewnego poziomu, nora wchodzi w stan "
    "paniki.\n"
    "\n"
    "B\263ogos\263awie\361stwo:\n"
    " Z nory wyrusza krucjata - kilka pot\352\277nych fal jednostek opancerzonych.\n"
    "\n"
    "Panika:\n"
    " Z nory wychodzi szybsza i silniejsza fala jednostek. Je\234li podczas stanu paniki poziom zdrowia "
    "spadnie do zera, lub czerwona dziura (wie\277a obszarowa) dalej b\352dzie w s\271siedztwie, to nora "
    "zostanie zniszczona.",
    // 9: enemies
    "W grze pojawiaj\271 si\352 trzy rodzaje jednostek: akolici (gracz), kr\363liki (wr\363g), oraz "
    "kr\363liki-krzy\277owcy (wr\363g).\n"
    "\n"
    "Akolita\n"
    " Jednostka nale\277\271ca do gracza. Odsy\263a dusze znajduj\271ce si\352 na polu gry, co dostarcza "
    "graczowi zasob\363w. Akolici co pewien czas wychodz\271 z bazy i zbieraj\271 dusze w takiej "
    "kolejno\234ci, w jakiej pojawi\263y si\352 one na mapie.\n"
    "\n"
    "Kr\363lik\n"
    " Lekka jednostka, otrzymuje zwi\352kszone obra\277enia od min (pentagram). Je\234li na polu tulbenkowym "
    "po kt\363rym idzie s\271 tulbenki, to kr\271\277y po nim dop\363ki nie zje wszystkich.\n"
    "\n"
    "Kr\363lik-krzy\277owiec\n"
    " Jednostka opancerzona, otrzymuje zwi\352kszone obra\277enia od atak\363w os\263abiaj\271cych "
    "pojedynczy cel i zmniejszone obra\277enia obszarowe. Nie zjada tulbenek (nie mieszcz\271 si\352 w "
    "he\263mie). Po przej\234ciu kilku p\363l staje si\352 zm\352czony i zatrzymuje si\352 na chwil\352 co "
    "ka\277de pole.\n"
    "\n",
    composeHelpRulesPage(Texts + TEXT_RULE_FIRST), // 10: the rules, after the table
};

} // namespace Game
