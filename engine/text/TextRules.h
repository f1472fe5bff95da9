#pragma once
// Text helpers the screens share: upper case, the order of texts in sorted
// lists, and form encoding for links.
#include <string>
#include <string_view>

namespace engine {

// The UTF-8 text in upper case: the Latin letters (ASCII, Latin-1 and Latin Extended-A)
// and the Cyrillic ones ("wave" -> "WAVE", "волна" -> "ВОЛНА", "ß" stays). Other characters,
// and bytes that are not UTF-8, are kept as they are.
std::string ToUpper(std::string_view text);

// The one order of texts in sorted lists (names in the menus): compared character by
// character by their upper-case forms, so case does not decide first ("apple" < "Banana");
// texts equal but for case put the lower-case one first ("a" < "A"); what is still equal
// is ordered by bytes. Negative, 0 or positive as a is before, equal to or after b.
int CompareText(std::string_view a, std::string_view b);
struct TextLess {
    bool operator()(std::string_view a, std::string_view b) const { return CompareText(a, b) < 0; }
};

// Form encoding (application/x-www-form-urlencoded), as link parameters take it: letters,
// digits and "-_.*" stay, a space becomes "+", every other byte of the UTF-8 text "%XX".
std::string UrlEncodeForm(std::string_view text);

} // namespace engine
