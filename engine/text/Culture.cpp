/*
 * Looks up number conventions in a small fixed table and holds the one in force in a single static
 * slot. Find reduces a locale name to its language and returns a pointer into static data, so
 * nothing has to be freed. SetCurrent copies into the slot, which a CultureScope fills and later
 * restores.
 */
#include "engine/text/Culture.h"

#include <cstdlib>
#include <stdexcept>

namespace engine {
namespace {

// Group separators as the platform's culture data gives them; U+00A0 is the no-break space.
const Culture kCultures[] = {
    {"en", ".", ",", "-"},
    {"de", ",", ".", "-"},
    {"es", ",", ".", "-"},
    {"fr", ",", "\u00a0", "-"},
    {"ru", ",", "\u00a0", "-"},
    {"zh", ".", ",", "-"},
};

Culture& CurrentSlot() {
    static Culture current = Culture::Invariant();
    return current;
}

} // namespace

const Culture& Culture::Invariant() {
    static const Culture invariant{"", ".", ",", "-"};
    return invariant;
}

const Culture* Culture::Find(std::string_view name) {
    if (name.empty()) return &Invariant();
    // Cuts de_DE.UTF-8 to de; without a separator end is npos and the whole name is kept.
    size_t end = name.find_first_of("-_.@");
    std::string_view language = name.substr(0, end);
    std::string lower;
    for (char c : language) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const Culture& c : kCultures)
        if (c.name == lower) return &c;
    return nullptr;
}

const Culture& Culture::FromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        // The first variable with a value decides alone: LC_ALL=C gives the invariant culture even
        // when LANG is de_DE.
        const Culture* c = Find(value);
        return c ? *c : Invariant();
    }
    return Invariant();
}

const Culture& Culture::Current() { return CurrentSlot(); }

void Culture::SetCurrent(const Culture& culture) { CurrentSlot() = culture; }

CultureScope::CultureScope(std::string_view name) : previous_(Culture::Current()) {
    const Culture* c = Culture::Find(name);
    if (!c) throw std::invalid_argument("unknown culture '" + std::string(name) + "'");
    Culture::SetCurrent(*c);
}

} // namespace engine
